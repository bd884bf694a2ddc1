#pragma once
// The checks the image routines make of their pictures before they write anything, and
// what the processor offers them; shared by the 24-bit and the 32-bit routines.
#include <functional>
#include <string>
#include <string_view>

#include "platform/picture_view.h"
#include "platform/vb_error.h"

namespace platform::image_routines::checks {

[[noreturn]] inline void refuse(std::string_view routine, std::string_view why) {
    raise_error(vb_err::Invalid_procedure_call, std::string(routine) + ": " + std::string(why));
}

template <typename A, typename B>
void require_same_size(const A& a, const B& b, std::string_view routine) {
    if (a.width == b.width && a.height == b.height) return;
    refuse(routine, "the pictures differ in size (" + std::to_string(a.width) + " x " +
                        std::to_string(a.height) + " and " + std::to_string(b.width) + " x " +
                        std::to_string(b.height) + ")");
}

// A quarter turn's target is the source with width and height swapped.
template <typename A, typename B>
void require_turned_size(const A& source, const B& target, std::string_view routine) {
    if (target.width == source.height && target.height == source.width) return;
    refuse(routine, "the target must be " + std::to_string(source.height) + " x " +
                        std::to_string(source.width) + ", not " + std::to_string(target.width) +
                        " x " + std::to_string(target.height));
}

template <typename A, typename B>
bool overlap(const A& a, const B& b) {
    if (a.bits.empty() || b.bits.empty()) return false;
    std::less<const uint8_t*> before;
    return before(a.bits.data(), b.bits.data() + b.bits.size()) &&
           before(b.bits.data(), a.bits.data() + a.bits.size());
}

inline bool same_view(const Const_Picture_View& a, const Const_Picture_View& b) {
    return a.bits.data() == b.bits.data() && a.stride == b.stride && a.width == b.width &&
           a.height == b.height;
}

template <typename A, typename B>
void require_apart(const A& a, const B& b, std::string_view routine) {
    if (overlap(a, b)) refuse(routine, "the target overlaps another picture it is made from");
}

// True when the processor has the SSSE3 byte shuffle.
inline bool has_ssse3() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
#else
    return false;
#endif
}

}  // namespace platform::image_routines::checks
