/*
 * Builds the marathon start list as an XML document in memory and moves it between memory and
 * disk. Creating a file chains the other operations: empty the document, build it, set the found
 * flag, save, load back and fill the table. Saving depends on that flag and on a document with
 * content. Loading empties the document before it reads, so an unreadable file leaves nothing that
 * a later save could write over the one on disk. Most operations run inside an Error_Trap, whose
 * line number is moved on before each step and so tells how far the work had come.
 */
#include "marathon/Marathon_File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "marathon/Marathon_Table.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1_document.h"

namespace {

namespace err = platform::vb_err;

constexpr const char* owner_kind = "Form";
constexpr const char* owner = "Form_Kestrova_marathon";
constexpr const char* crlf = "\r\n";

// Empty elements print as "<name/>" whether they were created empty or loaded as
// "<name></name>", so a file keeps its bytes through a load and a save. Control characters
// other than tab, CR and LF cannot stand in XML 1.0 and are left out.
constexpr unsigned format_options = pugi::format_raw | pugi::format_skip_control_chars;

// A save the file system refused, as the run-time error that stands for it.
[[noreturn]] void raise_save_error(const std::error_code& ec, const std::string& path) {
    // Stands for every cause not listed below, such as an I/O error; the system's own message is
    // added to the text in each case.
    int32_t number = err::Path_file_access_error;
    switch (ec.value()) {
        case ENOENT:
        case ENOTDIR:
            number = err::Path_not_found;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            number = err::Permission_denied;
            break;
        case ENOSPC:
        case EDQUOT:
            number = err::Disk_full;
            break;
        default:
            break;
    }
    platform::raise_error(
        number, platform::vb_error_description(number) + " (" + path + ": " + ec.message() + ")");
}

// The raw format adds no line breaks of its own, so those wanted in the file are stored as text
// nodes between the elements.
void append_line_end(pugi::xml_node parent) {
    parent.append_child(pugi::node_pcdata).set_value(crlf);
}

// An element whose text is set: an empty text leaves it without children.
void append_element(pugi::xml_node parent, const char* name, const char* text = "") {
    pugi::xml_node element = parent.append_child(name);
    // Adding an empty text node would give the element a child; without one it prints as
    // "<name/>".
    if (*text != '\0') element.append_child(pugi::node_pcdata).set_value(text);
}

// Reads a whole file. Empty optional with `error` set when it cannot be read.
std::optional<std::string> read_bytes(const std::string& path, std::error_code& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before it delivered any bytes, so it is tried again
            // rather than reported.
            if (errno == EINTR) continue;
            // Taken before the close, which may change errno.
            error = std::error_code(errno, std::generic_category());
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // An empty file comes back as an empty string, not as an empty optional, which lets
    // Load_Marathon_file tell it from one that cannot be read.
    return bytes;
}

}  // namespace

// Only a reference is kept, so the table must outlive this object.
Marathon_File::Marathon_File(Marathon_Table& table) : table_(table) {}

void Marathon_File::Create_Kestrova_Marathon_File() {
    Error_Trap trap("Create_Kestrova_Marathon_File", owner_kind, owner);
    trap.run([&] {
        pugi::xml_document& doc = Marathon_File_DOM_;
        trap.line = 10;
        pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "iso-8859-1";
        trap.line = 20;
        pugi::xml_node root = doc.append_child("Kestrova_marathon_file");
        const std::string comment =
            "XML file containing Kestrova marathon file, created at: " + Non_dependant::Now_Stamp();
        root.append_child(pugi::node_comment).set_value(comment.c_str());
        append_line_end(root);
        trap.line = 30;
        // These elements are made although they hold no text yet: set_event_name raises error 91
        // when its element is absent.
        for (const char* name : {"event_name", "event_date", "event_day"}) {
            append_element(root, name);
            append_line_end(root);
        }
        trap.line = 40;
        for (int heat_number = 1; heat_number <= Heat_Count; ++heat_number) {
            pugi::xml_node heat = root.append_child("heat");
            // Heat fields are looked up by this id, which runs from 1 to 30, and not by the
            // heat_num element, which starts out empty.
            heat.append_attribute("id") = std::to_string(heat_number).c_str();
            for (const auto& [name, text] : {std::pair{"heat_num", ""},
                                             {"heat_name", ""},
                                             {"heat_time", ""},
                                             {"heat_running", "t"},
                                             {"heat_start", ""}}) {
                append_element(heat, name, text);
                append_line_end(heat);
            }
        }
    });
}

