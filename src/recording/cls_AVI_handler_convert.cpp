// The converted copy of a recording: an own container beside it, with a new default
// header and the frames of stream 1.
#include <filesystem>

#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

using namespace ve2_layout;

}  // namespace

void cls_AVI_handler::Convert_TO_VE2() {
    const Open_Recording& rec = st_.rec;
    if (!rec.file.is_open() || st_.File_name.size() < 3) {
        platform::raise_error(platform::vb_err::Bad_file_name_or_number);
    }
    const std::string target = st_.File_name.substr(0, st_.File_name.size() - 3) + "ve2";
    mTrace::Trace("*Convert_TO_VE2", target);

    // The copy has its own header document; the recording's own header stays as it is.
    // It holds this program's sections only: with the golf section a default header is
    // longer than the 32,767 bytes the header's length field takes.
    Cls_XML_header header;
    header.Create_Header();
    header.Streams_no(1);
    header.Frames_no(rec.num_frames);
    const std::string text = header.XML_string();
    header.XML_len();

    // A new file only: neither the recording itself nor any other file is overwritten.
    Binary_File out =
        Binary_File::open(target, Binary_File::Access::Read_Write, Binary_File::Create::New_Only);
    try {
        Vek_header_record record;
        record.set_magic();
        record.data_offset = static_cast<int32_t>(Data_Offset);
        record.xml_length = 0;
        out.write_at(1, record.to_bytes());
        out.write_at(Hdrend_Offset + 1, Bytes_of(Hdrend));
        for (const Header_Write_Step& step :
             Plan_Header_Rewrite(record, Bytes_of(text), Hdrend_Offset)) {
            out.write_at(step.offset + 1, step.bytes);
        }
        std::vector<uint8_t> frame(static_cast<std::size_t>(Frame_Size));
        out.seek(Data_Offset + 1);
        for (int32_t f = 1; f <= rec.num_frames; ++f) {
            Read_Own_Container_Frame(f, 1, frame);
            out.write(frame);
        }
        out.close();
    } catch (...) {
        // No half-written copy is left behind.
        out = Binary_File{};
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
}
