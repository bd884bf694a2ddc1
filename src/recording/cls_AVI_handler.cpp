/*
 * Sets up and ends the recording object and answers the questions that need no reading of the
 * file. The constructor prepares the bitmap header in the shared state `st_`, and the destructor
 * closes a recording still open. The file suffix is taken from the path in lower case, and the
 * check for a header document decides by it. The header text members pass straight through to the
 * header document.
 */
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

#include <algorithm>
#include <cctype>

#include "core/Module_Codecs.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/Module_recording_globals.h"

namespace {

using namespace cls_AVI_handler_common;

}  // namespace

cls_AVI_handler::cls_AVI_handler() {
    // A failure here ends the creation quietly; the object stays usable and closed.
    try {
        mTrace::Trace("* cls_AVI_handler Initialize***, M_index = ", st_.m_index);
        // FFmpeg decodes the frames; the codec's code only names it in the bitmap header.
        if (Module_vek_Globals::g_DV_FourCC.empty()) Module_Codecs::Eval_Codecs();
        st_.m_bmi = Bitmap_Info{.biWidth = 720, .biHeight = 576};
        st_.m_bmi.biSizeImage = st_.rec.m_Frame_Size;
        // Reads the global code, so the codecs must have been evaluated above when it was still
        // empty.
        st_.m_bmi.biCompression = FourCC_of(Module_vek_Globals::g_DV_FourCC);
    } catch (...) {
    }
}

cls_AVI_handler::~cls_AVI_handler() {
    // An exception leaving a destructor would end the program, so a failing close stops here.
    try {
        mTrace::Trace("* cls_AVI_handler Terminate***, M_index = ", st_.m_index);
        if (st_.rec.file.is_open()) Close_File();
    } catch (...) {
    }
}

void cls_AVI_handler::Player_index(int16_t slot) {
    if (slot < 0 || slot >= static_cast<int16_t>(Module_recording::g_Open_File_Kind.size())) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    st_.m_index = slot;
}

std::string cls_AVI_handler::Suffix_of(std::string_view path) {
    std::string suffix = Non_dependant::File_Suffix(path);
    // Taken as unsigned char because tolower is undefined for negative values, which letters
    // beyond ASCII can give.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

void cls_AVI_handler::File_name(std::string_view path) {
    st_.File_name = std::string(path);
    st_.rec.m_file_suffix = Suffix_of(path);
}

bool cls_AVI_handler::Has_XML_header() {
    // Overwrites the stored suffix: "A.VE2" gives "ve2" and True without a look at the file's
    // content.
    st_.rec.m_file_suffix = Suffix_of(st_.File_name);
    const std::string& suffix = st_.rec.m_file_suffix;
    if (suffix == "ve1" || suffix == "ve2") return true;
    if (suffix == "avi") return st_.rec.avi.m_VEXM_Pos > 0;
    return false;
}

const Stream_Record& cls_AVI_handler::Stream_Info(int16_t stream) const {
    // Checked against the table's capacity, not the recording's own stream count; stream 1 is
    // element 0.
    if (stream < 1 || stream > ve2_layout::Max_Streams) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    return st_.rec.ve2.m_Stream_Info[static_cast<std::size_t>(stream - 1)];
}

std::string cls_AVI_handler::XML_Header_string() {
    return XML_Header().XML_string();
}

void cls_AVI_handler::XML_Header_string(std::string_view text) {
    XML_Header().XML_string(text);
}

std::string cls_AVI_handler::Get_DOM_string() const {
    return XML_Header().Get_DOM_string();
}

std::string cls_AVI_handler::XML_Header_addr() const {
    return XML_Header().Get_DOM_string();
}
