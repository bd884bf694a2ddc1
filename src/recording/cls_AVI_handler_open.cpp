// Opening a recording by its kind, closing it, renaming it.
#include <exception>
#include <memory>
#include <utility>

#include "core/Error_Trap.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/drive_type.h"
#include "platform/file_rename.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;
using Module_vek_Globals::b_Compiled;

// Files shorter than this are no recording of any kind.
constexpr int64_t Min_File_Length = 100;

// A plain file name: no folder part and not a folder's own name.
bool Is_Plain_File_Name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

cls_AVI_handler::Recording_Kind cls_AVI_handler::Kind_of_Suffix(std::string_view suffix) {
    if (suffix == "ve2" || suffix == "ve1") return Recording_Kind::Own_Container;
    if (suffix == "avi") return Recording_Kind::AVI;
    if (suffix == "dv") return Recording_Kind::Raw_DV;
    if (suffix == "sdv") return Recording_Kind::Single_File;
    return Recording_Kind::Unknown;
}

void cls_AVI_handler::Reset_For_Open() {
    // Nothing of the recording before may show in this one: not its header (nor the test
    // whether it names this product), not the capture record or the frame time of the
    // last frame read from it. The header's section switches belong to the object and
    // keep their values.
    auto header = std::make_unique<Cls_XML_header>();
    header->Golfing(XML_Header().Golfing());
    header->Kestrova(XML_Header().Kestrova());
    header->Pelumbra(XML_Header().Pelumbra());
    st_.m_XML_Header = std::move(header);
    st_.capture = Capture_Record_State{};
    st_.rec = Open_Recording{};
    // A picture decoded or drawn from the recording before is not one of this recording.
    Forget_Drawn_Pictures();
}

void cls_AVI_handler::Use_Default_Header() {
    // Nothing of another heat may show against this file: its header is the default one.
    XML_Header().Create_Header();
}

bool cls_AVI_handler::Open_File(const std::string& path, bool /*unused*/) {
    mTrace::Trace("*cls_AVI_handler Open_file, File_name = ", path);
    Close_File();
    Reset_For_Open();

    int32_t line = 0;
    bool opened = false;
    try {
        line = 10;
        opened = Open_Recording_File(path);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        Close_File();
        if (!b_Compiled) std::rethrow_exception(failure);
        Open_File_Failure(path, line, failure);
        return false;
    }
    // A failed opening leaves the object closed.
    if (!opened) Close_File();
    return opened;
}

bool cls_AVI_handler::Open_Recording_File(const std::string& path) {
    if (!Module_dependant::FileExists(path)) {
        mTrace::Trace("*OF1, filename = ", path);
        return false;
    }
    if (Non_dependant::File_Size(path) < Min_File_Length) {
        platform::prompts::message_box("Corrupt file, (Invalid file length)");
        mTrace::Trace("*OF2");
        return false;
    }
    st_.rec.m_file_suffix = Suffix_of(path);
    mTrace::Trace("*cls_AVI_handler Open_file, m_file_suffix  = ", st_.rec.m_file_suffix);
    const Recording_Kind kind = Kind_of_Suffix(st_.rec.m_file_suffix);
    if (kind == Recording_Kind::Unknown) {
        platform::prompts::message_box("cls_AVI_handler can't open this file type! " + path);
        mTrace::Trace("*OF3");
        return false;
    }

    st_.rec.m_Num_Streams = 0;
    st_.rec.m_Read_only = Binary_File::read_only_attribute(path);

    bool opened = false;
    switch (kind) {
        case Recording_Kind::Own_Container:
            opened = Open_Own_Container(path);
            break;
        case Recording_Kind::AVI:
            opened = Open_AVI(path);
            break;
        case Recording_Kind::Raw_DV:
            opened = Open_Raw_DV(path);
            break;
        case Recording_Kind::Single_File:
            opened = Open_Single_File(path);
            break;
        case Recording_Kind::Unknown:
            break;
    }
    if (!opened) return false;

    // Common end of every kind.
    st_.rec.Clip_length =
        vb::To_Int32(int64_t{st_.rec.m_ms_per_frame} * int64_t{st_.rec.num_frames});
    if (Module_recording::g_Preread) Preread_File();
    // Own-container frames then come from memory, whatever happens to the file later.
    if (st_.m_Read_to_Memory) Read_File_to_Memory();
    // Writers of the recording refuse a CD-ROM.
    st_.rec.DriveType = platform::drive_type::of_path(path);
    return true;
}

