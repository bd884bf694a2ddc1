#pragma once
// Text, number and time conversions of the helper module Non_dependant.
#include <string>
#include <string_view>

namespace Non_dependant {

// "True" for True, "False" otherwise.
std::string Bool_to_Text(bool value);
// True only for exactly "True" (case-sensitive); anything else is False.
bool Text_to_Bool(std::string_view text);

}  // namespace Non_dependant
