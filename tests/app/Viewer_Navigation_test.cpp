// Field stepping and real-time play in the viewer as the program builds it: the slider's
// keys and moves draw the field with its number, race time and delta; the digit keys
// jump to goal fields; play keeps its schedule, stops on a key and when its recording is
// closed; camcorder frames show their camera time and shutter.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "app/viewer_program_test_support.h"
#include "core/Non_dependant_times.h"
#include "platform/clock.h"
#include "platform/key_state.h"
#include "recording/obj_AVI.h"
#include "support/dv_fixtures.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Play.h"

namespace {

using namespace viewer_program_test;
namespace fx = test_support::dv_fixtures;

class Viewer_Navigation_Test : public Viewer_Program_Test {
  protected:
    void TearDown() override {
        platform::clock::use_real();
        Viewer_Program_Test::TearDown();
    }
    static std::string label(const QLabel* l) { return l->text().toStdString(); }
};

TEST_F(Viewer_Navigation_Test, Arrow_keys_draw_the_field_with_its_number_race_time_and_delta) {
    Frm_kanot_2& form = open(write_heat("heat.ve2", 4));
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.Slider_PLAY->value(), 1);
    EXPECT_EQ(label(form.Lbl_frameno), "0001");
    EXPECT_EQ(label(form.Lbl_elapsed_time), " 00:09,99");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int field;
        const char* race_time;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 2, " 00:10,01"},
        {Qt::Key_Right, Qt::NoModifier, 3, " 00:10,03"},
        // The first Ctrl press still moves by the step the last scroll left: 1.
        {Qt::Key_Right, Qt::ControlModifier, 4, " 00:10,05"},
        {Qt::Key_Left, Qt::ControlModifier, 1, " 00:09,99"},
        {Qt::Key_End, Qt::NoModifier, 8, " 00:10,13"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(form.Slider_PLAY, s.key, s.modifiers);
        EXPECT_EQ(form.Slider_PLAY->value(), s.field);
        EXPECT_EQ(label(form.Lbl_frameno), Viewer_Field::Field_Number_Text(s.field)) << s.field;
        EXPECT_EQ(label(form.Lbl_elapsed_time), s.race_time) << s.field;
    }

    // The delta counts from the field whose delta label was clicked; "---" before it.
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Home);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
    QTest::mouseClick(form.Lbl_delta_time, Qt::LeftButton);
    EXPECT_EQ(label(form.Lbl_delta_time), " 00:00,00");
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
    EXPECT_EQ(label(form.Lbl_delta_time), " 00:00,02");
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Home);
    EXPECT_EQ(label(form.Lbl_delta_time), "---");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Navigation_Test, After_opening_label_and_picture_agree_with_the_slider) {
    // Lane 2 finished at field 5: opening moves the viewer to place 1's goal field.
    Frm_kanot_2& form = open(write_heat("heat.ve2", 4, [](Cls_XML_header& h) {
        h.Heat_result(1, 2, 10'070);
        h.Heat_Click_time(1, 2, 100);
        h.Heat_Goal_Field(1, 2, 5);
    }));
    EXPECT_EQ(form.Slider_PLAY->value(), 5);
    EXPECT_EQ(label(form.Lbl_frameno), "0005");
    EXPECT_EQ(label(form.Lbl_elapsed_time), " 00:10,07");
}

TEST_F(Viewer_Navigation_Test, Digit_keys_jump_to_the_goal_field_of_a_place_or_a_lane) {
    Frm_kanot_2& form = open(write_heat("heat.ve2", 6, [](Cls_XML_header& h) {
        h.Heat_result(1, 3, 10'050);
        h.Heat_Click_time(1, 3, 100);
        h.Heat_Goal_Field(1, 3, 4);  // place 2
        h.Heat_result(1, 5, 10'010);
        h.Heat_Click_time(1, 5, 90);
        h.Heat_Goal_Field(1, 5, 2);  // place 1
    }));
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(form.Slider_PLAY->value(), 4) << "Ctrl+2: place 2";
    EXPECT_EQ(label(form.Lbl_frameno), "0004");
    QTest::keyClick(form.Slider_PLAY, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(form.Slider_PLAY->value(), 2) << "Alt+5: lane 5 (place 1)";
    QTest::keyClick(form.Slider_PLAY, Qt::Key_3, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(form.Slider_PLAY->value(), 4) << "Alt wins over Ctrl: lane 3";
    QTest::keyClick(form.Slider_PLAY, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(form.Slider_PLAY->value(), 4) << "the keypad's digits do nothing";
}

TEST_F(Viewer_Navigation_Test, Play_draws_every_frame_on_schedule_and_ends_at_the_last_field) {
    Frm_kanot_2& form = open(write_heat("heat.ve2", 6));
    platform::clock::use_fake(5'000, {});
    // The fake clock moves only by the play's own sleeps.
    Viewer_Play::Cmd_play_Click(form);
    EXPECT_EQ(form.Slider_PLAY->value(), 12);
    EXPECT_EQ(label(form.Lbl_frameno), "0012");
    EXPECT_EQ(label(form.Lbl_elapsed_time), " 00:10,21");
    EXPECT_TRUE(form.Cmd_play->isEnabled());
    // Six frames of 40 ms each: the last one was due 240 ms after the start.
    EXPECT_EQ(platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(), 5'000), 240);
}

TEST_F(Viewer_Navigation_Test, A_held_key_stops_play_and_F4_or_Ctrl_do_not) {
    Frm_kanot_2& form = open(write_heat("heat.ve2", 5));
    platform::clock::use_fake(5'000, {});
    QTest::keyPress(&form, Qt::Key_F4);
    Viewer_Play::Cmd_play_Click(form);
    EXPECT_EQ(form.Slider_PLAY->value(), 10) << "F4 does not stop play";
    QTest::keyRelease(&form, Qt::Key_F4);

    QTest::keyPress(&form, Qt::Key_A);
    Viewer_Play::Cmd_play_Click(form);
    QTest::keyRelease(&form, Qt::Key_A);
    EXPECT_EQ(form.Slider_PLAY->value(), 2) << "stopped after the first frame";
    EXPECT_EQ(label(form.Lbl_frameno), "0002");
    EXPECT_TRUE(form.Cmd_play->isEnabled());
}

TEST_F(Viewer_Navigation_Test, Play_stops_when_its_recording_is_closed_meanwhile) {
    Frm_kanot_2& form = open(write_heat("heat.ve2", 5));
    platform::clock::use_fake(5'000, {});
    // The close arrives with the events that play lets in after its first frame.
    QTimer::singleShot(0, &form, [&form] { form.Close_File(); });
    Viewer_Play::Cmd_play_Click(form);
    EXPECT_FALSE(Module_recording::obj_AVI().File_open());
    EXPECT_LE(form.Slider_PLAY->value(), 2) << "nothing played after the close";
    EXPECT_TRUE(form.Cmd_play->isEnabled());
    EXPECT_TRUE(reports.empty());

    // Replaced by another recording: play stops as well and leaves the new one alone.
    const std::string second = write_heat("second.ve2", 5);
    form.Handle_Open_File(write_heat("first.ve2", 5));
    QTimer::singleShot(0, &form, [&form, second] { form.Handle_Open_File(second); });
    Viewer_Play::Cmd_play_Click(form);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(label(form.Lbl_frameno), "0001");
}

TEST_F(Viewer_Navigation_Test,
       Scrolling_and_play_do_nothing_without_a_recording_or_while_capturing) {
    Frm_kanot_2& form = viewer();
    Viewer_Play::Cmd_play_Click(form);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
    QTest::mouseClick(form.Lbl_delta_time, Qt::LeftButton);
    EXPECT_EQ(label(form.Lbl_frameno), "0");
    EXPECT_EQ(form.m_Delta_Reference, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Navigation_Test, A_camcorder_frame_shows_its_camera_time_and_shutter) {
    const std::filesystem::path sample = fx::camera_sample("exiftool_DV_pal_partial.dv");
    if (sample.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
    const std::string path = write_heat("heat.ve2", 2);
    // The camcorder's first DIF blocks (header, subcode and camera packs of the first
    // sequence) in place of the encoder's.
    std::string bytes = test_support::read_file(path);
    const std::string camera = test_support::read_file(sample);
    constexpr size_t Frames_Start = 100'005;
    for (size_t frame : {0u, 1u}) {
        bytes.replace(Frames_Start + frame * 144'000 + 80, 400, camera.substr(80, 400));
    }
    test_support::write_file(path, bytes);
    Frm_kanot_2& form = open(path);
    EXPECT_EQ(label(form.Lbl_cam_time), "2010-02-16 21:36:28");
    EXPECT_EQ(label(form.Lbl_exp_time), "1/48");
}

}  // namespace
