#pragma once
// Converting an old single-file recording (".sdv") into an own container: the frames
// behind the old header record are appended one 144,000-byte PAL DV frame at a time into
// a new recording with a default header, into which the old record's goal line, lane
// marks, lane count, flags, heat start, event name and creation date are then copied.
// Every converted recording is marked rotated, shows its goal line, has locked lanes and
// the heat identifier "h99" for heat 1.
//
// The new recording is written under a temporary name beside the target and takes the
// target's name only once it is complete, so a failed conversion leaves no partial
// recording behind and an existing file of that name is untouched until then.
#include <cstdint>
#include <string>

namespace Sdv_Convert {

// The converted recording's path: the text after the last "." of the file name becomes
// "ve2" (heat12.sdv gives heat12.ve2; a point in a folder's name does not count); a name
// without "." gets ".ve2" added.
std::string Target_Path(const std::string& sdv_path);

// Converts the recording at `sdv_path` into `target`, replacing a file there (callers ask
// first). Gives the number of frames converted; a last part-frame is dropped. A frame that
// does not begin with the DV header-block id raises the emergency stop and is converted
// all the same. A file shorter than the header record, or whose record puts the frames
// outside the file, raises Input past end of file (62) and writes nothing; any other
// failure raises as well, the target then unchanged.
int32_t Convert(const std::string& sdv_path, const std::string& target);

}  // namespace Sdv_Convert
