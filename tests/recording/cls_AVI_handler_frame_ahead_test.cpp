// The next frame decoded while the viewer waits: the step to it shows exactly what a
// fresh decode shows, without decoding, for every kind of recording that holds DV frames,
// upright and turned, forwards and backwards; a frame changed in the file meanwhile, one
// that cannot be decoded, a jump or the end of the recording never shows a wrong picture.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "draw_test_support.h"

namespace {

using namespace draw_test;

// What a recording object that never decodes ahead draws for a field.
QImage drawn_afresh(const std::string& file, int field, bool rotate) {
    cls_AVI_handler fresh;
    EXPECT_TRUE(fresh.Open_File(file));
    QImage picture(rotate ? QSize(H, W) : QSize(W, H), QImage::Format_RGB32);
    Image_Device_Context box(picture);
    fresh.Draw_field_3(field, &box, false, 1, rotate);
    return picture;
}

// Writes bytes over raw DV frame k (from 1) of a file.
void overwrite_raw_frame(const std::string& file, int frame, const std::vector<uint8_t>& bytes) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(frame - 1) * codec::PAL_frame_size);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class Frame_Ahead_Test : public Draw_Test {};

TEST_F(Frame_Ahead_Test, TheNextFrameOfEachKindIsShownAsAFreshDecodeShowsItWithoutADecode) {
    const std::vector<Frame>& f = pattern_frames();
    test_support::write_file(
        path("heat.ve2"),
        container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(10); }), f));
    struct Kind {
        const char* name;
        fs::path source;
        bool in_memory;
    };
    const Kind kinds[] = {
        {"clip.dv", dv::pal_test_pattern(), false},
        {"clip.avi", dv_avi("pal", 6), false},
        {"heat.ve2", path("heat.ve2"), false},
        {"heat.ve2", path("heat.ve2"), true},
    };
    for (const Kind& kind : kinds) {
        for (const bool rotate : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (kind.in_memory ? " in memory" : "") +
                         (rotate ? " turned" : " upright"));
            if (kind.source != path(kind.name)) {
                open(kind.source, kind.name);
            } else {
                ASSERT_TRUE(rec.Open_File(path(kind.name)));
                rec.Frame_decoder(&decoder);
                reset_decodes();
            }
            if (kind.in_memory) rec.Read_File_to_Memory();
            QImage picture(rotate ? QSize(H, W) : QSize(W, H), QImage::Format_RGB32);
            Image_Device_Context box(picture);

            // Forwards, field by field: frame 2's fields, then frame 3's first.
            rec.Draw_field_3(3, &box, false, 1, rotate);
            rec.Decode_Frame_Ahead();
            rec.Draw_field_3(4, &box, false, 1, rotate);
            rec.Decode_Frame_Ahead();
            rec.Draw_field_3(5, &box, false, 1, rotate);
            EXPECT_EQ(decodes(), 1) << "only frame 2 was decoded at a step";
            EXPECT_EQ(rec.Frame_in_store(), 3) << "the frame shown is the frame read";
            EXPECT_EQ(picture, drawn_afresh(path(kind.name), 5, rotate));
            rec.Draw_field_3(6, &box, false, 1, rotate);
            EXPECT_EQ(picture, drawn_afresh(path(kind.name), 6, rotate));

            // Back: the step to frame 2's second field decodes, and from there on the
            // frame before is ready.
            rec.Draw_field_3(4, &box, false, 1, rotate);
            reset_decodes();
            rec.Decode_Frame_Ahead();
            rec.Draw_field_3(2, &box, false, 1, rotate);
            EXPECT_EQ(decodes(), 0);
            EXPECT_EQ(picture, drawn_afresh(path(kind.name), 2, rotate));
            rec.Close_File();
        }
    }
}

TEST_F(Frame_Ahead_Test, AFrameChangedInTheFileMeanwhileIsDecodedAfresh) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB32);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    rec.Decode_Frame_Ahead();
    // Frame 4 now holds frame 8's pictures.
    overwrite_raw_frame(path("clip.dv"), 4, pattern_frames()[7]);
    rec.Draw_field_3(7, &box, false, 1, false);
    EXPECT_EQ(picture, shown_field(8, 1, false));
    EXPECT_EQ(decodes(), 2);
}

TEST_F(Frame_Ahead_Test, NothingWrongIsShownForADamagedFrameAJumpOrAtTheEnds) {
    // Frame 4 cannot be decoded: nothing is ahead, and the step to it tries it as always,
    // shows a cleared picture and tells it.
    open(dv::pal_test_pattern());
    overwrite_raw_frame(path("clip.dv"), 4, std::vector<uint8_t>(codec::PAL_frame_size, 0));
    QImage picture(W, H, QImage::Format_RGB32);
    Image_Device_Context box(picture);
    rec.Draw_field_3(5, &box, false, 1, false);
    rec.Decode_Frame_Ahead();
    EXPECT_TRUE(prompts->shown().empty());
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    rec.Draw_field_3(7, &box, false, 1, false);
    EXPECT_EQ(decodes(), 2);
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Frame 4 cannot be read: its bytes do not begin as a DV "
                                       "frame does! " +
                                       path("clip.dv")});
    QImage cleared(W, H, QImage::Format_RGB32);
    cleared.fill(Qt::black);
    EXPECT_EQ(picture, cleared);
    rec.Decode_Frame_Ahead();
    rec.Draw_field_3(9, &box, false, 1, false);
    EXPECT_EQ(picture, shown_field(5, 1, false));

    // After a jump no frame is guessed.
    rec.Draw_field_3(13, &box, false, 1, false);
    rec.Decode_Frame_Ahead();
    reset_decodes();
    rec.Draw_field_3(15, &box, false, 1, false);
    EXPECT_EQ(decodes(), 1);
    EXPECT_EQ(picture, shown_field(8, 1, false));

    // The last frame going forwards and the first going back have no frame beyond.
    const int last_field = 2 * dv::Test_pattern_frames;
    rec.Draw_field_3(last_field, &box, false, 1, false);
    rec.Decode_Frame_Ahead();
    rec.Draw_field_3(1, &box, false, 1, false);
    rec.Decode_Frame_Ahead();
    EXPECT_EQ(picture, shown_field(1, 1, false));
    rec.Draw_field_3(last_field, &box, false, 1, false);
    EXPECT_EQ(picture, shown_field(dv::Test_pattern_frames, 2, false));
}

}  // namespace
