// The converted copy of a recording: an own container beside it, with a new default
// header and the frames of stream 1, read from a recording of any kind.
#include <filesystem>
#include <span>
#include <string>

#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

using namespace ve2_layout;

[[noreturn]] void Refuse_Frame(int32_t frame) {
    platform::raise_error(platform::vb_err::Invalid_procedure_call,
                          "Frame " + std::to_string(frame) + " of the recording is not a whole " +
                              std::to_string(Frame_Size) + "-byte PAL DV frame; no copy was made");
}

}  // namespace

void cls_AVI_handler::Convert_TO_VE2() {
    const Open_Recording& rec = st_.rec;
    const std::filesystem::path source(st_.File_name);
    if (!rec.file.is_open() || !source.has_extension()) {
        platform::raise_error(platform::vb_err::Bad_file_name_or_number);
    }
    // The recording's suffix, of whatever length ("dv" as well as "avi"), becomes "ve2".
    const std::string target = std::filesystem::path(source).replace_extension("ve2").string();
    mTrace::Trace("*Convert_TO_VE2", target);

    // The copy has its own header document, a default one with the golf section beside
    // this program's; the recording's own header stays as it is.
    Cls_XML_header header;
    header.Golfing(true);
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
        out.seek(Data_Offset + 1);
        for (int32_t f = 1; f <= rec.num_frames; ++f) {
            // Every kind is read as the viewer reads it; a read that fails leaves no frame
            // number behind, so it can never pass for the frame read before.
            st_.rec.read.m_Current_Frame = 0;
            Read_Frame(f, 1);
            const std::span<const uint8_t> frame = Frame_address();
            if (Frame_in_store() != f || std::ssize(frame) != Frame_Size) Refuse_Frame(f);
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
