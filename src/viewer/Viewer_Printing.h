#pragma once
// What printing asks of the viewer: whether a recording is open to print from, and the
// place number drawn into the lower right of the large picture (also shown on screen
// when the operator clicks a placed lane or a result row).
#include <string>

class Frm_kanot_2;

namespace Viewer_Printing {

// True when the viewer has a recording open; otherwise says "No file open!" and gives
// False. Trapped when the program runs as built (a failure gives False).
bool Check_File_Open();

// Draws the text in white Arial with a 120-pixel cell, centred at the top of the
// rectangle from 0.8 to 0.97 of the picture's width and 0.8 to 0.95 of its height and
// clipped to it, into Picture_large, and shows it. The next redraw of the field removes
// it. Trapped when the program runs as built.
void Print_Place_string(Frm_kanot_2& form, const std::string& text);

}  // namespace Viewer_Printing
