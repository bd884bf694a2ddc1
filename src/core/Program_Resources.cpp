/*
 * Looks up built-in data by number and type; every pair but the start sound's ends in the raised
 * error.
 */
#include "core/Program_Resources.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Start_Sound_Wave.h"
#include "platform/vb_error.h"

namespace Program_Resources {
namespace {

constexpr int32_t Resource_not_found = 326;

bool same_text(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // toupper is undefined for negative values other than EOF, so a char that may be signed
        // goes through unsigned char first.
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const uint8_t> Load_Resource_Data(int32_t id, std::string_view type) {
    if (id == Start_Sound_Id && same_text(type, "CUSTOM")) return Start_Sound_Wave();
    platform::raise_error(Resource_not_found,
                          "Resource with identifier '" + std::to_string(id) + "' not found");
}

}  // namespace Program_Resources
