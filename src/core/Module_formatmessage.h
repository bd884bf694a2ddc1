#pragma once
// Readable texts of system error codes, from the module Module_formatmessage.
#include <cstdint>
#include <string>

namespace Module_formatmessage {

// The system's text of the code, a carriage return and line feed, then the code part
// "Dec: <signed decimal>" TAB "Hex: <upper-case hexadecimal>" (a negative code as its
// eight-digit two's complement). A code the system has no text for gives
// "(No such error)", two carriage return and line feed pairs, then the code part.
std::string Format_System_Error(const int32_t& code);

}  // namespace Module_formatmessage
