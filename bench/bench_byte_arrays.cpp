// Finding the capture record's tag in a PAL DV frame, as the capture object does for
// every frame (25 a second): tag present at byte 12,000, and tag absent (whole frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Non_dependant_byte_arrays.h"

namespace {

std::vector<uint8_t> pal_frame(bool with_tag) {
    std::vector<uint8_t> frame(144'000);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 131 % 251);
    if (with_tag) {
        const char tag[] = "ZKCD";
        std::copy(tag, tag + 4, frame.begin() + 12'000);
    }
    return frame;
}

void BM_Find_tag_in_frame(benchmark::State& state) {
    const auto frame = pal_frame(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Non_dependant::Find_Text_in_Byte_Array("ZKCD", frame));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            (state.range(0) ? 12'004 : 144'000));
}

}  // namespace

BENCHMARK(BM_Find_tag_in_frame)->Arg(1)->Arg(0);
