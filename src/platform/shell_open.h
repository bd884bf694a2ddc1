#pragma once
// Hands a link (a mailto: message, a folder, a web page) to the desktop, which opens it
// with the operator's program for it. Tests install an opener that records the link
// instead, so no test ever starts a mail program.
#include <functional>
#include <string>

namespace platform::shell_open {

using Opener = std::function<bool(const std::string& url)>;

// Opens an encoded URL; false when the desktop could not open it.
bool open_url(const std::string& url);

// Replaces the opener (an empty function restores the desktop's); returns the previous one.
Opener set_opener(Opener opener);

}  // namespace platform::shell_open
