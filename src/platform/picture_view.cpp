/*
 * Checks that a picture's size, stride and buffer agree, and wraps the pixels of a QImage in views
 * that do not own them. The two is_valid functions do the arithmetic, one for three bytes a pixel
 * and one for four, and require_valid turns a false from them into a raised error through
 * refuse_view. The view makers check the pixel format before they take the memory. A view points
 * into the image's own buffer, so the image must outlive it and keep that buffer meanwhile.
 */
#include "platform/picture_view.h"

#include <QImage>
#include <cstdint>
#include <string>

#include "platform/vb_error.h"

namespace platform {

bool is_valid(const Const_Picture_View& view) {
    if (view.width < 0 || view.height < 0) return false;
    // An empty picture passes whatever its buffer and stride, so a default-made view is valid.
    // Leaving here also keeps height - 1 below from going negative.
    if (view.width == 0 || view.height == 0) return true;
    if (view.bits.data() == nullptr || view.stride < rgb24_stride(view.width)) return false;
    // The last row needs its pixels but no padding after them: 5 x 2 pixels at a stride of 16 need
    // 16 + 15 = 31 bytes. The product is taken in size_t, since a large picture would overflow
    // int.
    const auto needed = static_cast<std::size_t>(view.stride) * (view.height - 1) +
                        static_cast<std::size_t>(rgb24_stride(view.width));
    return view.bits.size() >= needed;
}

namespace {

[[noreturn]] void refuse_view(std::string_view routine, int width, int height,
                              std::ptrdiff_t stride, std::size_t bytes) {
    raise_error(vb_err::Invalid_procedure_call,
                std::string(routine) + ": the picture's size, line length and memory disagree (" +
                    std::to_string(width) + " x " + std::to_string(height) + ", " +
                    std::to_string(stride) + " bytes a line, " + std::to_string(bytes) + " bytes)");
}

}  // namespace

void require_valid(const Const_Picture_View& view, std::string_view routine) {
    if (!is_valid(view))
        refuse_view(routine, view.width, view.height, view.stride, view.bits.size());
}

bool is_valid(const Picture_View_32& view) {
    if (view.width < 0 || view.height < 0) return false;
    if (view.width == 0 || view.height == 0) return true;
    const auto row_bytes = std::ptrdiff_t{view.width} * 4;
    // Picture_View_32::row hands rows out as uint32_t, so the start and the stride must both be
    // multiples of four, or some row would begin misaligned.
    if (view.bits.data() == nullptr || view.stride < row_bytes || view.stride % 4 != 0 ||
        reinterpret_cast<std::uintptr_t>(view.bits.data()) % 4 != 0) {
        return false;
    }
    const auto needed = static_cast<std::size_t>(view.stride) * (view.height - 1) +
                        static_cast<std::size_t>(row_bytes);
    return view.bits.size() >= needed;
}

void require_valid(const Picture_View_32& view, std::string_view routine) {
    if (!is_valid(view))
        refuse_view(routine, view.width, view.height, view.stride, view.bits.size());
}

namespace {

void require_rgb888(const QImage& image) {
    // A null image passes because the callers give an empty view for it.
    if (image.isNull() || image.format() == QImage::Format_RGB888) return;
    raise_error(vb_err::Invalid_procedure_call,
                "The picture is not a 24-bit RGB picture (format " +
                    std::to_string(static_cast<int>(image.format())) + ")");
}

}  // namespace

Picture_View picture_view(QImage& image) {
    require_rgb888(image);
    if (image.isNull()) return {};
    uint8_t* bits = image.bits();  // detaches a shared image
    return {std::span<uint8_t>(bits, static_cast<std::size_t>(image.sizeInBytes())), image.width(),
            image.height(), image.bytesPerLine()};
}

Const_Picture_View picture_view(const QImage& image) {
    require_rgb888(image);
    if (image.isNull()) return {};
    // constBits() does not detach, so the view reads the buffer that copies of the image may
    // share.
    return {
        std::span<const uint8_t>(image.constBits(), static_cast<std::size_t>(image.sizeInBytes())),
        image.width(), image.height(), image.bytesPerLine()};
}

Picture_View_32 picture_view_32(QImage& image) {
    // Tested before the format, since a null image has no valid format and would be refused below.
    if (image.isNull()) return {};
    if (image.format() != QImage::Format_RGB32) {
        raise_error(vb_err::Invalid_procedure_call,
                    "The picture is not a 32-bit RGB picture (format " +
                        std::to_string(static_cast<int>(image.format())) + ")");
    }
    uint8_t* bits = image.bits();  // detaches a shared image
    return {std::span<uint8_t>(bits, static_cast<std::size_t>(image.sizeInBytes())), image.width(),
            image.height(), image.bytesPerLine()};
}

}  // namespace platform
