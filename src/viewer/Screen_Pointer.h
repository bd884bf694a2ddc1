#pragma once
// The program-wide mouse pointer, which overrides every window's own pointer while it is
// set: the viewer sets the magnifier over its picture and puts the default back when the
// mouse moves over the window's other parts.
#include <QCursor>

namespace Screen_Pointer {

// The default shape: no pointer of the program's own any more.
void Set_Default();

// The pointer becomes this shape everywhere in the program.
void Set(const QCursor& shape);

}  // namespace Screen_Pointer