void cls_AVI_handler::Open_Recording_Bytes(const std::string& path) {
    Open_Recording& rec = st_.rec;
    rec.file = rec.m_Read_only ? Binary_File::open(path, Binary_File::Access::Read)
                               : Binary_File::open_writable_if_allowed(path);
    rec.m_Read_only = !rec.file.writable();
}

bool cls_AVI_handler::Refuse_Read_Only_Write() {
    const Binary_File& file = st_.rec.file;
    const bool read_only = file.is_open() ? !file.writable()
                                          : !st_.File_name.empty() &&
                                                Module_dependant::FileExists(st_.File_name) &&
                                                Binary_File::read_only_attribute(st_.File_name);
    if (!read_only) return false;
    mTrace::Trace("*Write refused, read-only recording ", st_.File_name);
    platform::prompts::message_box(Read_Only_Message);
    return true;
}

void cls_AVI_handler::Open_File_Failure(const std::string& path, int32_t line,
                                        std::exception_ptr failure) {
    mTrace::Trace("*OF Open_File_Error");
    const Error_Report_Call report =
        Error_Trap("Open_File", Class_Kind, Class_Name).to_report(failure);
    if (report.errnum == err::Permission_denied) {
        platform::prompts::message_box("Permission denied!");
        return;
    }
    mTrace::Trace("*OF6", report.errdesc, report.errnum);
    platform::prompts::message_box("File: " + path + " Open error! " + "\n" +
                                   std::to_string(report.errnum) + " " + report.errdesc);
    mTrace::Trace("*File error ", report.errnum, report.errdesc, line);
}

void cls_AVI_handler::Close_File() {
    if (!st_.rec.file.is_open()) return;
    Error_Trap trap("Close_file", Class_Kind, Class_Name);
    std::exception_ptr failure;
    try {
        trap.line = 10;
        st_.rec.m_file_suffix = Suffix_of(st_.File_name);
        const bool own = st_.rec.m_file_suffix == "ve1" || st_.rec.m_file_suffix == "ve2";
        if (own && st_.rec.DV_frames_appended > 0) {
            trap.line = 20;
            // The count is taken off the object first: whatever happens to the write, it
            // can never be added to the header of another recording.
            const int32_t appended = std::exchange(st_.rec.DV_frames_appended, 0);
            const int32_t total =
                vb::To_Int32(int64_t{XML_Header().Frames_no()} + int64_t{appended});
            XML_Header().Frames_no(total);
            trap.line = 30;
            Write_XML_header();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    trap.line = 40;
    try {
        st_.rec.file.close();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    Reset_After_Close();
    if (!failure) return;
    if (!b_Compiled) std::rethrow_exception(failure);
    trap.report(failure);
}

void cls_AVI_handler::Reset_After_Close() {
    Module_recording::g_Open_File_Kind[static_cast<std::size_t>(st_.m_index)] =
        Module_recording::Open_Nothing;
    st_.rec = Open_Recording{};
    st_.times.m_Base_Time = 0;
    st_.times.m_Trimmed_Start = 0;
    Forget_Drawn_Pictures();
}

bool cls_AVI_handler::rename_file(const std::string& new_name) {
    if (!Is_Plain_File_Name(new_name)) {
        platform::prompts::message_box("Not a valid file name! " + new_name);
        return false;
    }
    const std::string old_path = st_.File_name;
    if (old_path.empty()) return false;
    const std::string folder = Non_dependant::ParsePath(old_path, Non_dependant::Path_Folder);
    if (folder.empty()) return false;
    const std::string new_path = folder + new_name;
    const auto refuse_existing = [] {
        platform::prompts::message_box("New file already exists!");
        Module_vek_Globals::b_Emergency_Stop = true;
        return false;
    };
    if (Module_dependant::FileExists(new_path)) return refuse_existing();

    const bool was_open = st_.rec.file.is_open();
    Close_File();
    try {
        platform::rename_no_replace(old_path, new_path);
    } catch (const platform::VbError& e) {
        // The recording stays as it was, open again under its old name.
        if (was_open) Open_File(old_path);
        if (e.number() == err::File_already_exists) return refuse_existing();
        throw;
    }
    Open_File(new_path);
    return true;
}
