// Frames the viewer cannot show, in the viewer as the program builds it: a frame of a DV
// AVI that the DV decoder refuses (an idx1 size 8 bytes too large or 1,000 too small,
// bytes that are not DV, no frame start) shows a cleared picture under its own field
// number and is told once, stepping on and back or playing through it; play stops at it
// when it is told. A first frame that cannot be read shows a cleared picture and is told,
// never a picture of the recording open before.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "app/viewer_program_test_support.h"
#include "platform/clock.h"
#include "recording/avi_edits.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "recording/riff_builder.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Play.h"

namespace {

using namespace viewer_program_test;
using platform::prompts::Answer;
using test_support::read_file;
using test_support::write_file;

constexpr int Frames = 5;

bool all_black(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (rgb_at(picture, x, y) != 0) return false;
        }
    }
    return true;
}

class Viewer_Unreadable_Frame_Test : public Viewer_Program_Test {
  protected:
    void TearDown() override {
        platform::clock::use_real();
        Viewer_Program_Test::TearDown();
    }

    // ffmpeg's DV AVI of five frames, made in the home.
    std::string intact() const {
        const std::filesystem::path file = home() / "intact.avi";
        if (!std::filesystem::exists(file)) recording_test::write_dv_avi(file, "pal", Frames);
        return file.string();
    }
    // The intact file changed by `change`, beside it.
    template <class Change>
    std::string damaged(Change change) const {
        const std::string file = (home() / "damaged.avi").string();
        write_file(file, change(read_file(intact())));
        return file;
    }
    std::string told(int frame, const std::string& reason, const std::string& file) const {
        return "Frame " + std::to_string(frame) + " cannot be read: " + reason + "! " + file;
    }
    static std::string label(const QLabel* l) { return l->text().toStdString(); }
    std::string last_message() const {
        const std::vector<std::string> shown = prompts->messages_shown();
        return shown.empty() ? std::string() : shown.back();
    }
    // What the viewer shows behind each message box, looked at while the box is up.
    struct Behind_Box {
        bool cleared = false;
        std::string field;
    };
    std::vector<Behind_Box>& look_behind_boxes(Frm_kanot_2& form) {
        prompts->while_message_shown([this, &form](const std::string&) {
            behind_.push_back({all_black(form.Picture_large->Image()), label(form.Lbl_frameno)});
        });
        return behind_;
    }

  private:
    std::vector<Behind_Box> behind_;
};

