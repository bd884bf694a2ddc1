#pragma once
// Window positions in the settings file: section "windowpos", the window's name as key,
// the value "left,top,width,height" in twips (15 twips a pixel).
#include <cstdint>
#include <string_view>

namespace Module_dependant {

// Stores the position; a left or top below -150 stores nothing. A failure shows
// "Store_Form_Pos error0" and stores nothing.
void Store_Form_Pos(std::string_view window_key, int32_t left, int32_t top, int16_t width,
                    int16_t height);

// Reads the position into the outputs, which the caller sets to zero first. Left and
// top below -150 or beyond the primary screen's width or height become 0. A stored
// value the reader cannot take (fewer than two parts, a part that is not a number)
// shows "Get_Form_Pos error 0" in a built program and leaves the outputs not yet read
// as they were; in a development run the failure goes to the caller.
void Get_Form_Pos(std::string_view window_key, int32_t& left, int32_t& top, int32_t& width,
                  int32_t& height);

// The primary screen's width and height in twips; 0 when there is no screen.
int32_t Screen_Width_Twips();
int32_t Screen_Height_Twips();

}  // namespace Module_dependant
