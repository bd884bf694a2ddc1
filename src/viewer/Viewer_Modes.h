#pragma once
// The viewer's commands that change its working mode, beneath the window Frm_kanot_2:
// marathon mode (File > "Marathon"), the hand-over to the capture window (File >
// "Video Capture") and the event name (Settings > "Give event name").
class Frm_kanot_2;

namespace Viewer_Modes {

// Follows the check mark of "Marathon", which choosing the item has just inverted. On:
// the marathon folder checked, the result window hidden, the marathon window shown with
// its elapsed-time display stopped, the set-time window shown above all windows, the
// viewer's time labels disabled. Off: the two marathon windows hidden, the labels
// enabled, and the result window back beside the viewer, only while the viewer is shown
// (hidden in capture mode, it brings the result window when it is shown again). Then the
// field is shown again and the slider takes the focus. Trapped ("item_Marathon_Click of
// Form Frm_kanot_2").
void item_Marathon_Click(Frm_kanot_2& form);

// A marathon window closed from its title bar: a loaded viewer in marathon mode leaves
// it, as unchecking File > "Marathon" does, so that no start or time goes into a hidden
// window; a viewer hidden behind the capture window leaves it without showing the result
// window there. Nothing when no viewer is loaded or it is not in marathon mode.
void Leave_Marathon_Mode();

// Closes the recording as "Close File" does, hides the viewer and the result window,
// shows the capture window and starts its camera.
void item_video_capture_Click(Frm_kanot_2& form);

// Asks for the event name ("Enter event name!", default the present one); the answer
// (empty when cancelled) becomes g_Event_Name and the setting "Canoe"/"event_name".
// Trapped ("item_ange_match_Click of Form frm_kanot_2").
void Enter_Event_name(Frm_kanot_2& form);

}  // namespace Viewer_Modes
