#pragma once
// The system's message table: the English texts of the system error codes that the
// platform layers return (the registry store's codes among them). Each text ends with a
// carriage return and line feed, as the system's message texts do.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::system_messages {

// The text of the code; no value when the table has none.
std::optional<std::string> text(int32_t code);

}  // namespace platform::system_messages
