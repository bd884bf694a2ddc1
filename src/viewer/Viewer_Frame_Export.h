#pragma once
// Exporting a range of video fields of the open recording as numbered JPEG files: the
// viewer steps through every field of the range, showing each with its readouts, and
// saves the shown picture. Files go into the folder "kanottest" of the temporary folder,
// named "Heat" + the heat text of the recording's file name + "_" + the field number in
// at least four digits + ".jpg" (Heat12_0345.jpg).
#include <cstdint>
#include <filesystem>
#include <string>

class Frm_kanot_2;

namespace Viewer_Frame_Export {

std::filesystem::path Export_Folder();

// The file name of field `field` of the heat text `heat`.
std::string File_Name(const std::string& heat, int32_t field);

// Shows and saves fields `in` to `out` in that order (nothing when in > out); the viewer
// ends on the last field saved. Refused with a message when no recording is open or a
// point lies outside the slider's range. The first picture that cannot be saved ends the
// export (the save says why). Gives the number of files written.
int32_t Export(Frm_kanot_2& form, int32_t in, int32_t out);

}  // namespace Viewer_Frame_Export
