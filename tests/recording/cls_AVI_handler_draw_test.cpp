// Field drawing of a DV recording made by FFmpeg: one decode per frame for both its
// fields, repaints without decoding, fresh decodes after another opening, the pictures'
// sizes following PAL and NTSC, and the drawn pixels against FFmpeg's own decode.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "draw_test_support.h"

namespace {

using namespace draw_test;

TEST_F(Draw_Test, BothFieldsOfAFrameCostOneDecodeAndRepaintsCostNone) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    rec.Draw_field_3(6, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1) << "the second field of frame 3 decodes() nothing new";
    EXPECT_EQ(picture, ffmpeg_field(3, 2));

    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    picture.fill(Qt::black);
    rec.Draw_field_3(5, &box, false, 1, false);  // the same field: a repaint
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(picture, ffmpeg_field(3, 1));

    rec.Draw_field_3(7, &box, false, 1, false);
    EXPECT_EQ(decodes(), 2);
    EXPECT_EQ(picture, ffmpeg_field(4, 1));
    EXPECT_EQ(rec.eff_frameno(), 4);
    EXPECT_FLOAT_EQ(rec.Player_Effective_Time(), 6 * 20.0F);
}

TEST_F(Draw_Test, TheSecondFieldTakesItsFrameBackIntoTheBufferAfterAnotherRead) {
    open(dv::pal_test_pattern());
    // A box in the screen's format, as the viewer's picture box: the field is written
    // straight into it.
    QImage picture(W, H, QImage::Format_RGB32);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(picture, ffmpeg_field(3, 1).convertToFormat(QImage::Format_RGB32));
    rec.Read_Frame(7, 1);  // another frame read in between (a print, an export)
    rec.Draw_field_3(6, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(rec.Frame_in_store(), 3) << "the readouts parse the frame on show";
    EXPECT_EQ(picture, ffmpeg_field(3, 2).convertToFormat(QImage::Format_RGB32));

    // The field written straight into the box is there for a repaint onto another box.
    QImage other(W, H, QImage::Format_RGB888);
    other.fill(Qt::black);
    Image_Device_Context other_box(other);
    rec.Draw_field_3(6, &other_box, false, 1, false);
    EXPECT_EQ(other, ffmpeg_field(3, 2));
    EXPECT_EQ(decodes(), 1);
}

TEST_F(Draw_Test, TheSecondFieldIsDecodedAgainWhenAnotherFrameWasDecodedInBetween) {
    // Only the field drawn is converted from a decode; once the decoder has decoded
    // another frame (a whole frame painted for a print or an export), the other field of
    // the frame on show comes from a fresh decode, never from the other frame.
    open(dv::pal_test_pattern());
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        rec.Force_Reread_Frame();
        reset_decodes();
        QImage picture(W, H, format);
        Image_Device_Context box(picture);
        rec.Draw_field_3(5, &box, false, 1, false);
        rec.Read_Frame(7, 1);
        QImage whole(W, H, QImage::Format_RGB888);
        Image_Device_Context whole_box(whole);
        rec.Blit_Frame(&whole_box, W, H);
        EXPECT_EQ(decodes(), 2);
        rec.Draw_field_3(6, &box, false, 1, false);
        EXPECT_EQ(decodes(), 3);
        EXPECT_EQ(picture, ffmpeg_field(3, 2).convertToFormat(format)) << format;
        rec.Draw_field_3(5, &box, false, 1, false);
        EXPECT_EQ(decodes(), 3) << "both fields of the fresh decode are at hand";
        EXPECT_EQ(picture, ffmpeg_field(3, 1).convertToFormat(format)) << format;
    }
}

TEST_F(Draw_Test, AFieldWrittenStraightIntoTheBoxCanBePaintedAgainAfterAnotherDecode) {
    // The field went from the decoded frame into the box without the stream's own
    // pictures; a whole frame decoded for a print must not leave the repaint without it.
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB32);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(picture, ffmpeg_field(3, 1).convertToFormat(QImage::Format_RGB32));
    rec.Read_Frame(7, 1);
    QImage whole(W, H, QImage::Format_RGB888);
    Image_Device_Context whole_box(whole);
    rec.Blit_Frame(&whole_box, W, H);
    QImage other(W, H, QImage::Format_RGB888);
    other.fill(Qt::black);
    Image_Device_Context other_box(other);
    rec.Draw_field_3(5, &other_box, false, 1, false);  // the same field: a repaint
    EXPECT_EQ(other, ffmpeg_field(3, 1));
    EXPECT_EQ(decodes(), 2);
}

