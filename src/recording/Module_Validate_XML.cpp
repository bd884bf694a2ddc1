/*
 * Parses a text with pugixml and, when that fails, turns the parser's offset into a line number
 * and that line's text for a message box. The parsed document is discarded; only the verdict
 * leaves.
 */
#include "recording/Module_Validate_XML.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "platform/prompts.h"

namespace Module_Validate_XML {

bool Validate_XML_string(std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_latin1);
    if (result) return true;
    // The line of the failure and its text, as the reader of the message needs them.
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset));
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t line_start =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = text.size();
    platform::prompts::message_box(
        "Sub Validate_XML_string failed! reason = " + std::string(result.description()) +
        " line = " + std::to_string(line) +
        " srctext = " + std::string(text.substr(line_start, line_end - line_start)));
    return false;
}

}  // namespace Module_Validate_XML
