#pragma once
// A 24-bit picture in memory as the decoder and the image routines see it: rows from the
// top line down, three bytes a pixel (R, G, B), rows `stride` bytes apart. The view does
// not own the pixels; a QImage of Format_RGB888 (the bitmaps of the program) or any other
// buffer can be handed in.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class QImage;

namespace platform {

struct Picture_View {
    std::span<uint8_t> bits;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next, at least 3 × width

    uint8_t* row(int y) const { return bits.data() + y * stride; }
};

struct Const_Picture_View {
    std::span<const uint8_t> bits;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    Const_Picture_View() = default;
    Const_Picture_View(std::span<const uint8_t> b, int w, int h, std::ptrdiff_t s)
        : bits(b), width(w), height(h), stride(s) {}
    Const_Picture_View(const Picture_View& v)  // NOLINT: a writable view reads as well
        : bits(v.bits), width(v.width), height(v.height), stride(v.stride) {}

    const uint8_t* row(int y) const { return bits.data() + y * stride; }
};

// A 32-bit picture in the screen's own format (QImage::Format_RGB32): rows from the top
// line down, one 32-bit word a pixel, 0xFFRRGGBB, rows `stride` bytes apart. The picture
// box keeps its layer in this format so that a field drawn into it is shown without
// another conversion.
struct Picture_View_32 {
    std::span<uint8_t> bits;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // bytes from one row to the next, at least 4 × width

    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(bits.data() + y * stride);  // NOLINT: 32-bit rows
    }
};

// Bytes a tightly packed row of `width` pixels takes.
constexpr std::ptrdiff_t rgb24_stride(int width) {
    return std::ptrdiff_t{width} * 3;
}

// True when the sizes are not negative, the stride holds a row and the buffer holds every
// row the view claims.
bool is_valid(const Const_Picture_View& view);

// Raises "Invalid procedure call" naming `routine` when the view is not valid.
void require_valid(const Const_Picture_View& view, std::string_view routine);

// The same checks for a 32-bit picture.
bool is_valid(const Picture_View_32& view);
void require_valid(const Picture_View_32& view, std::string_view routine);

// Views on a QImage's pixels. The image must be 24-bit RGB (Format_RGB888); anything else
// raises "Invalid procedure call". The writable view detaches the image first.
Picture_View picture_view(QImage& image);
Const_Picture_View picture_view(const QImage& image);
// A view on a 32-bit QImage (Format_RGB32); anything else raises "Invalid procedure call".
// The view detaches the image first.
Picture_View_32 picture_view_32(QImage& image);

}  // namespace platform
