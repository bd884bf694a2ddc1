#pragma once
// What the benchmark members of the recording object keep between calls: the sample
// frame, the bitmap header its decode is described by, and the result of the last decode.
#include <cstdint>
#include <span>

#include "core/Bitmap_Info.h"
#include "platform/dv_codec.h"

struct Bench_State {
    std::span<const uint8_t> sample;  // a program resource: lives for the whole run
    bool prepared = false;            // the decode benchmark has its sample and pictures
    Bitmap_Info bmi{};
    platform::dv_codec::Decode_Status last_decode{};
};
