#pragma once
// Opening and closing recordings in the viewer, beneath the window Frm_kanot_2: the
// opening from a path or the open dialog with its checks and messages, the set-up of the
// window from the recording's header, and the close with what it clears. The recording
// is the program-wide obj_AVI. The viewer is either empty (caption = g_Program_Name,
// m_Viewer_File empty, obj_AVI closed) or shows one recording; every opening passes
// through the empty state first, so a cancelled dialog or a refused file leaves it empty.
//
// Messages (OK only): "File does not exist!", "Not a valid kestrova file!", "No video
// frames in this file!"; the recording object shows its own for a file it cannot open.
#include <cstdint>
#include <string>
#include <string_view>

class Frm_kanot_2;

namespace Viewer_Open {

// The open dialog's title and filter.
inline constexpr std::string_view Open_Title = "Open";
inline constexpr std::string_view Open_Filter = "Kestrova Files (*.ve2)";

// Closes what is shown, then opens the recording at `path`, or the one chosen in the
// open dialog when `path` is empty (starting in the settings' "last_dir"), and sets the
// window up from its header: lanes, layout, display boxes, heat ID and start time,
// results, the first field; then the side windows of the viewer's mode are shown (the
// result window again after its close box). Traps its failures ("item_open_Click of Form
// frm_kanot_2").
void Handle_Open_File(Frm_kanot_2& form, const std::string& path);

// Opens the recording in obj_AVI and sets the goal line, the slider's range, the capture
// time and file size labels and the caption; the outcome is read from obj_AVI. A file
// whose header does not name this program is closed again. Trapped.
void Open_multi_file(Frm_kanot_2& form, const std::string& path);

// Opens the recording the capture window made last (the open dialog before it made one).
void Open_last_File(Frm_kanot_2& form);

// Closes the shown recording: the slider at its minimum, the path and caption cleared,
// the results cleared, the file labels and the picture blanked, the lane marks and
// goal line from the settings again. Nothing when no recording is open. Trapped.
void Close_File(Frm_kanot_2& form);

// Blanks the picture and the labels of the shown file and lets pending events run.
// Trapped.
void Clear_file_Data(Frm_kanot_2& form);

// The File command "Close File": Close_File, the result window's rows and heat data
// blanked, the caption, the picture cleared. Trapped.
void item_close_Click(Frm_kanot_2& form);

// The caption: g_Program_Name, followed by " file = " and the recording's path while one
// is open. Trapped.
void Update_Form_Caption(Frm_kanot_2& form);

// A file size as the viewer shows it: mebibytes to one decimal (halves to even), no
// trailing zero, the user's decimal separator, then " Mb" ("11,2 Mb", "3 Mb").
std::string File_Size_Text(int64_t bytes);

}  // namespace Viewer_Open