void Marathon_File::Create_Marathon_file() {
    Error_Trap trap("Create_Marathon_file", owner_kind, owner);
    trap.run([&] {
        trap.line = 10;
        // Create_Kestrova_Marathon_File only appends, so without this a second start list would
        // follow the one already loaded.
        Marathon_File_DOM_.reset();
        trap.line = 20;
        Create_Kestrova_Marathon_File();
        trap.line = 30;
        // Has to come before the save, which otherwise shows its "No Marathon file!" message and
        // writes nothing.
        m_Found_Marathon_file = true;
        trap.line = 40;
        // Needs the event_name element built above, and has to precede the save for the name to
        // reach the file.
        set_event_name(table_.race_name());
        trap.line = 50;
        Save_Marathon_File();
        trap.line = 60;
        // Reads the stored file back, so the table is filled from what a later start of the window
        // would load.
        Load_Marathon_file();
        trap.line = 70;
        Load_Form_Data();
    });
}

std::string Marathon_File::XML_text() const {
    // An empty document gives a text of length 0, which Save_Marathon_File declines to write.
    if (!Marathon_File_DOM_.first_child()) return {};
    return platform::serialise_latin1_xml(Marathon_File_DOM_, format_options);
}

void Marathon_File::Save_Marathon_File() {
    Error_Trap trap("Save_Marathon_File", owner_kind, owner);
    trap.run([&] {
        trap.line = 10;
        const std::string text = XML_text();
        trap.line = 20;
        if (!m_Found_Marathon_file) {
            platform::prompts::message_box("No Marathon file! (smf)");
            return;
        }
        trap.line = 30;
        // Leaves without a message and with unsaved_edits_ as it was, since nothing has been
        // stored.
        if (text.size() < 10) return;
        trap.line = 40;
        const std::string& path = Module_canoe::g_Marathon_File;
        if (const std::error_code ec = platform::replace_file(path, text)) {
            raise_save_error(ec, path);
        }
        // Reached only after a successful replacement, because raise_save_error does not return;
        // after a refused save Has_Unsaved_Edits still answers true.
        unsaved_edits_ = false;
    });
}

void Marathon_File::Load_Marathon_file() {
    Error_Trap trap("Load_Marathon_file", owner_kind, owner);
    trap.run([&] {
        trap.line = 10;
        Marathon_File_DOM_.reset();
        // Edits not yet saved went with the old document, so the mark is cleared even if the read
        // below fails.
        unsaved_edits_ = false;
        const std::string& path = Module_canoe::g_Marathon_File;
        trap.line = 20;
        std::error_code read_error;
        const std::optional<std::string> bytes = read_bytes(path, read_error);
        if (!bytes) {
            mTrace::Trace_String("Load_Marathon_file: cannot read " + path);
            // Only a missing file gets the short message; for other failures, such as denied
            // access, the system's reason is shown and the operator is told that the file is
            // unchanged.
            if (read_error == std::errc::no_such_file_or_directory) {
                platform::prompts::message_box("Marathon file not found: " + path);
            } else {
                platform::prompts::message_box("Marathon file could not be read: " + path + crlf +
                                               "Reason: " + read_error.message() + crlf +
                                               "The file is left unchanged.");
            }
            return;
        }
        trap.line = 30;
        const auto failure =
            platform::parse_xml_text(Marathon_File_DOM_, platform::decode_stored_xml(*bytes));
        if (failure) {
            mTrace::Trace_String("Load_Marathon_file: damaged file " + path);
            const std::string reason =
                bytes->empty() ? std::string("the file is empty")
                               : failure->description + " (line " + std::to_string(failure->line) +
                                     ", position " + std::to_string(failure->position) + ")";
            platform::prompts::message_box(
                "Marathon file could not be read: " + path + crlf + "Reason: " + reason + crlf +
                "The file is left unchanged; create the marathon file or copy it from the front "
                "office again.");
        }
    });
}

void Marathon_File::Check_Marathon() {
    Error_Trap trap("Check_Marathon", owner_kind, owner);
    trap.run([&] {
        trap.line = 10;
        // Overwrites the flag with what is on disk now, so a missing file also turns it false, and
        // saves then stop at their message.
        m_Found_Marathon_file = Module_dependant::FileExists(Module_canoe::g_Marathon_File);
        trap.line = 20;
        if (!m_Found_Marathon_file) platform::prompts::message_box("No Marathon XML file found!");
    });
}

void Marathon_File::Dump_XML() const {
    const std::string target = (platform::paths::app_data_folder() / "marathon.xml").string();
    // Unlike Save_Marathon_File, this tests neither the found flag nor the length, so an empty
    // document is dumped as an empty file. The mark for unsaved edits stays as it is, since the
    // marathon file itself has not been written.
    if (const std::error_code ec = platform::replace_file(target, XML_text())) {
        raise_save_error(ec, target);
    }
}
