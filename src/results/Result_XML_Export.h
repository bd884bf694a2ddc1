#pragma once
// The course result XML file of the open heat, built through the result XML document
// (Class_Kestrova_result_XML): the race information of the recording, race type "course",
// the heat with its name and start time, its result element and one competitor per ranked
// entry (the competitor number is the lane; time, gap and place as the result rows show
// them; a status code as the time with no gap).
//
// The file is "QJ_Result_Heat" + the heat part of the recording's file name + ".xml" in
// the export folder, so recordings whose names give the same heat part share one file.
// An existing course result file therefore keeps its other heats: the heat exported
// replaces its own earlier heat and results (exporting the same heat again gives the
// same file as the first time) and is added after the others otherwise. An existing file
// that holds no course results is replaced only when the operator agrees.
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
