#pragma once
// The mouse on the viewer's picture: a lane mark dragged with the left button (the grab
// is made by the result part's mouse-down), the magnifier following the left button
// with zoom on, the magnifier pointer over the magnifier, and the coordinates readout of
// the Debug menu's "Display X,Y".
class Frm_kanot_2;

namespace Viewer_Picture_Mouse {

// button: the buttons held (1 left, 2 right, 4 middle); x, y: picture pixels. Trapped.
void Picture_large_MouseMove(Frm_kanot_2& form, int button, int shift, float x, float y);

// Ends a drag: the slider takes the focus, no lane moves any more; with zoom off the
// selected lane and a grabbed goal-line end are let go as well. Trapped.
void Picture_large_MouseUp(Frm_kanot_2& form, int button, int shift, float x, float y);

}  // namespace Viewer_Picture_Mouse
