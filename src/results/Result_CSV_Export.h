#pragma once
// The result CSV file of the open heat: CR LF line ends, the system's ANSI code page
// (Windows-1252), fields separated by ";".
//
//   event;heat ID;yyyy-mm-dd hh:mm:ss;start;last capture;computer
//   1;3;01:23,45;+0,00          one line per ranked entry: place, lane, time, gap
//   5;2;DSQ                     (a status code has no gap field)
//   end
//
// A field is put in double quotes only when it holds ";", a double quote or a line break,
// a quote inside doubled, so that no text can move the columns. The file is written to a
// temporary file beside it and renamed over the target: a reader never sees half a file
// and a failed export leaves the earlier file as it was.
#include <string>
#include <string_view>

#include "results/Result_Export_Heat.h"

namespace Result_CSV_Export {

// One field as the file holds it (before the code-page conversion).
std::string Field(std::string_view text);

// The whole file as UTF-8 text; `computer` is this computer's name.
std::string Text(const Result_Export_Heat& heat, std::string_view computer);

// Export_CSV_file: writes the file of `heat` into g_Export_Folder, named by the heat label
// or, when `alternative_name` is not empty, by it (which is then emptied); its path
// becomes g_Export_File. Refused with a message, writing nothing: "Can't find export
// folder!" (no such folder), "Nothing to export!" (no ranked entry), "A write-protected
// file already exists!". An existing file otherwise is replaced. True when the file was
// written. A failed write raises the failure (the file as it was stays).
bool Export_CSV_file(const Result_Export_Heat& heat, std::string& alternative_name);

}  // namespace Result_CSV_Export
