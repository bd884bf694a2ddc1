// Measures, noise and resampling of a cDIBSection, read straight from the pixel memory.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/cDIBSection.h"
#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/vb_error.h"

namespace {

// Blue + green + red of the first pixel of every fifth row in memory order.
std::vector<int> Brightness_Samples(const uint8_t* bits, int32_t height, int32_t stride) {
    std::vector<int> samples;
    if (!bits || height <= 0) return samples;
    for (int64_t row = 0; row <= height - 1; row += 5) {
        const uint8_t* p = bits + row * stride;
        samples.push_back(p[0] + p[1] + p[2]);
    }
    return samples;
}

double Mean(const std::vector<int>& values) {
    double sum = 0;
    for (int v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

}  // namespace

int16_t cDIBSection::Image_Brightness() const {
    const auto samples = Brightness_Samples(m_Bits.get(), Height(), BytesPerScanLine());
    if (samples.empty()) return 0;
    return vb::CInt(Mean(samples));
}

int16_t cDIBSection::Image_Contrast() const {
    const auto samples = Brightness_Samples(m_Bits.get(), Height(), BytesPerScanLine());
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
    const uint8_t* p =
        m_Bits.get() + (int64_t{Height()} - 1 - row) * BytesPerScanLine() + byte_in_row;
    return static_cast<float>(0.59 * p[1] + 0.3 * p[2] + 0.11 * p[0]);
}

void cDIBSection::RandomiseBits(bool gray) {
    if (!has_bitmap()) return;
    std::mt19937 generator(static_cast<uint32_t>(platform::clock::local_milliseconds()));
    std::uniform_real_distribution<float> random(0.0f, 1.0f);
    auto next_byte = [&] { return vb::CByte(random(generator) * 255.0f); };
    const int64_t stride = BytesPerScanLine();
    uint8_t* bits = m_Bits.get();
    if (gray) {
        for (int64_t row = 0; row < Height(); ++row) {
            for (int64_t x = 0; x < Width(); ++x) {
                uint8_t* p = bits + row * stride + 3 * x;
                p[0] = p[1] = p[2] = next_byte();
            }
        }
        return;
    }
    for (int64_t x = 0; x < Width(); ++x) {
        for (int64_t row = 0; row < Height(); ++row) {
            uint8_t* p = bits + row * stride + 3 * x;
            p[0] = 0;
            p[1] = next_byte();
            p[2] = next_byte();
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

    // Bilinear interpolation over the rows in memory order. The steps divide by the new
    // size, so the last target row and column fall short of the source's last ones. The
    // next row and column are held to the source's last ones, which covers sources one
    // pixel wide or high and the float rounding of very large enlargements.
    const float xs = static_cast<float>(Width() - 1) / static_cast<float>(new_width);
    const float ys = static_cast<float>(Height() - 1) / static_cast<float>(new_height);
    const int64_t source_stride = BytesPerScanLine();
    const int64_t target_stride = target->BytesPerScanLine();
    const uint8_t* source = m_Bits.get();
    uint8_t* bits = target->DIBSectionBitsPtr();
    for (int64_t y = 0; y < new_height; ++y) {
        const float sy = static_cast<float>(y) * ys;
        const int64_t iy = std::min<int64_t>(static_cast<int64_t>(std::floor(sy)), Height() - 1);
        const int64_t iy1 = std::min<int64_t>(iy + 1, Height() - 1);
        const float fy = sy - static_cast<float>(iy);
        const uint8_t* row0 = source + iy * source_stride;
        const uint8_t* row1 = source + iy1 * source_stride;
        for (int64_t x = 0; x < new_width; ++x) {
            const float sx = static_cast<float>(x) * xs;
            const int64_t ix = std::min<int64_t>(static_cast<int64_t>(std::floor(sx)), Width() - 1);
            const int64_t ix1 = std::min<int64_t>(ix + 1, Width() - 1);
            const float fx = sx - static_cast<float>(ix);
            uint8_t* out = bits + y * target_stride + 3 * x;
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
