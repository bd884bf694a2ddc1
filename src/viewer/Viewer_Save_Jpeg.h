#pragma once
// Saving the viewer's picture as a JPEG file: what the picture box shows (the field with
// whatever is drawn over it) at its own size.
#include <string>

class Frm_kanot_2;

namespace Viewer_Save_Jpeg {

// Writes the picture of Picture_large into `file_name`, making its folder when missing;
// an existing file of that name is replaced. The picture goes into a temporary file that
// takes the name only when it is complete. A failure shows "Could not save the picture
// <file>: <reason>" and leaves no file behind; then False.
bool Save_Jpeg(Frm_kanot_2& form, const std::string& file_name);

}  // namespace Viewer_Save_Jpeg
