#pragma once
// The XML test used before a header text is appended to a recording.
#include <string_view>

namespace Module_Validate_XML {

// Parses the text; when it is not well-formed XML, shows "Sub Validate_XML_string
// failed! reason = ... line = ... srctext = ..." and answers False.
bool Validate_XML_string(std::string_view text);

}  // namespace Module_Validate_XML
