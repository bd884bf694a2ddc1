// The getters of the open recording's state that need more than a field of it.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/Non_dependant_files.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/cls_AVI_handler.h"

// Answers come from the suffix, the codec text and the container state in st_, mostly without
// reading a frame. Wide_Screen is the exception: it may load a frame into the shared read state.
int64_t cls_AVI_handler::File_size() const {
    return Non_dependant::File_Size(st_.File_name);
}

bool cls_AVI_handler::is_DV() const {
    const std::string& suffix = st_.rec.m_file_suffix;
    if (st_.rec.m_Own_Container || suffix == "ve1" || suffix == "ve2" || suffix == "sdv") {
        return true;
    }
    if (suffix != "avi") return false;
    // The DV codes count in any letter case, as the installed DV codec reads them all.
    std::string codec = st_.rec.video_codec;
    // std::tolower is undefined for most negative values, hence the unsigned char parameter;
    // "DVSD" becomes "dvsd".
    std::transform(codec.begin(), codec.end(), codec.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return codec == "dvsd" || codec == "dv50" || codec == "cdvc" || codec == "msdv";
}

bool cls_AVI_handler::Has_DV_Header() const {
    const std::string& suffix = st_.rec.m_file_suffix;
    if (suffix == "sdv" || suffix == "ve1" || suffix == "ve2") return true;
    // Chunk positions count from 1, so 0 means no such chunk was noted.
    return st_.rec.avi.m_VOHD_Pos > 0;
}

bool cls_AVI_handler::Wide_Screen() {
    if (!is_DV()) return false;
    // Current frame 0 means none is in store, so frame 1 of stream 1 is read to give the parse its
    // data.
    if (st_.rec.read.m_Current_Frame == 0) Read_Frame(1, 1);
    Parse_DV_header();
    return DV_Timecode_module::Wide_16_9();
}

int16_t cls_AVI_handler::xField_To_Show() const {
    return vb::To_Int16(st_.times.m_Field_To_Show);
}

bool cls_AVI_handler::Pos_In_File(int16_t pos) const {
    // Position 6 reads element 5; 0 and 7 raise the error.
    if (pos < 1 || pos > static_cast<int16_t>(st_.rec.ve2.m_Pos_Present.size())) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    return st_.rec.ve2.m_Pos_Present[static_cast<std::size_t>(pos - 1)];
}
