// DV decoding on one core: a frame into a 24-bit picture, and a frame plus its
// line-doubled field as the field stepping of the viewer does it; encoding a picture.
#include <benchmark/benchmark.h>

#include "bench_frames.h"
#include "platform/dv_codec.h"
#include "platform/image_routines.h"

namespace {
namespace dv = platform::dv_codec;
namespace ir = platform::image_routines;

// An empty 24-bit picture as high as the frame's own DV system requires. The frame must be one
// that frame_system recognises, because its result is dereferenced without a test.
QImage picture_for(const std::vector<uint8_t>& frame) {
    return QImage(dv::Picture_width, dv::picture_height(*dv::frame_system(frame)),
                  QImage::Format_RGB888);
}

void BM_DV_decode(benchmark::State& state) {
    const auto& input = bench::bench_frames();
    dv::DV_Decoder decoder;
    // Sized once from the first frame and reused for all, which relies on the bench frames sharing
    // one system. Allocation stays outside the timed loop.
    QImage picture = picture_for(input.frames[0]);
    const platform::Picture_View target = platform::picture_view(picture);
    std::size_t next = 0;
    for (auto _ : state) {
        if (decoder.decode(input.frames[next], target) != dv::Decode_Status::Decoded) {
            state.SkipWithError("decode failed");
            break;
        }
        // Goes round the frames, so the decoder meets changing content: with the 25 synthetic
        // frames, index 24 is followed by 0.
        next = (next + 1) % input.frames.size();
    }
    // One item is one frame, so the reported rate reads as frames per second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(input.source);
}
BENCHMARK(BM_DV_decode)->Unit(benchmark::kMillisecond);

// Each round decodes into one picture and builds the first field from it in a second picture of
// equal size. The order matters, as the field is read from the pixels just decoded.
void BM_DV_decode_and_field(benchmark::State& state) {
    const auto& input = bench::bench_frames();
    dv::DV_Decoder decoder;
    QImage picture = picture_for(input.frames[0]);
    QImage field = picture_for(input.frames[0]);
    const platform::Picture_View source = platform::picture_view(picture);
    const platform::Picture_View target = platform::picture_view(field);
    std::size_t next = 0;
    for (auto _ : state) {
        decoder.decode(input.frames[next], source);
        ir::deinterlaceFrame2(source, target, ir::First_field);
        next = (next + 1) % input.frames.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(input.source);
}
BENCHMARK(BM_DV_decode_and_field)->Unit(benchmark::kMillisecond);

// The same picture is encoded every round by one encoder, so neither drawing the picture nor
// setting up the encoder is timed. DoNotOptimize keeps the encoded result from being discarded as
// unused.
void BM_DV_encode_PAL(benchmark::State& state) {
    const QImage picture = bench::synthetic_picture(3);
    dv::DV_Encoder encoder;
    for (auto _ : state) benchmark::DoNotOptimize(encoder.encode(picture));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DV_encode_PAL)->Unit(benchmark::kMillisecond);

}  // namespace
