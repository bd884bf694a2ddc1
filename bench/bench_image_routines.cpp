// The image routines on whole PAL pictures, one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_frames.h"
#include "platform/image_routines.h"

namespace {
namespace ir = platform::image_routines;
using platform::picture_view;

// Turns a 720x576 picture into a 576x720 one, so the target's sides are swapped. The argument
// selects the plain (0) or the mirrored (1) turn, each reported as its own row.
void BM_Rotate90(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target(576, 720, QImage::Format_RGB888);
    const auto from = picture_view(source);
    const auto to = picture_view(target);
    for (auto _ : state) {
        ir::Rotate90(from, to, state.range(0) != 0);
        // Makes the compiler treat the written pixels as observed, so the stores cannot be dropped
        // although nothing reads the target.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Rotate90)->Arg(0)->Arg(1)->ArgName("mirror")->Unit(benchmark::kMicrosecond);

// The field line-doubled and turned in one pass, as the viewer draws a turned field.
void BM_Field_Rotate90(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target(576, 720, QImage::Format_RGB888);
    const auto from = picture_view(source);
    const auto to = picture_view(target);
    for (auto _ : state) {
        // Reads the full 576-line picture and takes only its first field; doubling those lines
        // fills the target's width of 576 again.
        ir::Field_Rotate90(from, to, ir::First_field);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Field_Rotate90)->Unit(benchmark::kMicrosecond);

// The same into the picture box's 32-bit layer.
void BM_Field_Rotate90_32(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    // Same turned size as the 24-bit case but four bytes per pixel, hence the separate 32-bit view
    // below. The source stays 24-bit, so this pass includes the pixel conversion.
    QImage target(576, 720, QImage::Format_RGB32);
    const auto from = picture_view(source);
    const auto to = platform::picture_view_32(target);
    for (auto _ : state) {
        ir::Field_Rotate90(from, to, ir::First_field);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Field_Rotate90_32)->Unit(benchmark::kMicrosecond);

// A field's own 32-bit lines turned and doubled into a cache-aligned 32-bit layer, as the
// viewer's turned picture box gets them.
void BM_Lines_Rotate90_Doubled(benchmark::State& state) {
    // One field alone, 288 lines. Turned, the lines become 288 columns, and doubling each gives
    // the 576 columns of the target; the 720 pixels along a line become its 720 rows.
    QImage lines(720, 288, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the lines get a defined value before they are read.
    lines.fill(0xFF336699u);
    // The 16 spare pixels are 64 bytes, room for moving the start up by as much as 63 bytes to
    // reach a cache line boundary.
    std::vector<uint32_t> memory(576 * 720 + 16);
    // Rounds the address up to a multiple of 64. An address 16 past a boundary gives (16 + 63) /
    // 64 * 64 = 64, a move of 48 bytes or 12 pixels; an address already on a boundary stays where
    // it is.
    auto* aligned =
        reinterpret_cast<uchar*>((reinterpret_cast<std::uintptr_t>(memory.data()) + 63) / 64 * 64);
    // This QImage only borrows the buffer, so the vector has to outlive it, as the declaration
    // order ensures. The row length of 576 * 4 = 2304 bytes is 36 * 64, so every row starts on a
    // cache line, not just the first.
    QImage target(aligned, 576, 720, 576 * 4, QImage::Format_RGB32);
    const auto from = platform::picture_view_32(lines);
    const auto to = platform::picture_view_32(target);
    for (auto _ : state) {
        ir::Lines_Rotate90_Doubled(from, to);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lines_Rotate90_Doubled)->Unit(benchmark::kMicrosecond);

// An upright field line-doubled into the picture box's 32-bit layer.
void BM_deinterlaceFrame2_32(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target(720, 576, QImage::Format_RGB32);
    const auto from = picture_view(source);
    const auto to = platform::picture_view_32(target);
    for (auto _ : state) {
        // Source and target have the same size here, as the field's lines are doubled back to full
        // height without a turn. The target's 32-bit pixels are the difference from the 24-bit
        // benchmark further down.
        ir::deinterlaceFrame2(from, to, ir::First_field);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_deinterlaceFrame2_32)->Unit(benchmark::kMicrosecond);

// A row of the picture box's layer converted to the screen's 32-bit pixels, whole picture.
void BM_RGB888_To_RGB32(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target(720, 576, QImage::Format_RGB32);
    for (auto _ : state) {
        // The routine converts a single row, so one round makes 576 calls of 720 pixels each, and
        // the time reported is for a whole picture.
        for (int y = 0; y < 576; ++y) {
            ir::RGB888_Row_To_RGB32(source.constScanLine(y),
                                    reinterpret_cast<uint32_t*>(target.scanLine(y)), 720);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RGB888_To_RGB32)->Unit(benchmark::kMicrosecond);

// Flips in place: the one view is both source and result, so each round works on what the round
// before left behind and no second picture is involved.
void BM_FlipImageRGB24(benchmark::State& state) {
    QImage picture = bench::synthetic_picture(1);
    const auto view = picture_view(picture);
    for (auto _ : state) {
        ir::FlipImageRGB24(view);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlipImageRGB24)->Unit(benchmark::kMicrosecond);

// The 24-bit counterpart of the 32-bit field doubling above, with the same source picture and
// field, so the two times can be set side by side.
void BM_deinterlaceFrame2(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target(720, 576, QImage::Format_RGB888);
    const auto from = picture_view(source);
    const auto to = picture_view(target);
    for (auto _ : state) {
        ir::deinterlaceFrame2(from, to, ir::First_field);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_deinterlaceFrame2)->Unit(benchmark::kMicrosecond);

// Blends one synthetic picture into a different one. The target is not restored between rounds, so
// later rounds start from an already blended picture.
void BM_LBlend(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    QImage target = bench::synthetic_picture(2);
    const auto from = picture_view(source);
    const auto to = picture_view(target);
    for (auto _ : state) {
        ir::LBlend(from, to, ir::LBlend_lighten);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LBlend)->Unit(benchmark::kMicrosecond);

void BM_ABlend(benchmark::State& state) {
    const QImage source = bench::synthetic_picture(1);
    const QImage first = bench::synthetic_picture(0);
    // A deep copy gives the target pixels of its own, so writing the blend cannot alter the first
    // picture, which is passed as a separate input in every round.
    QImage target = first.copy();
    const auto from = picture_view(source);
    const auto first_view = picture_view(first);
    const auto to = picture_view(target);
    for (auto _ : state) {
        ir::ABlend(from, to, first_view, 50);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ABlend)->Unit(benchmark::kMicrosecond);

}  // namespace
