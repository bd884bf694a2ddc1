/*
 * Joins the system's text for an error code, or a fixed line when there is none, with the code in
 * decimal and hexadecimal.
 */
#include "core/Module_formatmessage.h"

#include <cstdio>

#include "platform/system_messages.h"

namespace Module_formatmessage {

std::string Format_System_Error(const int32_t& code) {
    char hex[16];
    // %X needs an unsigned value; the cast makes -1 print as FFFFFFFF.
    std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(code));
    const std::string code_part = "Dec: " + std::to_string(code) + "\tHex: " + hex;
    if (const auto text = platform::system_messages::text(code)) {
        return *text + "\r\n" + code_part;
    }
    return "(No such error)\r\n\r\n" + code_part;
}

}  // namespace Module_formatmessage
