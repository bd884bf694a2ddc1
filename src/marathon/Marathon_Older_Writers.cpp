/*
 * Writes competitor entries in two independent ways, as lines added to a CSV file and as elements
 * of an XML document. The CSV path opens, writes and closes the file on each call and keeps
 * nothing between calls. The XML path keeps its document in memory: the first entry loads or
 * creates it, later entries extend that copy without reading the file again, and each addition
 * rewrites the whole file. Failures on both paths are raised as errors to the caller.
 */
#include "marathon/Marathon_Older_Writers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "platform/ansi_code_page.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1_document.h"

namespace Marathon_Older_Writers {
namespace {

// The number is an errno value. The function never returns, so callers need no exit of their own
// after it.
[[noreturn]] void raise_write_error(const std::string& path, int number) {
    platform::raise_error(platform::vb_err::Path_file_access_error,
                          "Path/File access error (" + path + ": " +
                              std::error_code(number, std::generic_category()).message() + ")");
}

}  // namespace

// For example, heat 3 "Men", competitor 17, frame 1250 gives
// "3,Men,17,0:42:10,a.avi,1250,10:42:10".
std::string Marathon_CSV_Line(const Entry& e) {
    return e.heat_ID + "," + e.heat_name + "," + e.competitor + "," + e.elapsed_time + "," +
           e.video_file + "," + std::to_string(e.video_frame) + "," + e.set_time;
}

void Append_Marathon_CSV_Line(const std::string& line) {
    const std::string& path = Module_canoe::g_Marathon_Results_CSV;
    const std::string bytes = platform::ansi::to_ansi(line) + "\r\n";
    // O_APPEND puts every write at the file's current end, so existing lines are kept.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) raise_write_error(path, errno);
    std::size_t written = 0;
    // A write may take only part of the bytes: if 40 of 60 are taken, the next round sends the
    // remaining 20 from offset 40.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before the close, which may change errno.
            const int failure = errno;
            ::close(fd);
            raise_write_error(path, failure);
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at the close, so its result counts too.
    if (::close(fd) != 0) raise_write_error(path, errno);
}

void Marathon_Results_XML::Initiate_Marathon_DOM() {
    doc_.reset();
    pugi::xml_node declaration = doc_.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "iso-8859-1";
    pugi::xml_node root = doc_.append_child("Marathon_results");
    root.append_attribute("Event") = Module_canoe::g_Event_Name.c_str();
    root.append_attribute("File_initiated_at") = Non_dependant::Now_Stamp().c_str();
    root.append_attribute("Computer") = Module_vek_Globals::g_Computer_Name.c_str();
    root.append_child(pugi::node_comment)
        .set_value("Kestrova marathon results: one Marathon_result element per competitor entry");
    // Saves the file with an empty root; the entry that led here is saved by a second write.
    Serialize_Marathon_DOM();
}

void Marathon_Results_XML::Add_Marathon_Result(const Entry& e) {
    const std::string& path = Module_canoe::g_Marathon_Results_XML;
    // True only while no document is held, normally at the first entry.
    if (!doc_.document_element()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Initiate_Marathon_DOM();
        } else {
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            // A text that cannot be parsed raises here, before any save, so the file on disk stays
            // as it was.
            if (const auto failure =
                    platform::parse_xml_text(doc_, platform::decode_stored_xml(bytes))) {
                platform::raise_error(
                    platform::vb_err::Path_file_access_error,
                    "The file " + path + " cannot be read: " + failure->description);
            }
        }
    }
    pugi::xml_node root = doc_.child("Marathon_results");
    if (!root) {
        platform::raise_error(platform::vb_err::Object_variable_not_set,
                              "The file " + path + " has no element Marathon_results");
    }
    // Raw output adds no layout of its own, so this text starts each result on a new, indented
    // line.
    root.append_child(pugi::node_pcdata).set_value("\r\n\t");
    pugi::xml_node result = root.append_child("Marathon_result");
    result.append_attribute("heat_ID") = e.heat_ID.c_str();
    result.append_attribute("heat_name") = e.heat_name.c_str();
    result.append_attribute("participant_nbr") = e.competitor.c_str();
    result.append_attribute("elapsed_time") = e.elapsed_time.c_str();
    result.append_attribute("video_file") = e.video_file.c_str();
    result.append_attribute("video_frame") = std::to_string(e.video_frame).c_str();
    result.append_attribute("set_time") = e.set_time.c_str();
    Serialize_Marathon_DOM();
}

void Marathon_Results_XML::Serialize_Marathon_DOM() const {
    const std::string& path = Module_canoe::g_Marathon_Results_XML;
    // The bytes must be Latin-1 to match the encoding named in the declaration. Control characters
    // are dropped instead of being written as numeric references, most of which XML 1.0 forbids.
    const std::string text =
        platform::serialise_latin1_xml(doc_, pugi::format_raw | pugi::format_skip_control_chars);
    if (const std::error_code ec = platform::replace_file(path, text)) {
        raise_write_error(path, ec.value());
    }
}

}  // namespace Marathon_Older_Writers
