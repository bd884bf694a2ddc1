// Frames of a DV AVI that cannot be shown: an idx1 entry that names a size the DV decoder
// refuses (8 bytes too many, 1,000 too few), a chunk whose bytes are not DV or do not start
// as a DV frame does, an entry that points at no frame chunk. Each such frame keeps its
// place: its fields and its whole frame are drawn as a cleared picture, never as the frame
// drawn before, it is told once per opening with its number, the reason and the file, and
// the frame decoded ahead while the viewer waits is never told before it is shown. Every
// other frame is drawn as in the intact file.
#include <gtest/gtest.h>

#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "avi_edits.h"
#include "core/Image_Device_Context.h"
#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "support/run_tool.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Frames = 5;
constexpr int Bad = 3;

QImage box_picture(bool rotate) {
    QImage picture(rotate ? QSize(576, 720) : QSize(720, 576), QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

bool all_black(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) != 0) return false;
        }
    }
    return true;
}

class Refused_Frame_Test : public Recording_Test {
  protected:
    struct Case {
        const char* name;
        std::string bytes;
        std::string told;  // the message after "Frame 3 cannot be read: "
    };

    std::vector<Case> cases() const {
        const std::string whole = read_file(dv_avi("pal", Frames));
        const uint32_t audio = avi_u32(whole, avi_layout(whole).audio_entries.at(0) + 8);
        std::vector<Case> shapes;
        for (Refused_Frame_Shape& shape : refused_frame_shapes(whole, Bad)) {
            shapes.push_back({shape.name, std::move(shape.bytes), shape.reason});
        }
        // An entry at a sound chunk where no frame chunk stands at its place to take.
        shapes.push_back({"entry at no frame chunk",
                          avi_chunk_id(avi_entry_moved(whole, Bad, audio), Bad, "JUNK"),
                          "the file holds no frame where its index points"});
        return shapes;
    }

    std::string last_message() const {
        const std::vector<std::string> shown = prompts->messages_shown();
        return shown.empty() ? std::string() : shown.back();
    }

    std::string message(const Case& c) const {
        return "Frame " + std::to_string(Bad) + " cannot be read: " + c.told + "! " +
               path("damaged.avi");
    }
};

// Every field of the intact file as the drawing shows it, upright or turned.
std::vector<QImage> intact_fields(bool rotate) {
    cls_AVI_handler intact;
    EXPECT_TRUE(intact.Open_File(dv_avi("pal", Frames).string()));
    std::vector<QImage> fields;
    for (int field = 1; field <= 2 * Frames; ++field) {
        QImage picture = box_picture(rotate);
        Image_Device_Context box(picture);
        intact.Draw_field_3(field, &box, false, 1, rotate);
        fields.push_back(picture);
    }
    return fields;
}

// Stepping field by field, as the viewer does between two keys: the other field made
// ready and the next frame decoded ahead.
TEST_F(Refused_Frame_Test, FieldsOfFrameThatCannotBeShownAreClearedAndToldOnce) {
    for (const bool rotate : {false, true}) {
        const std::vector<QImage> expected = intact_fields(rotate);
        for (const Case& c : cases()) {
            const std::string at = std::string(c.name) + (rotate ? ", turned" : ", upright");
            write_file(path("damaged.avi"), c.bytes);
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << at;
            const std::size_t before = prompts->shown().size();
            QImage picture = box_picture(rotate);
            Image_Device_Context box(picture);
            prompts->answer_message(Answer::OK);
            bool met = false;
            for (const int field : {1, 2, 3, 4, 5, 6, 7, 8, 6, 5, 4}) {
                rec.Draw_field_3(field, &box, false, 1, rotate);
                const bool bad = (field + 1) / 2 == Bad;
                met = met || bad;
                if (bad) {
                    EXPECT_TRUE(all_black(picture)) << at << ", field " << field;
                } else {
                    EXPECT_EQ(picture, expected[static_cast<std::size_t>(field - 1)])
                        << at << ", field " << field;
                }
                // Told when its first field is shown, and only then.
                EXPECT_EQ(prompts->shown().size() - before, met ? 1u : 0u)
                    << at << ", field " << field;
                rec.Prepare_Other_Field();
                rec.Decode_Frame_Ahead();
            }
            EXPECT_EQ(last_message(), message(c)) << at;
            EXPECT_EQ(rec.Unreadable_Frames_Told(), 1) << at;
            // A repaint of the field shows the cleared picture as well.
            rec.Draw_field_3(5, &box, false, 1, rotate);
            picture.fill(Qt::white);
            rec.Refresh_field(&box, rotate);
            EXPECT_TRUE(all_black(picture)) << at;
        }
    }
    EXPECT_TRUE(reports.empty());
}

