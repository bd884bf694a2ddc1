#pragma once
// Small pieces every file of the recording class shares: the owner names of its error
// reports and a byte view of a text.
#include <cstdint>
#include <span>
#include <string_view>

namespace cls_AVI_handler_common {

inline constexpr const char* Class_Kind = "Class Module";
inline constexpr const char* Class_Name = "cls_AVI_handler";

inline std::span<const uint8_t> Bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace cls_AVI_handler_common
