/*
 * Builds a semicolon-separated text for one heat and stores it as a file in the export folder.
 * Text writes a heading line, a line for each ranked row and a closing "end", with the values
 * quoted by Field where needed. Export_CSV_file checks the folder, the rows and the target file in
 * that order before it converts the text to the ANSI code page and replaces the file. Those checks
 * end in a message box and false, while a failed write raises an error.
 */
#include "results/Result_CSV_Export.h"

#include <filesystem>
#include <initializer_list>

#include "core/Module_dependant.h"
#include "core/Non_dependant_computer.h"
#include "platform/ansi_code_page.h"
#include "platform/prompts.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "recording/Binary_File.h"
#include "results/Module_canoe_result_globals.h"

namespace Result_CSV_Export {
namespace {

constexpr std::string_view Line_End = "\r\n";

void Add_Line(std::string& text, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        // The separator goes in front of each field but the first, so no line ends in a semicolon
        // of its own.
        if (!first) text += ';';
        text += Field(field);
        first = false;
    }
    text += Line_End;
}

}  // namespace

std::string Field(std::string_view text) {
    // Quotes are added only when the text holds a separator, a quote or a line break. Inner quotes
    // are doubled: a"b becomes "a""b".
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string Text(const Result_Export_Heat& heat, std::string_view computer) {
    std::string text;
    Add_Line(text,
             {heat.event_name, heat.heat_label, Result_Export::Video_Date_Text(heat.creation_date),
              Result_Export::Heat_Start_Text(heat.start_local_ms), heat.last_capture, computer});
    for (const Result_Row_Texts& row : heat.rows) {
        if (row.rank.empty()) break;
        // The time without its leading blank; a gap field only where the row has a gap.
        std::string time = row.time.value_or("");
        const std::size_t first = time.find_first_not_of(' ');
        // " 52.30" becomes "52.30"; a time of nothing but blanks becomes empty.
        time.erase(0, first == std::string::npos ? time.size() : first);
        if (row.delta && !row.delta->empty())
            Add_Line(text, {row.rank, row.lane, time, *row.delta});
        else
            Add_Line(text, {row.rank, row.lane, time});
    }
    text += "end";
    text += Line_End;
    return text;
}

bool Export_CSV_file(const Result_Export_Heat& heat, std::string& alternative_name) {
    namespace prompts = platform::prompts;
    if (!Module_dependant::FolderExists(Module_canoe::g_Export_Folder)) {
        prompts::message_box("Can't find export folder!");
        return false;
    }
    // Looking at the first row is enough, because Text stops at the first row without a rank.
    if (heat.rows.empty() || heat.rows.front().rank.empty()) {
        prompts::message_box("Nothing to export!");
        return false;
    }
    const std::string path = Result_Export::CSV_File_Path(Module_canoe::g_Export_Folder,
                                                          heat.heat_label, alternative_name);
    // The name counts for one export: it went into the path above and is cleared even if the write
    // then fails. The two refusals before this point leave it set.
    alternative_name.clear();
    Module_canoe::g_Export_File = path;
    // Only a read-only file stops the export; any other existing file is replaced without a
    // question.
    if (Module_dependant::FileExists(path) && Binary_File::read_only_attribute(path)) {
        prompts::message_box("A write-protected file already exists!");
        return false;
    }
    const std::string bytes =
        platform::ansi::to_ansi(Text(heat, Non_dependant::Get_Computer_Name()));
    if (const std::error_code ec = platform::replace_file(std::filesystem::path(path), bytes)) {
        // A denied permission keeps its own error number; every other cause shares one, with the
        // system's message added to tell them apart.
        const int32_t number = ec == std::errc::permission_denied
                                   ? platform::vb_err::Permission_denied
                                   : platform::vb_err::Path_file_access_error;
        platform::raise_error(number, platform::vb_error_description(number) + ": " + path + " (" +
                                          ec.message() + ")");
    }
    return true;
}

}  // namespace Result_CSV_Export
