#pragma once
// Trace lines to the external trace viewer. The viewer is looked for once, at the first
// trace; without one every trace returns after a single test, before any text is built.
//
// A line is the prefix "<program> C: <pid>: <thread id>: yyyymmdd hhnnss: " (" I" in a
// development run) followed by every traced value and a TAB after each. Values without
// a text form (lists, objects) are left out with their TAB.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mTrace {

// One traced value as text, or nothing when it has no text form.
using Trace_Item = std::optional<std::string>;

// Decimal text of a number as the trace writes it (no trailing zeros, "." as separator).
std::string Number_Text(double value);

template <class T>
Trace_Item To_Trace_Item(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::integral<T>) {
        return std::to_string(value);
    } else if constexpr (std::floating_point<T>) {
        return Number_Text(static_cast<double>(value));
    } else {
        return std::nullopt;
    }
}

bool Trace_Viewer_Found();
std::string Trace_Prefix();
std::string Build_Trace_Line(std::span<const Trace_Item> items);
void Send_Trace_Line(std::span<const Trace_Item> items);

template <class... Ts>
void Trace(const Ts&... values) {
    if (!Trace_Viewer_Found()) return;
    const std::vector<Trace_Item> items{To_Trace_Item(values)...};
    Send_Trace_Line(items);
}

inline void Trace_String(std::string_view text) {
    Trace(text);
}

}  // namespace mTrace
