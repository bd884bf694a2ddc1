#pragma once
// Turns serialised XML held as UTF-8 into ISO-8859-1 bytes, the encoding the program's XML
// files declare. Characters beyond Latin-1 become character references ("&#8364;" for the
// euro sign) wherever XML resolves them: in text and in attribute values. The control
// characters 0x80 to 0x9F are written as references too, so that a reader that takes the
// bytes as cp1252 (as the stations' own files are read) gets them back unchanged. Where
// references mean nothing (names, comments, processing instructions, CDATA sections) such
// a character is written as "?". The markup itself is left as it is.
#include <string>
#include <string_view>

namespace platform {

std::string utf8_xml_to_latin1(std::string_view xml);

// True for a character that ISO-8859-1 text must write as a character reference.
bool latin1_needs_reference(char32_t cp);

}  // namespace platform
