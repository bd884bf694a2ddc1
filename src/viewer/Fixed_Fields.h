#pragma once
// Fields at fixed character positions of a settings text, as the lane and goal-line
// values of the settings file keep them.
#include <cstddef>
#include <string>
#include <string_view>

namespace Fixed_Fields {

// Up to `length` characters of `text` from character `first` (counted from 1): fewer at
// the end of the text, none beyond it.
inline std::string Field(std::string_view text, std::size_t first, std::size_t length) {
    if (first < 1 || first > text.size()) return {};
    return std::string(text.substr(first - 1, length));
}

}  // namespace Fixed_Fields
