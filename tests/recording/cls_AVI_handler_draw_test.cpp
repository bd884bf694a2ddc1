// Field drawing of a DV recording made by FFmpeg: one decode per frame for both its
// fields, repaints without decoding, fresh decodes after another opening, the pictures'
// sizes following PAL and NTSC, and the drawn pixels against FFmpeg's own decode.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/Image_Device_Context.h"
#include "platform/dv_codec.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace dv = test_support::dv_fixtures;
namespace codec = platform::dv_codec;
using namespace recording_test;

constexpr int W = 720;
constexpr int H = 576;
constexpr std::size_t Row = W * 3;

class Draw_Test : public Recording_Test {
  protected:
    // Opens a copy of a DV file with a decoder that counts its calls.
    void open(const fs::path& file, const std::string& name = "clip.dv") {
        fs::copy_file(file, path(name), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(rec.Open_File(path(name)));
        rec.Frame_decoder([this](std::span<const uint8_t> frame, const platform::Picture_View& to) {
            ++decodes;
            return decoder.decode(frame, to);
        });
    }

    // Rows of FFmpeg's decode of frame k (from 1) of the PAL test pattern, the field's
    // lines doubled: field 1 (first in time) is the odd rows.
    static QImage ffmpeg_field(int frame, int field) {
        static const std::string all = dv::ffmpeg_rgb24(dv::pal_test_pattern());
        const char* base = all.data() + static_cast<std::size_t>(frame - 1) * Row * H;
        QImage out(W, H, QImage::Format_RGB888);
        for (int y = 0; y < H; ++y) {
            const int from = (y & ~1) + (field == 1 ? 1 : 0);
            std::memcpy(out.scanLine(y), base + static_cast<std::size_t>(from) * Row, Row);
        }
        return out;
    }

    // Turned a quarter turn clockwise: the top row becomes the right column.
    static QImage turned(const QImage& in) {
        QImage out(in.height(), in.width(), QImage::Format_RGB888);
        for (int y = 0; y < in.height(); ++y) {
            for (int x = 0; x < in.width(); ++x) {
                std::memcpy(out.scanLine(x) + (in.height() - 1 - y) * 3,
                            in.constScanLine(y) + x * 3, 3);
            }
        }
        return out;
    }

    codec::DV_Decoder decoder;
    cls_AVI_handler rec;
    int decodes = 0;
};

TEST_F(Draw_Test, BothFieldsOfAFrameCostOneDecodeAndRepaintsCostNone) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    rec.Draw_field_3(6, &box, false, 1, false);
    EXPECT_EQ(decodes, 1) << "the second field of frame 3 decodes nothing new";
    EXPECT_EQ(picture, ffmpeg_field(3, 2));

    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    picture.fill(Qt::black);
    rec.Draw_field_3(5, &box, false, 1, false);  // the same field: a repaint
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    rec.Draw_field_3(7, &box, false, 1, false);
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(picture, ffmpeg_field(4, 1));
    EXPECT_EQ(rec.eff_frameno(), 4);
    EXPECT_FLOAT_EQ(rec.Player_Effective_Time(), 6 * 20.0F);
}

TEST_F(Draw_Test, RotatedFieldFillsTheBoxTurned) {
    open(dv::pal_test_pattern());
    QImage picture(H, W, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    for (const int field : {2, 1}) {
        rec.Draw_field_3(field, &box, false, 1, true);
        EXPECT_EQ(picture, turned(ffmpeg_field(1, field == 1 ? 1 : 2))) << field;
    }
    EXPECT_EQ(decodes, 1);

    // A repaint of the rotated field without reading.
    picture.fill(Qt::black);
    rec.Refresh_field(&box, true);
    EXPECT_EQ(picture, turned(ffmpeg_field(1, 1)));
    EXPECT_EQ(decodes, 1);
}

TEST_F(Draw_Test, RotatedTwoStreamFieldsShareTheBoxSideBySide) {
    open(dv::pal_test_pattern());
    rec.Force_num_Streams(2);  // a raw DV file reads the same frame for either stream
    QImage picture(2 * H, W, QImage::Format_RGB888);
    picture.fill(Qt::green);
    Image_Device_Context box(picture);
    const QImage field = turned(ffmpeg_field(1, 1));

    rec.Draw_field_3(1, &box, false, 1, true);
    EXPECT_EQ(picture.copy(0, 0, H, W), field);
    EXPECT_EQ(picture.pixelColor(H, 0), QColor(Qt::green)) << "the right half is stream 2's";
    rec.Draw_field_3(1, &box, false, 2, true);
    EXPECT_EQ(picture.copy(H, 0, H, W), field);
    EXPECT_EQ(decodes, 2) << "each stream keeps its own decode";

    // A single stream shown: stream 2 fills the box from the left.
    rec.Show_Single_Stream(-1);
    QImage single(H, W, QImage::Format_RGB888);
    Image_Device_Context single_box(single);
    rec.Draw_field_3(1, &single_box, false, 2, true);
    EXPECT_EQ(single, field);
}

TEST_F(Draw_Test, AnotherOpeningDecodesAgainEvenForTheSameFrame) {
    open(dv::pal_test_pattern(), "first.dv");
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    rec.Draw_field_3(1, &box, false, 1, false);
    open(dv::pal_test_pattern(), "second.dv");
    decodes = 0;
    rec.Draw_field_3(1, &box, false, 1, false);
    EXPECT_EQ(decodes, 1);
    rec.Draw_field_3(1, &box, false, 1, false);
    EXPECT_EQ(decodes, 1);
}

TEST_F(Draw_Test, PicturesFollowTheLineCountOfTheRecording) {
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    open(dv::ntsc_test_pattern(), "ntsc.dv");
    rec.Draw_field_3(3, &box, false, 1, false);
    EXPECT_EQ(rec.DIB_sizes(), "720,480 720,480");
    open(dv::pal_test_pattern(), "pal.dv");
    rec.Draw_field_3(3, &box, false, 1, false);
    EXPECT_EQ(rec.DIB_sizes(), "720,576 720,576");
    EXPECT_EQ(picture, ffmpeg_field(2, 1));
}

TEST_F(Draw_Test, FieldZeroAndAClosedRecordingDrawNothing) {
    QImage picture(W, H, QImage::Format_RGB888);
    picture.fill(Qt::green);
    const QImage before = picture;
    Image_Device_Context box(picture);
    rec.Draw_field_3(3, &box, false, 1, false);
    open(dv::pal_test_pattern());
    rec.Draw_field_3(0, &box, false, 1, false);
    EXPECT_EQ(picture, before);
    EXPECT_EQ(decodes, 0);
}

TEST_F(Draw_Test, BlitFramePaintsTheWholeFrameAtTheGivenSize) {
    open(dv::pal_test_pattern());
    rec.Read_Frame(2, 1);
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    rec.Blit_Frame(&box, W, H);
    const std::string all = dv::ffmpeg_rgb24(dv::pal_test_pattern());
    const QImage expected(reinterpret_cast<const uchar*>(all.data()) + Row * H, W, H,
                          static_cast<qsizetype>(Row), QImage::Format_RGB888);
    EXPECT_EQ(picture, expected);
}

// FFmpeg's decode of frame k (from 1) of the PAL test pattern.
QImage ffmpeg_frame(int frame) {
    static const std::string all = dv::ffmpeg_rgb24(dv::pal_test_pattern());
    return QImage(reinterpret_cast<const uchar*>(all.data()) +
                      static_cast<std::size_t>(frame - 1) * Row * H,
                  W, H, static_cast<qsizetype>(Row), QImage::Format_RGB888)
        .copy();
}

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

}  // namespace
