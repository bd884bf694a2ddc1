// Whole-frame drawing of a DV recording made by FFmpeg: frame 0 taken as 1, a frame into
// a bitmap at the recording's size, mirrored and turned frames, the overlay blends, the
// frames read in ahead, panning, and the overlay members outside the play loop.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <utility>

#include "platform/image_routines.h"

#include "draw_test_support.h"

namespace {

using namespace draw_test;

TEST_F(Draw_Test, FrameZeroDrawsFrameOneAndWritesItBack) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    int32_t frame = 0;
    rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(picture, ffmpeg_frame(1));
    frame = 4;
    rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
    EXPECT_EQ(picture, ffmpeg_frame(4));
    EXPECT_FLOAT_EQ(rec.Player_Effective_Time(), 3 * 40.0F);
}

TEST_F(Draw_Test, FrameIntoATargetContextTakesTheRecordingsSizeAndLeavesTheBox) {
    open(dv::pal_test_pattern());
    QImage picture(360, 288, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QImage before = picture;
    Image_Device_Context box(picture);
    QImage bitmap(W, H, QImage::Format_RGB888);
    Image_Device_Context target(bitmap);
    int32_t frame = 2;
    rec.Draw_Frame(frame, &box, false, 1, &target, false);
    EXPECT_EQ(bitmap, ffmpeg_frame(2));
    EXPECT_EQ(picture, before);
}

TEST_F(Draw_Test, MirroredAndRotatedFrames) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    int32_t frame = 3;
    rec.Draw_Frame(frame, &box, true, 1, nullptr, false);
    EXPECT_EQ(picture, ffmpeg_frame(3).mirrored(true, false));

    QImage upright(H, W, QImage::Format_RGB888);
    Image_Device_Context upright_box(upright);
    rec.Draw_Frame(frame, &upright_box, false, 1, nullptr, true);
    EXPECT_EQ(upright, turned(ffmpeg_frame(3)));
}

TEST_F(Draw_Test, LightenOverlayAccumulatesTheFramesSinceFrameOne) {
    open(dv::pal_test_pattern());
    rec.Overlay(2);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    for (int32_t frame : {1, 2, 3}) rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
    const QImage f1 = ffmpeg_frame(1), f2 = ffmpeg_frame(2), f3 = ffmpeg_frame(3);
    QImage expected(W, H, QImage::Format_RGB888);
    for (int y = 0; y < H; ++y) {
        for (std::size_t i = 0; i < Row; ++i) {
            expected.scanLine(y)[i] =
                std::max({f1.constScanLine(y)[i], f2.constScanLine(y)[i], f3.constScanLine(y)[i]});
        }
    }
    EXPECT_EQ(picture, expected);
}

// The blend of frames with frame 1 by a factor, as the overlay target holds it after
// frame 1 and then `later` were drawn.
QImage blended_with_frame_one(std::initializer_list<int> later, int factor) {
    const QImage first = ffmpeg_frame(1);
    QImage target = first;
    for (const int frame : later) {
        const QImage source = ffmpeg_frame(frame);
        platform::image_routines::ABlend(platform::picture_view(source),
                                         platform::picture_view(target),
                                         platform::picture_view(first), factor);
    }
    return target;
}

TEST_F(Draw_Test, BlendOverlayAddsTheFramesSinceFrameOneByTheFactor) {
    open(dv::pal_test_pattern());
    rec.Overlay(4);
    rec.Blend_faktor(60);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    for (int32_t frame : {1, 2, 3}) rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
    EXPECT_EQ(picture, blended_with_frame_one({2, 3}, 60));
    EXPECT_NE(picture, ffmpeg_frame(1));

    // Frame 1 starts the overlay again.
    for (int32_t frame : {1, 4}) rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
    EXPECT_EQ(picture, blended_with_frame_one({4}, 60));
}

TEST_F(Draw_Test, FramesReadInAheadAreDrawnWithoutDecodingUntilClosing) {
    open(dv::pal_test_pattern());
    rec.Read_In_Bitmaps();
    EXPECT_TRUE(rec.Bitmaps_Read_In());
    EXPECT_EQ(decodes(), rec.num_frames());

    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    for (int32_t frame : {7, 2}) {
        rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
        EXPECT_EQ(picture, ffmpeg_frame(frame));
    }
    EXPECT_EQ(decodes(), rec.num_frames());

    // A frame with no bitmap is reported, not drawn.
    int32_t beyond = rec.num_frames() + 1;
    rec.Draw_Frame(beyond, &box, false, 1, nullptr, false);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Draw_frame of Class Module cls_AVI_handler"});

    rec.Close_File();
    EXPECT_FALSE(rec.Bitmaps_Read_In());
}

