#pragma once
// The header report of the service command "File properties": the open recording's name,
// frame count, flags, lanes, goal line and the three heats with their times, one fact a
// line, lines joined by CR LF.
#include <string>

class cls_AVI_handler;
class Lane_Collection;

namespace Viewer_File_Properties {

// The report of `recording`; the lane positions are those of the viewer's lane marks
// (`lanes`), as many as the recording's lane count and the marks allow.
std::string Report(const cls_AVI_handler& recording, const Lane_Collection& lanes);

}  // namespace Viewer_File_Properties