// Play draws whole frames: the frame is cleared and told as well, once per opening.
TEST_F(Refused_Frame_Test, WholeFrameThatCannotBeShownIsClearedAndToldOnce) {
    for (const Case& c : cases()) {
        write_file(path("damaged.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << c.name;
        const std::size_t before = prompts->shown().size();
        QImage picture = box_picture(false);
        Image_Device_Context box(picture);
        prompts->answer_message(Answer::OK);
        for (int32_t frame : {2, 3, 3}) {
            rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
            EXPECT_EQ(all_black(picture), frame == Bad) << c.name << ", frame " << frame;
        }
        EXPECT_EQ(prompts->shown().size() - before, 1u) << c.name;
        EXPECT_EQ(last_message(), message(c)) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

// Opening another recording clears what was drawn: a repaint before its first field is
// drawn shows no picture of the recording before.
TEST_F(Refused_Frame_Test, OpeningClearsThePicturesOfTheRecordingBefore) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(dv_avi("pal", Frames).string()));
    QImage picture = box_picture(false);
    Image_Device_Context box(picture);
    rec.Draw_field_3(3, &box, false, 1, false);
    ASSERT_FALSE(all_black(picture));
    write_file(path("damaged.avi"), cases().at(2).bytes);
    ASSERT_TRUE(rec.Open_File(path("damaged.avi")));
    picture.fill(Qt::white);
    rec.Refresh_field(&box, false);
    EXPECT_TRUE(all_black(picture));
    EXPECT_TRUE(reports.empty());
}

// A recording whose video is in another codec than DV (here MPEG-4, as a camcorder or a
// phone writes it): every frame is refused, which is told once for the recording, naming
// its codec, not at every frame; each frame shows a cleared picture.
TEST_F(Refused_Frame_Test, RecordingInAnotherCodecIsToldOnceAndShowsNoPicture) {
    const std::string file = path("mpeg4.avi");
    ASSERT_TRUE(test_support::run_tool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi",
                                        "-i", "testsrc=size=720x576:rate=25", "-frames:v",
                                        std::to_string(Frames), "-c:v", "mpeg4", file})
                    .ok());
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    const std::size_t before = prompts->shown().size();
    prompts->answer_message(Answer::OK);
    QImage picture = box_picture(false);
    Image_Device_Context box(picture);
    for (const int field : {1, 2, 3, 4, 5, 9, 3}) {
        picture.fill(Qt::white);
        rec.Draw_field_3(field, &box, false, 1, false);
        EXPECT_TRUE(all_black(picture)) << "field " << field;
    }
    for (int32_t frame : {1, 4}) {
        picture.fill(Qt::white);
        rec.Draw_Frame(frame, &box, false, 1, nullptr, false);
        EXPECT_TRUE(all_black(picture)) << "frame " << frame;
    }
    EXPECT_EQ(prompts->shown().size() - before, 1u);
    EXPECT_EQ(last_message(),
              "The frames of this recording cannot be shown: its video is coded as \"" +
                  rec.video_codec() + "\", not as DV! " + file);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
