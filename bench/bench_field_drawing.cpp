// One field step of the viewer: read the frame, decode it when its number changed, build
// the line-doubled field and (optionally) turn it, painted 1:1 onto a picture box. Two
// steps make one frame, so the mean step costs about half a decode plus the field work.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "bench_frames.h"
#include "core/Image_Device_Context.h"
#include "recording/cls_AVI_handler.h"

namespace {

// The bench frames as a raw DV file in the temporary folder.
std::string bench_file() {
    static const std::string path = bench::bench_dv_file("kestrova_bench_fields.dv");
    return path;
}

void BM_Field_step(benchmark::State& state) {
    const bool rotate = state.range(0) != 0;
    cls_AVI_handler rec;
    if (!rec.Open_File(bench_file())) {
        state.SkipWithError("the bench recording did not open");
        return;
    }
    QImage picture =
        rotate ? QImage(576, 720, QImage::Format_RGB888) : QImage(720, 576, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    const int32_t fields = 2 * rec.num_frames();
    int32_t field = 0;
    for (auto _ : state) {
        field = field % fields + 1;
        rec.Draw_field_3(field, &box, false, 1, rotate);
        benchmark::DoNotOptimize(picture.constBits());
    }
    rec.Close_File();
}
BENCHMARK(BM_Field_step)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
