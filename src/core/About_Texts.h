#pragma once
// The texts the about window shows: its version line, its rights line, the application-
// data line, and the two service messages of its "Debug" and "Sources" menus.
#include <string>
#include <string_view>

namespace About_Texts {

// "Version 3.0.25, Compile date: 2013-06-09 14:39": this build's version and compile date.
std::string Version_Line();

// The rights notice and the maker's web address, on one line.
std::string Disclaimer_Line();

// "User appdata at: ", a line break, and the folder.
std::string App_Data_Caption(std::string_view folder);
// The folder of such a caption: what follows its first line break (empty without one).
std::string Folder_Of_Caption(std::string_view caption);

// Five lines, each ended by CR LF: "date = ", "time = " and "now = " with the date, the
// time and both in the system's own forms, then "ISODate = " and "ISOnow = " with the
// program's fixed forms.
std::string Date_Formats_Message();

// "Video sources at: <now>", CR LF, the computer's name, CR LF, and the video-source list
// the capture side kept when it last listed the sources.
std::string Video_Sources_Message();
inline constexpr std::string_view Video_Sources_Title =
    "Video sources, data is copied to Clipboard!";

}  // namespace About_Texts
