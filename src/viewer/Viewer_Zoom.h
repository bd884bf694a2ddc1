#pragma once
// The viewer's magnifier: with zoom on, a strip of the picture 150 pixels wide at the
// mouse's horizontal position is shown three times wider, at the picture's full height,
// framed in yellow; holding the left button on the picture moves it with the mouse.
class Frm_kanot_2;
class QCursor;

namespace Viewer_Zoom {

// File menu "Zoom": with a recording open, switches zoom mode and redraws the field
// (with the magnifier at the last point when switched on). With none open, nothing
// changes. Trapped.
void item_zoom_Click(Frm_kanot_2& form);

// Zoom off as the Zoom command switches it off: check mark removed, zoom mode off, the
// program's and the picture's mouse pointers back to the default shape.
void Zoom_Off(Frm_kanot_2& form);

// Draws the magnifier for the point's x into the picture's drawing (the caller shows
// it). Nothing while zoom is off or a magnifier is being drawn. Trapped.
void Do_Zoom(Frm_kanot_2& form, float x, float y, bool use_last);

// True when the point lies strictly inside the magnifier rectangle. Trapped: a rectangle
// beyond the 16-bit range gives False.
bool Within_Zoom(Frm_kanot_2& form, float x, float y);

// Two variant magnifiers: a 200-pixel strip centred on the point shown 400 x 2H
// (xDo_Zoom), and the current strip size centred on the point shown twice as large
// (yDo_Zoom). Trapped.
void xDo_Zoom(Frm_kanot_2& form, float x, float y, bool use_last);
void yDo_Zoom(Frm_kanot_2& form, float x, float y, bool use_last);

// The magnifier pointer shown over the magnifier.
const QCursor& Magnify_Cursor();

}  // namespace Viewer_Zoom
