/*
 * Reads the kernel's release text and reduces it to a major and a two-digit minor number. Both
 * public getters go through OS_Version_Text, so their results agree.
 */
#include "core/Get_OS_Version.h"

#include <sys/utsname.h>

#include <cctype>

namespace {

// The number at the start of `text`, moving past it and one following ".".
unsigned long take_number(std::string_view& text) {
    unsigned long value = 0;
    std::size_t i = 0;
    // Nine digits at most keep the value from overflowing. The cast is needed because isdigit is
    // undefined for negative char values.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i < 9) {
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
        ++i;
    }
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    return value;
}

std::string running_release() {
    utsname name{};
    // A failed call gives an empty text, which comes out as "0.00".
    if (::uname(&name) != 0) return {};
    return name.release;
}

}  // namespace

std::string OS_Version_Text(std::string_view release) {
    // Each call consumes what it read: "6.1.0-18-amd64" gives 6 and leaves "1.0-18-amd64", which
    // gives 1.
    const unsigned long major = take_number(release);
    const unsigned long minor = take_number(release);
    // The leading zero guarantees two characters to cut: 1 becomes "01", 10 goes through "010" to
    // "10", and 123 ends as "23".
    const std::string two = "0" + std::to_string(minor);
    return std::to_string(major) + "." + two.substr(two.size() - 2);
}

std::string Get_OS_Version() {
    return OS_Version_Text(running_release());
}

std::string Get_OS_Version2() {
    return OS_Version_Text(running_release());
}
