#include "core/Start_Sound_Wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t Sample_Rate = 11025;
constexpr size_t Burst_Samples = 600;
constexpr double Burst_Drive = 2.5;  // drives the burst into full scale
constexpr double Tail_Fall = 100.0;  // the tail falls to 1/100 by the last sample
constexpr double Thump_Hz = 140.0;   // the body of the pop beneath the noise

using Image = std::array<uint8_t, Start_Sound_Wave_Size>;

void put_tag(Image& image, size_t at, const char (&tag)[5]) {
    std::copy_n(tag, 4, image.begin() + static_cast<std::ptrdiff_t>(at));
}

void put_u32(Image& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + static_cast<size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

void put_u16(Image& image, size_t at, uint16_t value) {
    image[at] = value & 0xFF;
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Noise and a low tone, loud and clipped at first, then falling away exponentially.
uint8_t pop_sample(size_t n, uint32_t& noise) {
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    const double tone = std::sin(2.0 * std::numbers::pi * Thump_Hz * static_cast<double>(n) /
                                 static_cast<double>(Sample_Rate));
    double level = Burst_Drive;
    if (n >= Burst_Samples) {
        const double tail = static_cast<double>(n - Burst_Samples) /
                            static_cast<double>(Start_Sound_Sample_Count - 1 - Burst_Samples);
        level = std::exp(-std::log(Tail_Fall) * tail);
    }
    const double x = std::clamp(level * (0.55 * white + 0.45 * tone), -1.0, 1.0);
    return static_cast<uint8_t>(std::clamp(std::lround(128.0 + 128.0 * x), 0L, 255L));
}

Image build() {
    Image image{};
    put_tag(image, 0, "RIFF");
    put_u32(image, 4, Start_Sound_Wave_Size - 8);
    put_tag(image, 8, "WAVE");
    put_tag(image, 12, "fmt ");
    put_u32(image, 16, 16);
    put_u16(image, 20, 1);  // PCM
    put_u16(image, 22, 1);  // mono
    put_u32(image, 24, Sample_Rate);
    put_u32(image, 28, Sample_Rate);  // bytes a second
    put_u16(image, 32, 1);            // bytes a sample frame
    put_u16(image, 34, 8);            // bits a sample
    put_tag(image, 36, "data");
    put_u32(image, 40, Start_Sound_Sample_Count);
    uint32_t noise = 0x4B455354;
    for (size_t n = 0; n < Start_Sound_Sample_Count; ++n) image[44 + n] = pop_sample(n, noise);
    return image;
}

}  // namespace

std::span<const uint8_t> Start_Sound_Wave() {
    static const Image image = build();
    return image;
}
