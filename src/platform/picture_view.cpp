#include "platform/picture_view.h"

#include <QImage>
#include <string>

#include "platform/vb_error.h"

namespace platform {

bool is_valid(const Const_Picture_View& view) {
    if (view.width < 0 || view.height < 0) return false;
    if (view.width == 0 || view.height == 0) return true;
    if (view.bits.data() == nullptr || view.stride < rgb24_stride(view.width)) return false;
    const auto needed = static_cast<std::size_t>(view.stride) * (view.height - 1) +
                        static_cast<std::size_t>(rgb24_stride(view.width));
    return view.bits.size() >= needed;
}

void require_valid(const Const_Picture_View& view, std::string_view routine) {
    if (is_valid(view)) return;
    raise_error(vb_err::Invalid_procedure_call,
                std::string(routine) + ": the picture's size, line length and memory disagree (" +
                    std::to_string(view.width) + " x " + std::to_string(view.height) + ", " +
                    std::to_string(view.stride) + " bytes a line, " +
                    std::to_string(view.bits.size()) + " bytes)");
}

namespace {

void require_rgb888(const QImage& image) {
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
    return {
        std::span<const uint8_t>(image.constBits(), static_cast<std::size_t>(image.sizeInBytes())),
        image.width(), image.height(), image.bytesPerLine()};
}

}  // namespace platform
