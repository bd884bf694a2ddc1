#pragma once
// The steps every header accessor is made of: select the first element a query matches
// (record numbers bound as XPath variables), read or replace its text, and convert the
// text to and from the member's type.
#include <pugixml.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "header/Header_Fields.h"

namespace header_fields {

// The first element, in document order, that `query` matches with the shape's variables
// bound to the decimal texts of `numbers`. VbError 91 when nothing matches.
pugi::xml_node Select(const pugi::xml_document& doc, std::string_view query, Shape shape,
                      std::span<const int16_t> numbers);

// The text content of an element: all text below it, joined.
std::string Text_Content(pugi::xml_node element);

// Replaces the whole content of an element by one text (nothing for an empty text).
void Replace_Text(pugi::xml_node element, std::string_view text);

// Text conversions of the value kinds. Reads raise VbError 13 (not a number or not a
// Boolean text) or 6 (beyond the width).
int16_t Read_Int16(std::string_view text);
int32_t Read_Int32(std::string_view text);
// The number at the start of a text, blanks before it skipped, rounded to 16 bits; 0 when
// the text does not start with a number.
int16_t Read_Leading_Int16(std::string_view text);
// True when the text reads as a number.
bool Is_Numeric(std::string_view text);
// The fill flag of a drawing object: "f" is False; "True" and "False" in any letter case,
// and numbers (not 0 is True), read as Booleans; any other text raises VbError 13.
bool Read_Filled(std::string_view text);

}  // namespace header_fields
