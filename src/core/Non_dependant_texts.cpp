/*
 * Searches texts for the last occurrence of another text and makes file names from stamps. Both
 * searches scan forward with the local find and keep the latest hit, turned into a 1-based
 * position so that 0 can mean "not found".
 */
#include "core/Non_dependant_texts.h"

#include <algorithm>

#include "core/vb_conversions.h"
#include "platform/vb_error.h"

namespace Non_dependant {
namespace {

char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The 0-based byte position of `search` in `text` from `from` on; npos when absent.
std::size_t find(std::string_view text, std::string_view search, std::size_t from,
                 Compare_Mode compare) {
    if (compare == Compare_Binary) return text.find(search, from);
    // The order matters: the unsigned subtraction would wrap if `from` lay beyond the text.
    if (from > text.size() || search.size() > text.size() - from) return std::string_view::npos;
    const auto it =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), search.begin(),
                    search.end(), [](char a, char b) { return fold(a) == fold(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

int32_t position(std::size_t index) {
    return vb::To_Int32(static_cast<int64_t>(index) + 1);
}

}  // namespace

int32_t InStr_Rev(std::string_view text, std::string_view search, int32_t end_position,
                  Compare_Mode compare) {
    if (end_position < -1) return 0;
    const int64_t length = static_cast<int64_t>(text.size());
    const int64_t end = (end_position == -1 || end_position == 0) ? length : end_position;
    if (search.empty()) return end <= length ? static_cast<int32_t>(end) : 0;

    int32_t found = 0;
    // Hits end further right each time, so the first one past `end` stops the scan: "a.b.c" with
    // end 3 keeps 2, since the next dot ends at 4. Stepping by one byte also finds overlapping
    // hits: "aa" in "aaa" gives 2.
    for (std::size_t p = find(text, search, 0, compare);
         p != std::string_view::npos && static_cast<int64_t>(p + search.size()) <= end;
         p = find(text, search, p + 1, compare)) {
        found = position(p);
    }
    return found;
}

int32_t Last_InStr(int32_t start, std::string_view text, std::string_view search,
                   Compare_Mode compare) {
    if (start < 1) platform::raise_error(platform::vb_err::Invalid_procedure_call);
    const auto first = static_cast<std::size_t>(start - 1);
    // An empty search would match even behind the last byte, and the loop would answer length plus
    // one.
    if (search.empty()) return first < text.size() ? position(text.size() - 1) : 0;

    int32_t found = 0;
    for (std::size_t p = find(text, search, first, compare); p != std::string_view::npos;
         p = find(text, search, p + 1, compare)) {
        found = position(p);
    }
    return found;
}

std::string Clean_File_Name(std::string& text) {
    std::size_t characters = 0;
    for (char& c : text) {
        // Count characters by their first byte, so a multi-byte first character counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        // The count includes the current character, so "C:a-b" keeps its colon (2) and changes the
        // "-" (4).
        if (characters > 2 && (c == ':' || c == '-' || c == ',')) c = '_';
    }
    return text;
}

}  // namespace Non_dependant
