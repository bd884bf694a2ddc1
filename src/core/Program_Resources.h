#pragma once
// The data resources built into the program, found by number and type as the program's
// resource file listed them. There is one: the start sound.
#include <cstdint>
#include <span>
#include <string_view>

namespace Program_Resources {

inline constexpr int32_t Start_Sound_Id = 101;  // of the type "CUSTOM"

// The bytes of the resource; the type name is matched without regard to case. The bytes
// live for the whole run. A resource that does not exist raises error 326.
std::span<const uint8_t> Load_Resource_Data(int32_t id, std::string_view type);

}  // namespace Program_Resources
