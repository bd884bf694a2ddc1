/*
 * Moves text into and out of fixed byte fields through the ANSI code page and looks for text in
 * them. Text is converted before it is measured or compared, so lengths and positions count
 * converted bytes and not those of the caller's text. The two Find functions share offset_of and
 * turn its 0-based offset, or -1, into their own numbering.
 */
#include "core/Non_dependant_byte_arrays.h"

#include <algorithm>
#include <cstring>

#include "core/Helper_Trap.h"
#include "core/vb_conversions.h"
#include "platform/ansi_code_page.h"

namespace Non_dependant {
namespace {

// The 0-based offset of `needle` in `bytes`, or -1.
int64_t offset_of(std::span<const uint8_t> bytes, std::string_view needle) {
    // std::search finds an empty needle at the very start, so it has to be ruled out first.
    if (needle.empty() || needle.size() > bytes.size()) return -1;
    // The cast matters where char is signed: byte 0xE9 is 233, but the same char would be -23 and
    // never match.
    const auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end(),
                                [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); });
    return it == bytes.end() ? -1 : it - bytes.begin();
}

}  // namespace

void Text_to_Byte_Array(std::string_view text, std::span<uint8_t> field) {
    if (text.empty()) return;
    // Clearing the whole field first leaves no rest of a longer older text behind a shorter new
    // one.
    std::fill(field.begin(), field.end(), uint8_t{0});
    const std::string bytes = platform::ansi::to_ansi(text);
    if (bytes.size() <= field.size()) std::memcpy(field.data(), bytes.data(), bytes.size());
}

std::string Byte_Array_to_Text(std::span<const uint8_t> field) {
    // Without a zero byte `end` is the field's end, so a completely filled field is read whole.
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return platform::ansi::from_ansi(
        std::string_view(reinterpret_cast<const char*>(field.data()),
                         static_cast<std::size_t>(end - field.begin())));
}

bool Byte_Array_Starts_With(std::span<const uint8_t> field, std::string_view text) {
    const std::string bytes = platform::ansi::to_ansi(text);
    if (bytes.empty() || bytes.size() > field.size()) return false;
    return std::equal(bytes.begin(), bytes.end(), field.begin(),
                      [](char c, uint8_t b) { return b == static_cast<uint8_t>(c); });
}

int32_t Find_Byte_Array(std::span<const uint8_t> field, std::string_view text) {
    int32_t found = 0;
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            const int64_t offset = offset_of(field, platform::ansi::to_ansi(text));
            // A match at the first byte has offset 0 and gives 1, which keeps 0 free for "not
            // found".
            found = offset < 0 ? 0 : vb::To_Int32(offset + 1);
        },
        [](const Helper_Trap::Failure&) { return std::string("Find_Byte_Array error 0"); });
    return found;
}

int32_t Find_Text_in_Byte_Array(std::string_view text, std::span<const uint8_t> bytes,
                                int32_t lower_bound) {
    const int64_t offset = offset_of(bytes, platform::ansi::to_ansi(text));
    // Offset 12 gives 12 with lower_bound 0 and 13 with lower_bound 1. No trap here: a failed
    // conversion reaches the caller.
    return offset < 0 ? 0 : vb::To_Int32(offset + lower_bound);
}

}  // namespace Non_dependant
