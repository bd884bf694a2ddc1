// The benchmark members of the recording object: the missing sample frame, line doubling
// and rotation on the object's own pictures, and the timed frame reads (structure only:
// the clock is the fake one, so no time is measured here).
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "draw_test_support.h"
#include "header/Cls_XML_header.h"
#include "platform/clock.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace draw_test;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

int32_t bench_error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Bench_Members_Test : public Draw_Test {};

// The program holds no sample frame: preparing sizes the pictures and then fails, and the
// decode benchmark fails at every call.
TEST_F(Bench_Members_Test, TheSampleFrameIsMissing) {
    cls_AVI_handler idle;
    EXPECT_EQ(bench_error_of([&] { idle.Bench_Prepare(); }), 326);
    EXPECT_EQ(idle.DIB_sizes(), "720,576 720,576");
    EXPECT_EQ(bench_error_of([&] { idle.Benchmark_Decomp_Once(); }), 326);
    EXPECT_EQ(bench_error_of([&] { idle.Benchmark_Decomp_Once(); }), 326);
    // The pictures are there: line doubling needs a field to show, rotation nothing more.
    EXPECT_EQ(bench_error_of([&] { idle.Benchmark_Deint_Once(); }), 5);
    EXPECT_EQ(bench_error_of([&] { idle.Benchmark_Rotate_Once(); }), 0);

    // Without pictures there is nothing to work on, and nothing fails.
    cls_AVI_handler bare;
    EXPECT_EQ(bench_error_of([&] { bare.Benchmark_Rotate_Once(); }), 0);
    bare.Set_Field_To_Show(1);
    EXPECT_EQ(bench_error_of([&] { bare.Benchmark_Deint_Once(); }), 0);
    EXPECT_EQ(bare.DIB_sizes(), "0,0 0,0");
}

// On the pictures of a drawn frame: the other field line-doubled, then turned.
TEST_F(Bench_Members_Test, LineDoublingAndRotationWorkOnTheDrawnFrame) {
    // An own container: its pictures are repainted as they are.
    write_file(
        path("pattern.ve2"),
        container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(10); }), pattern_frames()));
    open(path("pattern.ve2"), "clip.ve2");
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    ASSERT_EQ(picture, ffmpeg_field(3, 1));

    rec.Set_Field_To_Show(6);
    rec.Benchmark_Deint_Once();
    rec.Refresh_field(&box, false);
    EXPECT_EQ(picture, ffmpeg_field(3, 2));

    EXPECT_EQ(bench_error_of([&] { rec.Bench_Prepare(); }), 326);
    rec.Benchmark_Rotate_Once();
    QImage turned_picture(H, W, QImage::Format_RGB888);
    Image_Device_Context turned_box(turned_picture);
    rec.Refresh_field(&turned_box, true);
    EXPECT_EQ(turned_picture, turned(ffmpeg_field(3, 2)));

    // The benchmark changed the picture of field 5: drawing it again decodes it again.
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Bench_Members_Test, FrameReadsAreTimedFromTheTwentyFirstFrame) {
    // 21 PAL frames: the reads at 2,880,000 take the last one.
    std::string bytes;
    const std::vector<Frame>& frames = pattern_frames();
    for (std::size_t i = 0; i < 21; ++i) {
        const Frame& f = frames[i % frames.size()];
        bytes.append(reinterpret_cast<const char*>(f.data()), f.size());
    }
    write_file(path("long.dv"), bytes);
    write_file(path("short.dv"), bytes.substr(0, 20 * 144'000));

    platform::clock::use_fake(5'000, {2024, 5, 1, 10, 0, 0, 0});
    cls_AVI_handler rec_long;
    ASSERT_TRUE(rec_long.Open_File(path("long.dv")));
    prompts->answer_message(Answer::OK);
    rec_long.benchmark_getfile();
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_EQ(prompts->messages_shown()[0], "Get time = 0");

    cls_AVI_handler rec_short;
    ASSERT_TRUE(rec_short.Open_File(path("short.dv")));
    EXPECT_EQ(bench_error_of([&] { rec_short.benchmark_getfile(); }), 62);
    rec_short.Close_File();
    EXPECT_EQ(bench_error_of([&] { rec_short.benchmark_getfile(); }), 52);
    EXPECT_EQ(prompts->messages_shown().size(), 1u);
    platform::clock::use_real();
}

TEST_F(Bench_Members_Test, MembersThatMeasureNothing) {
    cls_AVI_handler idle;
    idle.benchmark_deint();
    idle.Benchmark_Rotate(2);
    idle.Benchmark_Decomp();
    idle.benchmark_mirror();
    idle.Benchmark_Draw_to_Picture();
    idle.Benchmark_Draw_to_Picture_Once();
    idle.Benchmark_Draw_to_DC();
    for (const int32_t result :
         {idle.Bench_rotate(), idle.Bench_rotate_asm(), idle.Bench_deint(), idle.Bench_decomp(),
          idle.Bench_mirror(), idle.Bench_draw_to_picture(), idle.Bench_draw_to_DC()}) {
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
