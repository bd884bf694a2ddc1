#pragma once
// A value as the tests print and compare it: Booleans as "True"/"False", texts as they
// are, numbers in decimal.
#include <string>
#include <type_traits>

namespace test_support {

template <class T>
std::string shown(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else {
        return std::to_string(value);
    }
}

}  // namespace test_support
