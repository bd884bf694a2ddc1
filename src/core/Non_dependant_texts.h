#pragma once
// Text searches and file-name texts of the helper module Non_dependant. Positions are
// 1-based byte positions in the UTF-8 text (a file name of ASCII characters counts as in
// characters); 0 means "not found".
#include <cstdint>
#include <string>
#include <string_view>

namespace Non_dependant {

// How texts are compared: byte for byte, or with ASCII letters in either case alike.
enum Compare_Mode : int16_t { Compare_Binary = 0, Compare_Text = 1 };

// The start of the last occurrence of `search` that ends at or before `end_position`
// (-1 or 0: the end of the text); 0 when there is none or when `end_position` lies below
// -1. An empty search text gives the end position itself, or 0 when it lies beyond the
// text. "a.b.c" searched for "." gives 4.
int32_t InStr_Rev(std::string_view text, std::string_view search, int32_t end_position = -1,
                  Compare_Mode compare = Compare_Binary);

// The start of the last occurrence of `search` that begins at or after `start` (1-based);
// 0 when there is none. An empty search text gives the text's length, or 0 when `start`
// lies beyond it. A start below 1 raises Invalid procedure call (5).
int32_t Last_InStr(int32_t start, std::string_view text, std::string_view search,
                   Compare_Mode compare = Compare_Binary);

// Replaces every ":", "-" and "," from the third character on by "_", in the caller's text
// itself, and returns the changed text. The first two characters stay, so a drive
// letter's colon survives: "2013-06-09 14:39:05" becomes "2013_06_09 14_39_05".
std::string Clean_File_Name(std::string& text);

}  // namespace Non_dependant
