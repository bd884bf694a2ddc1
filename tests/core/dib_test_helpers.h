#pragma once
// Small helpers for tests of the bitmap class and the drawing on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/cDIBSection.h"
#include "platform/vb_error.h"

namespace dib_test {

// The error number a call raises; 0 when it raises none.
template <class F>
int error_of(F&& f) {
    try {
        f();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

// Pixel (x, y) of the picture, y from the top, as a colour value.
inline int32_t pixel(cDIBSection& dib, int x, int y) {
    return static_cast<int32_t>(dib.hDC()->get_pixel(x, y));
}

inline void set_pixel(cDIBSection& dib, int x, int y, int32_t colour) {
    ASSERT_TRUE(dib.hDC()->set_pixel(x, y, colour));
}

inline void fill(cDIBSection& dib, int32_t colour) {
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) dib.hDC()->set_pixel(x, y, colour);
}

// A bitmap of the given size filled with one colour.
inline void make(cDIBSection& dib, int width, int height, int32_t colour) {
    ASSERT_TRUE(dib.Create(width, height));
    fill(dib, colour);
}

// Runs a shell command and returns what it printed.
inline std::string run_command(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

}  // namespace dib_test
