// The benchmark members of the recording object: decoding a sample DV frame, line doubling
// a field and turning it a quarter turn on the object's own pictures, and timing frame
// reads from the open file. They trap nothing: every failure goes to the caller.
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/Program_Resources.h"
#include "platform/clock.h"
#include "platform/image_routines.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"
#include "recording/cls_AVI_handler_draw_common.h"

namespace {

constexpr int Bench_Width = 720;
constexpr int Bench_Height = 576;
constexpr int32_t Bench_Frame_Bytes = 144'000;
constexpr int32_t Sample_Frame_Resource = 102;
constexpr int Frame_Reads = 20;
constexpr int64_t Frame_Read_Position = 2'880'000;  // from 1

// The decode source and line-doubled target of stream 1, and the rotation target.
void Size_Bench_Pictures(Drawing_State& d) {
    cls_AVI_handler_draw::Size_Picture(d.m_Deint_Source[0], Bench_Width, Bench_Height);
    cls_AVI_handler_draw::Size_Picture(d.m_Deint_Target[0], Bench_Width, Bench_Height);
    cls_AVI_handler_draw::Size_Picture(d.m_Rotate_Target, Bench_Height, Bench_Width);
}

std::span<const uint8_t> Load_Sample_Frame() {
    return Program_Resources::Load_Resource_Data(Sample_Frame_Resource, "DV");
}

// A mean in milliseconds: plain decimal text with "." as separator.
std::string Mean_Text(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

void cls_AVI_handler::Bench_Prepare() {
    Build_Owed();
    Size_Bench_Pictures(st_.drawing);
    st_.bench.sample = Load_Sample_Frame();
}

void cls_AVI_handler::Benchmark_Decomp_Once() {
    Bench_State& bench = st_.bench;
    Drawing_State& d = st_.drawing;
    if (!bench.prepared) {
        bench.bmi = Bitmap_Info{};
        bench.bmi.biCompression =
            cls_AVI_handler_common::FourCC_of(Module_vek_Globals::g_DV_FourCC);
        bench.bmi.Describe_Frame(Bench_Width, Bench_Height, Bench_Frame_Bytes);
        bench.sample = Load_Sample_Frame();
        Build_Owed();
        Size_Bench_Pictures(d);
        bench.prepared = true;
    }
    // The source picture no longer holds a frame of the recording.
    Force_Reread_Frame();
    bench.last_decode =
        d.Decoder().decode(bench.sample, platform::picture_view(d.m_Deint_Source[0]));
}

void cls_AVI_handler::Benchmark_Deint_Once() {
    Drawing_State& d = st_.drawing;
    d.m_Target_Owed[0] = 0;
    // The field's rows of the drawn frame, when only the other field was converted.
    Ensure_Field_Rows(0, st_.times.m_Field_To_Show);
    platform::image_routines::deinterlaceFrame2(
        platform::picture_view(std::as_const(d.m_Deint_Source[0])),
        platform::picture_view(d.m_Deint_Target[0]), st_.times.m_Field_To_Show);
    // The target no longer holds the field drawn last.
    d.m_Drawn_Field = 0;
}

void cls_AVI_handler::Benchmark_Rotate_Once() {
    Drawing_State& d = st_.drawing;
    Owed_Field_Target(0);
    d.m_Rotate_Owed = 0;
    platform::image_routines::Rotate90(platform::picture_view(std::as_const(d.m_Deint_Target[0])),
                                       platform::picture_view(d.m_Rotate_Target), false);
}

void cls_AVI_handler::benchmark_getfile() {
    std::vector<uint8_t> frame(static_cast<std::size_t>(Bench_Frame_Bytes));
    const int32_t start = Non_dependant::Get_Mill_Tick();
    for (int i = 0; i < Frame_Reads; ++i) st_.rec.file.read_at(Frame_Read_Position, frame);
    const int32_t elapsed = platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(), start);
    platform::prompts::message_box("Get time = " +
                                   Mean_Text(static_cast<double>(elapsed) / Frame_Reads));
}