TEST_F(Viewer_Unreadable_Frame_Test, Refused_frame_shows_a_cleared_picture_and_is_told_once) {
    constexpr int Bad = 3;
    // The pictures of the intact file, field by field.
    Frm_kanot_2& form = open(intact());
    std::vector<QImage> expected;
    for (int field = 1; field <= 2 * Frames; ++field) {
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
        expected.push_back(form.Picture_large->Image().copy());
    }
    const std::string whole = read_file(intact());
    // The box stands over the refused frame's cleared picture and its field number, not
    // over the frame shown before.
    const std::vector<Behind_Box>& behind = look_behind_boxes(form);
    for (const recording_test::Refused_Frame_Shape& c :
         recording_test::refused_frame_shapes(whole, Bad)) {
        const std::string file = damaged([&](const std::string&) { return c.bytes; });
        form.Handle_Open_File(file);
        const std::size_t before = prompts->shown().size();
        const std::size_t boxes_before = behind.size();
        prompts->answer_message(Answer::OK);
        QTest::keyClick(form.Slider_PLAY, Qt::Key_Home);
        // On to the last field and back over the damaged frame; between two keys the
        // viewer decodes the next frame ahead.
        for (const auto& [key, field] : std::vector<std::pair<Qt::Key, int>>{{Qt::Key_Right, 2},
                                                                             {Qt::Key_Right, 3},
                                                                             {Qt::Key_Right, 4},
                                                                             {Qt::Key_Right, 5},
                                                                             {Qt::Key_Right, 6},
                                                                             {Qt::Key_Right, 7},
                                                                             {Qt::Key_Left, 6},
                                                                             {Qt::Key_Left, 5},
                                                                             {Qt::Key_Left, 4}}) {
            QCoreApplication::processEvents();
            QTest::keyClick(form.Slider_PLAY, key);
            ASSERT_EQ(form.Slider_PLAY->value(), field) << c.name;
            EXPECT_EQ(label(form.Lbl_frameno), "000" + std::to_string(field)) << c.name;
            const QImage& shown = form.Picture_large->Image();
            if ((field + 1) / 2 == Bad) {
                EXPECT_TRUE(all_black(shown)) << c.name << ", field " << field;
            } else {
                EXPECT_EQ(shown, expected[static_cast<std::size_t>(field - 1)])
                    << c.name << ", field " << field;
            }
            EXPECT_EQ(prompts->shown().size() - before, field < 5 && key == Qt::Key_Right ? 0u : 1u)
                << c.name << ", field " << field;
        }
        EXPECT_EQ(last_message(), told(Bad, c.reason, file)) << c.name;
        ASSERT_EQ(behind.size(), boxes_before + 1) << c.name;
        EXPECT_TRUE(behind.back().cleared) << c.name;
        EXPECT_EQ(behind.back().field, "0005") << c.name;
    }
    EXPECT_TRUE(prompts->all_answers_used());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Unreadable_Frame_Test, Unreadable_first_frame_shows_a_cleared_picture_and_is_told) {
    const std::string file = damaged([](const std::string& whole) {
        return recording_test::avi_chunk_overwritten(whole, 1, 144'000, 'U');
    });
    for (const bool after_another : {false, true}) {
        Frm_kanot_2& form = viewer();
        const std::vector<Behind_Box>& behind = look_behind_boxes(form);
        const std::size_t boxes_before = behind.size();
        if (after_another) {
            form.Handle_Open_File(intact());
            ASSERT_FALSE(all_black(form.Picture_large->Image()));
        }
        prompts->answer_message(Answer::OK);
        form.Handle_Open_File(file);
        ASSERT_TRUE(Module_recording::obj_AVI().File_open());
        EXPECT_EQ(label(form.Lbl_frameno), "0001") << after_another;
        EXPECT_TRUE(all_black(form.Picture_large->Image())) << after_another;
        EXPECT_EQ(last_message(), told(1, "its bytes do not begin as a DV frame does", file))
            << after_another;
        // Never a picture of the recording open before behind the box either.
        ASSERT_EQ(behind.size(), boxes_before + 1) << after_another;
        EXPECT_TRUE(behind.back().cleared) << after_another;
        EXPECT_EQ(behind.back().field, "0001") << after_another;
        form.Close_File();
    }
    EXPECT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Unreadable_Frame_Test, Play_stops_at_a_frame_it_tells_and_plays_through_it_after) {
    const std::string file = damaged([](const std::string& whole) {
        return recording_test::avi_chunk_overwritten(whole, 3, 144'000, 'U');
    });
    Frm_kanot_2& form = open(file);
    platform::clock::use_fake(5'000, {});
    prompts->answer_message(Answer::OK);
    const std::vector<Behind_Box>& behind = look_behind_boxes(form);
    Viewer_Play::Cmd_play_Click(form);
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_TRUE(behind[0].cleared);
    EXPECT_EQ(behind[0].field, "0006");
    EXPECT_EQ(form.Slider_PLAY->value(), 6);
    EXPECT_EQ(label(form.Lbl_frameno), "0006");
    EXPECT_TRUE(all_black(form.Picture_large->Image()));
    EXPECT_TRUE(form.Cmd_play->isEnabled());
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{told(3, "its bytes do not begin as a DV frame does", file)});
    // Told once: the next play goes on to the end.
    Viewer_Play::Cmd_play_Click(form);
    EXPECT_EQ(form.Slider_PLAY->value(), 2 * Frames);
    EXPECT_FALSE(all_black(form.Picture_large->Image()));
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
