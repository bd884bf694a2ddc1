#pragma once
// The start signal's sound: a short pop, built once in memory as a complete RIFF WAVE
// image of 1,940 bytes (PCM, mono, 11,025 samples a second, 8-bit unsigned samples, 1,896
// sample bytes, about 0.17 s). The pop drives full scale for its first 600 samples (some
// 55 ms) and then dies away to near silence by its last sample.
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t Start_Sound_Wave_Size = 1940;
inline constexpr size_t Start_Sound_Sample_Count = 1896;

// The image; the bytes live for the whole run.
std::span<const uint8_t> Start_Sound_Wave();
