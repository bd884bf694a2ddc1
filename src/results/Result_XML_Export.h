#pragma once
// The course result XML file of the open heat, built through the result XML document
// (Class_Kestrova_result_XML): the race information of the recording, race type "course",
// the heat with its name and start time, its result element and one competitor per ranked
// entry (the competitor number is the lane; time, gap and place as the result rows show
// them; a status code as the time with no gap).
//
// The file is "QJ_Result_Heat" + the heat part of the recording's file name + ".xml" in
// the export folder. Each export builds a new document of its one heat and the save
// replaces the file, so exporting the same heat again gives the same file as the first
// time. Since recordings whose names give the same heat part share the file name, an
// existing file that holds the results of another heat (or of another event), or no
// course results at all, is replaced only when the operator agrees; one recording's race
// information never stands over another's heats.
#include <string>

#include "results/Result_Export_Heat.h"

namespace Result_XML_Export {

// The text of the document's comment: the program, its version and its build time.
std::string Comment_Text();

// Export_New_XML_File: writes the file of `heat` into g_Export_Folder; its path becomes
// g_Export_File. Without an open recording "Nothing to export!" and nothing is written.
// True when the file was saved; a failed save has been reported by the document's
// Serialize and gives False, the earlier file staying as it was.
bool Export_New_XML_File(const Result_Export_Heat& heat);

}  // namespace Result_XML_Export
