// Creating the own container and rewriting its header.
#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;
using namespace ve2_layout;

}  // namespace

void cls_AVI_handler::Create_File() {
    // Always trapped: the capture window looks at File_num to see whether it worked.
    try {
        st_.rec.file = Binary_File::open(st_.File_name, Binary_File::Access::Read_Write,
                                         Binary_File::Create::Create_Or_Truncate);
        st_.rec.m_file_suffix = Suffix_of(st_.File_name);
    } catch (...) {
        const Error_Report_Call failure =
            Error_Trap("Create_File", Class_Kind, Class_Name).to_report(std::current_exception());
        Module_vek_Globals::b_Emergency_Stop = true;
        st_.rec.file = Binary_File{};
        platform::prompts::message_box("File error! Check capture folder! \n" +
                                       std::to_string(failure.errnum) + " " + failure.errdesc);
    }
}

void cls_AVI_handler::Initiate_file() {
    if (!st_.rec.file.is_open()) return;
    XML_Header().Create_Header();
    st_.rec.ve2.m_Vek_Header = Vek_header_record{};
    Write_Vek_header();
    // The header's space is laid out before its text goes in, so that the text write
    // knows where the space ends.
    Add_Header_padding();
    Write_XML_header();
    st_.rec.ve2.m_File_Initiated = true;
}

void cls_AVI_handler::Write_Vek_header() {
    Binary_File& file = st_.rec.file;
    if (!file.is_open()) return;
    Vek_header_record& record = st_.rec.ve2.m_Vek_Header;
    record.set_magic();
    file.write_at(1, record.to_bytes());
    st_.rec.ve2.m_XML_Start = Record_Size + 1;
}

void cls_AVI_handler::Add_Header_padding() {
    Binary_File& file = st_.rec.file;
    file.seek(Hdrend_Offset + 1);
    file.write(Bytes_of(Hdrend));
    st_.rec.ve2.m_Vek_Header.data_offset = static_cast<int32_t>(file.position() - 1);
    Write_Vek_header();
}

void cls_AVI_handler::Write_Vek_header_len() {
    st_.rec.ve2.m_Vek_Header.data_offset = static_cast<int32_t>(st_.rec.file.position() - 1);
    Write_Vek_header();
}

void cls_AVI_handler::Position_after_XML_header() {
    st_.rec.file.seek(st_.rec.ve2.m_After_XML_Pos);
}

bool cls_AVI_handler::Write_XML_header() {
    Error_Trap trap("Write_XML_header", Class_Kind, Class_Name);
    bool written = false;
    trap.run([&] { written = Write_Header_Text(trap.line); });
    return written;
}

bool cls_AVI_handler::Write_Header_Text(int32_t& line) {
    line = 10;
    if (!Has_XML_header()) {
        // The header shown is a default held in memory: nothing of it goes into the file.
        if (st_.rec.file.is_open()) platform::prompts::message_box(No_Own_Header_Message);
        return true;
    }
    // Nothing of the document goes into a file that may only be read: it stays as it is.
    if (Refuse_Read_Only_Write()) return false;
    line = 20;
    Cls_XML_header& header = XML_Header();
    header.Update_Time(Non_dependant::Now_Stamp());
    header.Update_Program(Module_vek_Globals::g_Program_Name);
    const std::string text = header.XML_string();
    line = 30;
    // Counted as the 32-bit length field takes it; the room the recording has for it is
    // checked by the writer of each kind, before anything is written.
    header.XML_len();
    line = 40;
    if (st_.rec.m_file_suffix == "avi") {
        Write_AVI_Header_Text(Bytes_of(text));
        return true;
    }
    line = 50;
    Rewrite_Own_Header(Bytes_of(text));
    return true;
}

void cls_AVI_handler::Rewrite_Own_Header(std::span<const uint8_t> text) {
    // A closed recording is opened for the write and closed again; it must exist.
    Binary_File own;
    const bool opened_here = !st_.rec.file.is_open();
    if (opened_here) {
        own = Binary_File::open(st_.File_name, Binary_File::Access::Read_Write);
    }
    Binary_File& file = opened_here ? own : st_.rec.file;
    // A rewrite stopped before goes in first, so that this one starts from its header.
    Header_Rewrite_Journal::Recover(file);

    const Vek_header_record record = Read_Vek_Record(file);
    if (!record.has_magic()) {
        platform::raise_error(err::Path_file_access_error, "Corrupt file, (No VEK1 record)");
    }
    // The header's space ends at "hdrend", or at the first frame when that lies before.
    int64_t limit = Hdrend_Offset;
    if (record.data_offset > 0) limit = std::min<int64_t>(limit, record.data_offset);
    const std::vector<Header_Write_Step> steps = Plan_Header_Rewrite(record, text, limit);
    // Through the journal: a stop at any byte leaves the old or the new header.
    if (st_.m_Defer_Header_Sync) {
        Header_Rewrite_Journal::Write_Steps_Deferred(file, steps);
    } else {
        Header_Rewrite_Journal::Write_Steps(file, steps);
    }

    Ve2_Container_State& ve2 = st_.rec.ve2;
    ve2.m_Vek_Header = record;
    ve2.m_Vek_Header.xml_length = static_cast<int32_t>(text.size());
    ve2.m_XML_Start = Record_Size + 1;
    ve2.m_After_XML_Pos = ve2.m_XML_Start + static_cast<int64_t>(text.size()) + XML_Padding;
    if (opened_here) own.close();
}

void cls_AVI_handler::ReCreate_XML_header() {
    XML_Header().Create_Header();
    Write_XML_header();
}

void cls_AVI_handler::Num_write_streams(int16_t streams) {
    st_.rec.ve2.m_Num_Write_Streams = streams;
    XML_Header().Streams_no(streams);
}