TEST_F(Draw_Test, RotatedFieldFillsTheBoxTurned) {
    // A box of 24-bit pixels, and one in the screen's format as the viewer's picture box
    // (the field is turned straight into that one from the decoded frame).
    open(dv::pal_test_pattern());
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        rec.Force_Reread_Frame();
        reset_decodes();
        QImage picture(H, W, format);
        Image_Device_Context box(picture);
        // Back and forth between the fields of frame 1, then a field of frame 2.
        for (const int field : {2, 1, 2, 3}) {
            rec.Draw_field_3(field, &box, false, 1, true);
            EXPECT_EQ(picture, turned(ffmpeg_field((field + 1) / 2, field % 2 == 1 ? 1 : 2))
                                   .convertToFormat(format))
                << field;
        }
        EXPECT_EQ(decodes(), 2);

        // A repaint of the rotated field without reading, also onto another box.
        picture.fill(Qt::black);
        rec.Refresh_field(&box, true);
        EXPECT_EQ(picture, turned(ffmpeg_field(2, 1)).convertToFormat(format));
        QImage other(H, W, QImage::Format_RGB888);
        Image_Device_Context other_box(other);
        rec.Refresh_field(&other_box, true);
        EXPECT_EQ(other, turned(ffmpeg_field(2, 1)));
        EXPECT_EQ(decodes(), 2);
    }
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
    EXPECT_EQ(decodes(), 2) << "each stream keeps its own decode";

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
    reset_decodes();
    rec.Draw_field_3(1, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    rec.Draw_field_3(1, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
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
    EXPECT_EQ(decodes(), 0);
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

TEST_F(Draw_Test, ForcedRereadDecodesTheFieldAgain) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    rec.Force_Reread_Frame();
    rec.Draw_field_3(5, &box, false, 1, false);
    EXPECT_EQ(decodes(), 2) << "the same field is read and decoded, not repainted";
    rec.Draw_field_3(6, &box, false, 1, false);
    EXPECT_EQ(decodes(), 2);
    EXPECT_EQ(picture, ffmpeg_field(3, 2));
}

}  // namespace

TEST_F(Draw_Test, AFieldMadeReadyWhileWaitingIsShownAsIfDrawnThen) {
    open(dv::pal_test_pattern());
    for (const bool rotate : {false, true}) {
        SCOPED_TRACE(rotate ? "turned" : "upright");
        rec.Force_Reread_Frame();
        reset_decodes();
        QImage picture(rotate ? QSize(H, W) : QSize(W, H), QImage::Format_RGB32);
        Image_Device_Context box(picture);

        // Frame 3's first field shown, its second made ready, then shown: no decode.
        rec.Draw_field_3(5, &box, false, 1, rotate);
        rec.Prepare_Other_Field();
        EXPECT_EQ(picture, shown_field(3, 1, rotate)) << "the box keeps what it shows";
        rec.Draw_field_3(6, &box, false, 1, rotate);
        EXPECT_EQ(picture, shown_field(3, 2, rotate));
        EXPECT_EQ(decodes(), 1);

        // Made ready and then not asked for: the next frame is shown, and frame 3's first
        // field is still frame 3's when it is asked for after all.
        rec.Prepare_Other_Field();
        rec.Draw_field_3(7, &box, false, 1, rotate);
        EXPECT_EQ(picture, shown_field(4, 1, rotate));
        rec.Draw_field_3(5, &box, false, 1, rotate);
        EXPECT_EQ(picture, shown_field(3, 1, rotate));

        // Made ready for one way of showing, asked for the other way: drawn as usual.
        rec.Prepare_Other_Field();
        QImage other(rotate ? QSize(W, H) : QSize(H, W), QImage::Format_RGB32);
        Image_Device_Context other_box(other);
        rec.Draw_field_3(6, &other_box, false, 1, !rotate);
        EXPECT_EQ(other, shown_field(3, 2, !rotate));
    }
}

TEST_F(Draw_Test, NothingIsMadeReadyAfterAnotherOpening) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB32);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    rec.Prepare_Other_Field();
    // The same file name opened again holds other pictures now.
    rec.Close_File();
    open(dv::pal_test_pattern(), "clip.dv");
    rec.Prepare_Other_Field();  // the last field drawn was of the other opening
    rec.Draw_field_3(6, &box, false, 1, false);
    EXPECT_EQ(picture, shown_field(3, 2, false));
    EXPECT_EQ(decodes(), 1) << "the frame is decoded afresh for this opening";
}
