#pragma once
// Real-time play of the whole recording in the viewer (the "Play" button and File menu
// "Play"): frame after frame on an absolute schedule against the millisecond counter,
// pending events let in once a frame, stopped by a key or mouse button.
class Frm_kanot_2;

namespace Viewer_Play {

// Plays every frame from the first, each due 2 x mill_per_frame x n ms after the start,
// never skipping one; the slider follows with each frame's second field. A key other
// than F4, Ctrl and keypad 6 (or a mouse button) held at a frame's end stops it there;
// after the last frame, or the stop, that field is drawn with its readouts. Play stops at
// once, drawing nothing more, when the recording is closed or replaced meanwhile.
// Nothing while the camera captures or with no recording open.
void Cmd_play_Click(Frm_kanot_2& form);

}  // namespace Viewer_Play
