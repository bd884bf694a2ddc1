// Measures, noise and resampling of a cDIBSection, read straight from the pixel memory.
// Rows are counted from the bottom of the picture throughout, so the results are those
// of a bottom-up bitmap. Pixels hold red, green, blue in that order.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/cDIBSection.h"
#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/vb_error.h"

namespace {

constexpr int Red = 0, Green = 1, Blue = 2;

double Mean(const std::vector<int>& values) {
    double sum = 0;
    for (int v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

}  // namespace

std::vector<int> cDIBSection::Brightness_Samples() const {
    std::vector<int> samples;
    if (!has_bitmap()) return samples;
    for (int64_t row = 0; row <= Height() - 1; row += 5) {
        const uint8_t* p = row_from_bottom(row);
        samples.push_back(p[Red] + p[Green] + p[Blue]);
    }
    return samples;
}

int16_t cDIBSection::Image_Brightness() const {
    const auto samples = Brightness_Samples();
    if (samples.empty()) return 0;
    return vb::CInt(Mean(samples));
}

int16_t cDIBSection::Image_Contrast() const {
    const auto samples = Brightness_Samples();
    if (samples.empty()) return 0;
    const int m = vb::CInt(Mean(samples));
    double deviation = 0;
    for (int v : samples) deviation += std::abs(m - v);
    return vb::CInt(deviation / static_cast<double>(samples.size()));
}

float cDIBSection::Pixel_Luminance(int32_t x, int32_t y) const {
    const int16_t column = vb::To_Int16(x);
    const int16_t row = vb::To_Int16(y);
    const int16_t byte_in_row = vb::To_Int16(3 * int32_t{column});
    if (!has_bitmap() || column < 0 || row < 0 || column >= Width() || row >= Height()) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    const uint8_t* p = m_Image.constScanLine(row) + byte_in_row;
    return static_cast<float>(0.59 * p[Green] + 0.3 * p[Red] + 0.11 * p[Blue]);
}

void cDIBSection::RandomiseBits(bool gray) {
    m_Changes = Next_Change_Stamp();
    if (!has_bitmap()) return;
    std::mt19937 generator(static_cast<uint32_t>(platform::clock::local_milliseconds()));
    std::uniform_real_distribution<float> random(0.0f, 1.0f);
    auto next_byte = [&] { return vb::CByte(random(generator) * 255.0f); };
    if (gray) {
        for (int64_t row = 0; row < Height(); ++row) {
            uint8_t* p = row_from_bottom(row);
            for (int64_t x = 0; x < Width(); ++x, p += 3) p[Red] = p[Green] = p[Blue] = next_byte();
        }
        return;
    }
    for (int64_t x = 0; x < Width(); ++x) {
        for (int64_t row = 0; row < Height(); ++row) {
            uint8_t* p = row_from_bottom(row) + 3 * x;
            p[Blue] = 0;
            p[Green] = next_byte();
            p[Red] = next_byte();
        }
    }
}

std::unique_ptr<cDIBSection> cDIBSection::Resample(int32_t new_height, int32_t new_width) const {
    if (!has_bitmap()) return nullptr;
    auto target = std::make_unique<cDIBSection>();
    if (!target->Create(new_width, new_height)) return nullptr;
    if (new_width == Width() && new_height == Height()) {
        target->LoadPictureBlt(&m_DC, 0, 0, -1, -1, gdi::SRCCOPY);
        return target;
    }

    // Bilinear interpolation, rows counted from the bottom in source and target alike. The
    // steps divide by the new size, so the last target row and column fall short of the
    // source's last ones. The next row and column are held to the source's last ones,
    // which covers sources one pixel wide or high and the float rounding of very large
    // enlargements.
    const float xs = static_cast<float>(Width() - 1) / static_cast<float>(new_width);
    const float ys = static_cast<float>(Height() - 1) / static_cast<float>(new_height);
    for (int64_t y = 0; y < new_height; ++y) {
        const float sy = static_cast<float>(y) * ys;
        const int64_t iy = std::min<int64_t>(static_cast<int64_t>(std::floor(sy)), Height() - 1);
        const int64_t iy1 = std::min<int64_t>(iy + 1, Height() - 1);
        const float fy = sy - static_cast<float>(iy);
        const uint8_t* row0 = row_from_bottom(iy);
        const uint8_t* row1 = row_from_bottom(iy1);
        uint8_t* out = target->row_from_bottom(y);
        for (int64_t x = 0; x < new_width; ++x, out += 3) {
            const float sx = static_cast<float>(x) * xs;
            const int64_t ix = std::min<int64_t>(static_cast<int64_t>(std::floor(sx)), Width() - 1);
            const int64_t ix1 = std::min<int64_t>(ix + 1, Width() - 1);
            const float fx = sx - static_cast<float>(ix);
            for (int channel = 0; channel < 3; ++channel) {
                const float a = (1.0f - fy) * row0[3 * ix + channel] + fy * row1[3 * ix + channel];
                const float b =
                    (1.0f - fy) * row0[3 * ix1 + channel] + fy * row1[3 * ix1 + channel];
                const double value =
                    (1.0f - fx) * vb::Round_Half_Even(a) + fx * vb::Round_Half_Even(b);
                out[channel] =
                    static_cast<uint8_t>(std::clamp(vb::Round_Half_Even(value), 0.0, 255.0));
            }
        }
    }
    return target;
}
