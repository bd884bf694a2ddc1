#pragma once
// A file type and the program that opens it, registered for this user on the freedesktop
// desktop (in place of the Windows registry's file classes), all below the user's data
// folder $XDG_DATA_HOME (default ~/.local/share); nothing outside it is written, apart from
// what `xdg-mime default` records in the user's configuration:
//
//   mime/packages/kestrova-<class>.xml   the file type "application/x-<class>": its
//                                        description, its icon and the glob "*<extension>"
//   applications/kestrova-<class>.desktop the program entry: Exec runs the program with
//                                        the file's path as its one argument
//   icons/hicolor/48x48/mimetypes/application-x-<class>.png and .../apps/kestrova.png
//                                        the icon, converted from the given icon file
//   update-mime-database mime            rebuilds the user's MIME database
//   xdg-mime default <entry> <type>      makes the program the type's default
//
// Each step is a call of its own, so the caller can name the step that failed. Files are
// rewritten whole through a temporary file and a rename. Outside programs run directly,
// never through a shell; a program that is not installed skips its step.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::file_association {

struct Association {
    std::string extension;     // with its dot: ".ve2"
    std::string program_path;  // absolute path of the program file that opens the files
    std::string class_name;    // names the file type: "ve2_ext"
    std::string description;   // "Kestrova data file"
    std::string icon_path;     // the file type's icon (any format Qt reads, ICO among them)
};

struct Step_Result {
    bool ok = false;
    bool skipped = false;  // ok, but the tool for the step is not installed
    std::string detail;    // what went wrong, or which tool is missing
};

// "application/x-" followed by the class name in lower case.
std::string mime_type(std::string_view class_name);
// The icon name of the file type: the MIME type with "/" replaced by "-".
std::string mime_icon_name(std::string_view class_name);
// "kestrova-<class>.desktop".
std::string desktop_file_id(std::string_view class_name);

std::filesystem::path mime_package_file(std::string_view class_name);
std::filesystem::path desktop_entry_file(std::string_view class_name);
std::filesystem::path mime_icon_file(std::string_view class_name);
std::filesystem::path program_icon_file();

// The Exec value of the program entry: the program path as one quoted argument (quoted
// and escaped by the Desktop Entry rules), a blank and %f, which stands for the file.
// No value when the path cannot stand in an entry: not absolute, not UTF-8, or holding a
// control character.
std::optional<std::string> exec_line(std::string_view program_path);

// The texts of the MIME package and of the program entry. No value when the extension or
// the class name holds characters a type name or a glob cannot carry (the extension must
// be a dot and letters, digits, "_", "+" or "-"; the class name letters, digits, "_", ".",
// "+" or "-"), or when the program path cannot stand in an entry.
std::optional<std::string> mime_package_text(const Association& association);
std::optional<std::string> desktop_entry_text(const Association& association);

Step_Result write_mime_package(const Association& association);
Step_Result write_desktop_entry(const Association& association);
Step_Result update_mime_database();
Step_Result set_default_application(const Association& association);
Step_Result install_icon(const Association& association);

}  // namespace platform::file_association