TEST_F(Draw_Test, PannedFrameShowsABoxSizedPartAtItsOwnScale) {
    open(dv::pal_test_pattern());
    QImage picture(100, 80, QImage::Format_RGB888);
    picture.fill(Qt::green);
    Image_Device_Context box(picture);
    rec.Draw_Panned_frame(5, &box, 40, 30);
    EXPECT_EQ(picture, ffmpeg_frame(5).copy(40, 30, 100, 80));

    // Near the edge only the part on the frame is painted; the rest keeps its picture.
    picture.fill(Qt::green);
    rec.Draw_Panned_frame(5, &box, W - 60, H - 50);
    EXPECT_EQ(picture.copy(0, 0, 60, 50), ffmpeg_frame(5).copy(W - 60, H - 50, 60, 50));
    EXPECT_EQ(picture.pixelColor(60, 0), QColor(Qt::green));
    EXPECT_EQ(picture.pixelColor(0, 50), QColor(Qt::green));
}

TEST_F(Draw_Test, RefreshFrameRepaintsTheCurrentFrameOrTheOverlay) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QImage before = picture;
    Image_Device_Context box(picture);
    rec.Refresh_frame(0, &box);
    EXPECT_EQ(picture, before) << "no frame read yet";

    int32_t frame = 6;
    QImage other(W, H, QImage::Format_RGB888);
    Image_Device_Context other_box(other);
    rec.Draw_Frame(frame, &other_box, false, 1, nullptr, false);
    rec.Refresh_frame(0, &box);
    EXPECT_EQ(picture, ffmpeg_frame(6));

    // With an overlay the overlay target is what is shown.
    rec.Overlay(2);
    rec.Store_frame(3, "target");
    rec.Refresh_frame(0, &box);
    EXPECT_EQ(picture, ffmpeg_frame(3));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Draw_Test, StoredFramesGoToTheNamedOverlayPicture) {
    open(dv::pal_test_pattern());
    rec.Overlay(2);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Restore_target(4);
    rec.Refresh_frame(0, &box);
    EXPECT_EQ(picture, ffmpeg_frame(4));

    rec.Store_frame(8, "elsewhere");  // read, drawn nowhere
    rec.Store_frame(2, "source");
    rec.Refresh_frame(0, &box);
    EXPECT_EQ(picture, ffmpeg_frame(4)) << "the target is unchanged";
    EXPECT_EQ(rec.Frame_in_store(), 2);

    // Starting the overlay again takes the current frame as the target.
    rec.Reset_Overlay(&box);
    EXPECT_EQ(picture, ffmpeg_frame(2));
}

TEST_F(Draw_Test, BlendOfTheCurrentFrameWithTheStoredFirstFrame) {
    open(dv::pal_test_pattern());  // raw DV: whole frames, not fields
    rec.Overlay(4);
    rec.Blend_faktor(100);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Restore_target(2);
    rec.Store_OL_Source();  // frame 2 is the first frame of the blend
    rec.A_Blend(&box);      // the same frame: nothing moved
    EXPECT_EQ(picture, ffmpeg_frame(2));

    // All of what moved since frame 2 is added: frame 6 itself.
    rec.Store_frame(6, "elsewhere");
    rec.A_Blend(&box);
    EXPECT_EQ(picture, ffmpeg_frame(6));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Draw_Test, BlendOfTheCurrentFieldWithTheStoredFirstField) {
    const std::string file = path("heat.ve2");
    test_support::write_file(
        file,
        container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(4); }), pattern_frames(4)));
    open(file, "copy.ve2");
    rec.Overlay(4);
    rec.Blend_faktor(100);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Draw_field_3(1, &box, false, 1, false);
    rec.Store_OL_Source();  // field 1 is the first frame of the blend
    rec.Restore_target(3);
    rec.A_Blend(&box);  // the field drawn last is still field 1: nothing moved
    EXPECT_EQ(picture, ffmpeg_frame(3));

    rec.Draw_field_3(3, &box, false, 1, false);
    rec.A_Blend(&box);
    QImage expected = ffmpeg_frame(3);
    const QImage first = ffmpeg_field(1, 1), moved = ffmpeg_field(2, 1);
    platform::image_routines::ABlend(platform::picture_view(moved),
                                     platform::picture_view(expected),
                                     platform::picture_view(first), 100);
    EXPECT_EQ(picture, expected);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
