#pragma once
// Byte-array helpers of the helper module Non_dependant, with which the recording class
// and the capture object read and write the tags and texts of their binary records.
//
// A record field (a 4-byte tag, the 10-byte heat identifier, the 80-byte comment) is
// numbered from 1: element 1 is the field's first byte, field[0]. Indexes these helpers
// return for a field are such 1-based element numbers, 0 meaning "not found". A whole DV
// frame held in memory is numbered from 0, so Find_Text_in_Byte_Array gives the byte
// offset of a match in it.
//
// Texts go into bytes and back through the ANSI code page, one byte per character.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Non_dependant {

// Zeroes the field, then copies the text's bytes into it from element 1 on when the text
// fits. An empty text leaves the field untouched (not even zeroed); a text longer than
// the field leaves it all zeros.
void Text_to_Byte_Array(std::string_view text, std::span<uint8_t> field);

// The field's bytes as text, cut before the first NUL.
std::string Byte_Array_to_Text(std::span<const uint8_t> field);

// True when elements 1 to n equal the n characters of the text (a record tag such as
// "ZKCD"); False at the first difference, for a text longer than the field and for an
// empty text.
bool Byte_Array_Starts_With(std::span<const uint8_t> field, std::string_view text);

// The element number (1-based) at which the text's bytes begin in the field, trying every
// start at which the whole text fits; 0 when absent or when the text is empty.
int32_t Find_Byte_Array(std::span<const uint8_t> field, std::string_view text);

// The element number at which the text's bytes begin, the first element counting as
// `lower_bound`: for a frame numbered from 0 (the default) the byte offset of the match.
// 0 when absent or when the text is empty.
int32_t Find_Text_in_Byte_Array(std::string_view text, std::span<const uint8_t> bytes,
                                int32_t lower_bound = 0);

}  // namespace Non_dependant
