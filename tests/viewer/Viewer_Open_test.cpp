// Opening recordings in the viewer: a real own container chosen in the open dialog or
// named on the command line, its first field drawn in the picture, the window set up
// from its header, and the files the viewer refuses with their messages.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <array>
#include <filesystem>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "support/scoped_locale.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Open.h"
#include "viewer/open_test_support.h"

namespace {

using namespace open_test;
namespace fs = std::filesystem;
using platform::prompts::Answer;

// The tests write a recording into the test's own folder, open it through the form, and then
// compare the shared recording object, the globals filled from its header, the form's labels and
// the drawn picture with what was written. A recording reaches the form by the menu action, by a
// direct call of the open handler, or by the command line. Answers for dialogs and messages are
// queued before the step that raises them, because the checks right after that step expect the
// prompt to be over. The global command line is likewise set before the form is first asked for.
// Cancelled and refused openings end in one common check for an empty viewer.
std::string last_dir() {
    return Non_dependant::Read_Ini_Value("Canoe", "last_dir", Module_vek_Globals::g_Ini_Path, "");
}

// Checks that nothing is open and the viewer shows no file.
void expect_empty(const Frm_kanot_2& form) {
    EXPECT_FALSE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, "");
    // With a file open the title is the program name followed by " file = " and the path, so the
    // bare name here shows that the suffix was dropped again.
    EXPECT_EQ(text(form.windowTitle()), Module_vek_Globals::g_Program_Name);
    EXPECT_EQ(text(form.Lbl_filesize->text()), "");
    EXPECT_EQ(text(form.Lbl_capture_time->text()), "");
}

using Open_File_Test = Open_Test;

// ---- The open dialog: a landscape and an upright recording ----

struct Layout_Case {
    const char* name;
    // Goes into the header of stream 1 and also selects the expected drawing, so the picture check
    // follows the same flag that the recording carries.
    bool rotated;
    // The size the picture control must take once the recording is open; width and height swap for
    // an upright one.
    QSize picture;
};

class Open_Layout_Test : public Open_Test, public ::testing::WithParamInterface<Layout_Case> {};

TEST_P(Open_Layout_Test, ChosenRecordingShowsItsFirstFieldWithItsHeatData) {
    // The decimal comma expected in the file size text comes from this locale, so it has to be in
    // force before the recording is opened and stay so until the labels are read.
    const test_support::Scoped_Locale locale(test_support::Scoped_Locale::comma());
    const std::string path = write_heat("heat 3.ve2", [](Cls_XML_header& h) {
        h.Stream_rotated(1, GetParam().rotated);
        h.Num_Lanes(5);
        h.Start_lane(0);
        // Marks count from 1 while lane numbers start at the header's start lane, here 0. Mark 1
        // therefore carries lane number 0 at x 100, and mark 5 stands at x 500, which is what the
        // checks on the first and last item expect.
        for (int16_t i = 1; i <= 5; ++i) h.Lane_pos(i, 100 * i, 200);
        h.Set_Goalline(360, 40, 360, 540);
        h.Show_goalline(true);
        // Off while the goal line is on, so a viewer that took one switch for the other would fail
        // the checks on the boxes and drawing flags below.
        h.Lanes_Visible(false);
        h.Lanes_flipped(true);
        h.Lanes_locked(true);
    });
    Frm_kanot_2& form = viewer();
    // The answer has to be waiting before the action is triggered, since the dialog is opened and
    // answered inside that call.
    prompts->answer_file(path);
    form.item_open->trigger();

    // The dialog: no folder opened from yet, so the dialog's own default.
    ASSERT_EQ(prompts->file_requests().size(), 1u);
    EXPECT_EQ(prompts->file_requests()[0].title, "Open");
    EXPECT_EQ(prompts->file_requests()[0].filter, "Kestrova Files (*.ve2)");
    EXPECT_EQ(prompts->file_requests()[0].folder, "");

    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    // A fatal check: the file name, labels and picture below mean nothing unless a recording is
    // open.
    ASSERT_TRUE(recording.File_open());
    EXPECT_EQ(recording.File_name(), path);
    EXPECT_EQ(form.m_Viewer_File, path);
    EXPECT_EQ(text(form.windowTitle()), Module_vek_Globals::g_Program_Name + " file = " + path);

    // The heat's data.
    EXPECT_EQ(text(form.Label_heatID->text()), "A-12");
    EXPECT_EQ(text(form.Label_start_time->text()), " 9:05:07,12");
    EXPECT_EQ(text(form.Lbl_capture_time->text()), Capture_Time);
    // 100,005 + 3 x 144,000 bytes: 0.507 MiB.
    EXPECT_EQ(text(form.Lbl_filesize->text()), "0,5 Mb");

    // The slider covers the six fields and stands at the first, which is shown.
    EXPECT_EQ(form.Slider_PLAY->minimum(), 1);
    // Each frame gives two fields, so the three frames written make 3 x 2 = 6 slider positions.
    EXPECT_EQ(form.Slider_PLAY->maximum(), 6);
    EXPECT_EQ(form.Slider_PLAY->value(), 1);
    EXPECT_EQ(form.m_Stream, 1);
    EXPECT_EQ(text(form.Lbl_frameno->text()), "0001");
    EXPECT_EQ(form.m_Rotated, GetParam().rotated);
    EXPECT_EQ(form.Picture_large->size(), GetParam().picture);
    const QImage expected = drawn_field(path, 1, GetParam().rotated);
    // A picture of the same size filled with the colour of the expected field's first pixel. If
    // the expected field equals it, the field is one flat colour and the picture comparison below
    // would prove little, so the test demands that they differ.
    QImage uniform(expected.size(), expected.format());
    uniform.fill(expected.pixel(0, 0));
    EXPECT_NE(expected, uniform);
    EXPECT_EQ(form.Picture_large->Image(), shown_field(path, 1, GetParam().rotated));

    // Lanes, goal line and display switches from the header.
    using namespace Module_canoe;
    EXPECT_EQ(Module_vek_Globals::g_Run_Mode, 10);
    EXPECT_EQ(g_Lane_Count, 5);
    ASSERT_EQ(col_Lanes.Count(), 5);
    EXPECT_EQ(col_Lanes.Item(1).Lane_number(), 0);
    EXPECT_EQ(col_Lanes.Item(5).X(), 500);
    EXPECT_TRUE(b_Lane_Zero);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments. Comparing all four ends as one array also makes a failure print the whole line.
    EXPECT_EQ((std::array{g_View_Goal_X1, g_View_Goal_Y1, g_View_Goal_X2, g_View_Goal_Y2}),
              (std::array{360, 40, 360, 540}));
    EXPECT_TRUE(form.Chk_Show_Goalline->isChecked());
    EXPECT_TRUE(b_Draw_Goalline);
    EXPECT_FALSE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_FALSE(b_Draw_Lanes);
    EXPECT_TRUE(form.Chk_Flip_Lanemarks->isChecked());
    EXPECT_TRUE(form.item_Toggle_lanes_locked->isChecked());
    EXPECT_EQ(form.m_Delta_Reference, 0);

    // The folder is remembered, without its trailing separator.
    EXPECT_EQ(last_dir(), home().string());
    // The result part: the rows blanked, the heat ranked and shown, the first place's
    // goal field asked for.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Clear_Results", "Frm_results_orig_Start_Local_Time 32707120",
                         "Complete_Result_Array", "Frm_results_Display_Original_Start_Time",
                         "Set_Captions", "Frm_results_GoTo_Field 0"}));
    EXPECT_TRUE(prompts->messages_shown().empty());
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, Open_Layout_Test,
                         ::testing::Values(Layout_Case{"Landscape", false, {720, 576}},
                                           Layout_Case{"Upright", true, {576, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Open_File_Test, DialogStartsWhereTheLastRecordingCameFromAndCancelLeavesTheViewerEmpty) {
    const std::string path = write_heat("races/heat 1.ve2");
    Frm_kanot_2& form = viewer();
    // Opening by path remembers the folder just as the dialog does, which gives the next dialog a
    // folder to start in.
    form.Handle_Open_File(path);
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(last_dir(), (home() / "races").string());

    // No path stands for a cancelled dialog.
    prompts->answer_file(std::nullopt);
    form.item_open->trigger();
    EXPECT_EQ(prompts->file_requests().back().folder, (home() / "races").string());
    // The shown recording was closed before the dialog.
    expect_empty(form);
    EXPECT_EQ(text(form.Lbl_frameno->text()), "");
    EXPECT_TRUE(form.Picture_large->Picture().isNull());
    EXPECT_TRUE(prompts->messages_shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Open_File_Test, ReopeningTheShownRecordingTakesEverythingFromItsHeaderAgain) {
    const std::string path = write_heat("heat.ve2", [](Cls_XML_header& h) {
        h.Num_Lanes(3);
        h.Lanes_Visible(true);
        for (int16_t i = 1; i <= 3; ++i) h.Lane_pos(i, 50 * i, 60);
    });
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(path);
    Module_canoe::col_Lanes.Item(2).Lane_pos_X(400);  // a dragged mark, not stored
    form.Chk_Show_lanemarks->setChecked(false);
    form.Slider_PLAY->setValue(5);

    // The same path again must count as a full opening. The second mark returns to the stored 50 x
    // 2 = 100 from the 400 set by hand, the lane box is ticked again and the slider goes from 5
    // back to 1.
    form.Handle_Open_File(path);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(Module_canoe::col_Lanes.Item(2).X(), 100);
    EXPECT_TRUE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_EQ(form.Slider_PLAY->value(), 1);
    EXPECT_EQ(form.Picture_large->Image(), shown_field(path, 1, false));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Open_File_Test, GoalLineWithAnEndOnTheEdgeIsNone) {
    // Leftover values from an earlier recording. Without them the zeros checked below could simply
    // be values that were never touched.
    Module_canoe::g_View_Goal_X1 = Module_canoe::g_View_Goal_Y1 = 7;
    // Only the first end lies on the edge, at x 0, yet all four values must become 0: the line is
    // dropped as a whole and the usable end at 300, 400 is not kept.
    const std::string path =
        write_heat("heat.ve2", [](Cls_XML_header& h) { h.Set_Goalline(0, 100, 300, 400); });
    viewer().Handle_Open_File(path);
    using namespace Module_canoe;
    EXPECT_EQ((std::array{g_View_Goal_X1, g_View_Goal_Y1, g_View_Goal_X2, g_View_Goal_Y2}),
              (std::array{0, 0, 0, 0}));
}

TEST_F(Open_File_Test, OpeningSwitchesZoomOff) {
    Frm_kanot_2& form = viewer();
    form.item_zoom->setChecked(true);
    // Zoom is put on by hand in four places: the menu tick, this flag, the application-wide cursor
    // and the picture's own cursor. Opening has to undo each of them, and the checks below look at
    // them one by one.
    form.m_Zoom_On = true;
    Screen_Pointer::Set(QCursor(Qt::CrossCursor));
    form.Picture_large->setCursor(Qt::CrossCursor);

    form.Handle_Open_File(write_heat("heat.ve2"));
    EXPECT_FALSE(form.item_zoom->isChecked());
    EXPECT_FALSE(form.m_Zoom_On);
    // Qt returns null here only when no override cursor is left on its stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Qt sets this attribute when a widget is given a cursor of its own and clears it on
    // unsetCursor, so putting an ordinary arrow on the picture would not pass.
    EXPECT_FALSE(form.Picture_large->testAttribute(Qt::WA_SetCursor));
}

TEST_F(Open_File_Test, LastCapturedHeatOpensWithoutAsking) {
    Module_canoe::g_Last_Captured_File = write_heat("heat 9.ve2");
    Frm_kanot_2& form = viewer();
    form.item_open_last->trigger();
    EXPECT_EQ(form.m_Viewer_File, Module_canoe::g_Last_Captured_File);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_TRUE(prompts->shown().empty());

    // Before the capture made a recording in this run: the open dialog.
    Module_canoe::g_Last_Captured_File.clear();
    prompts->answer_file(std::nullopt);
    form.Open_last_File();
    // The list holds prompts of every kind since the test began, so a count of one also confirms
    // that the first opening asked nothing.
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].kind, "open");
    expect_empty(form);
}

// ---- The command line ----

TEST_F(Open_File_Test, RecordingNamedOnTheCommandLineOpensAtStart) {
    const std::string path = write_heat("heat 3.ve2");
    // Set before the form is created, because the name is taken up at start. The quotes belong to
    // the command line only: the file name kept by the form must come out without them.
    Module_canoe::g_Command_Line = "\"" + path + "\"";
    Frm_kanot_2& form = viewer();
    EXPECT_EQ(form.m_Viewer_File, path);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(text(form.Label_heatID->text()), "A-12");
    EXPECT_EQ(form.Picture_large->Image(), shown_field(path, 1, false));
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Open_File_Test, RecordingNamedRelativeToTheWorkingFolderRemembersItsWholeFolder) {
    write_heat("heats/heat 3.ve2");
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is changed just for the creation of
    // the form and put back at once. The recording must already be open by then, as its relative
    // name no longer leads to it afterwards.
    fs::current_path(home() / "heats");
    // Unquoted although the name contains a space, so the text must not be split at the space.
    Module_canoe::g_Command_Line = "heat 3.ve2";
    Frm_kanot_2& form = viewer();
    fs::current_path(before);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, "heat 3.ve2");
    // The remembered folder has to be absolute even though the form keeps the relative name; a
    // relative folder would mean something else at the next start from another place.
    EXPECT_EQ(last_dir(), (home() / "heats").string());
    EXPECT_TRUE(prompts->shown().empty());
}

// ---- Recordings without a header of their own ----

TEST_F(Open_File_Test, RawDvFileOpensWithADefaultHeaderNotThePreviousHeats) {
    const std::string heat = write_heat("heat 3.ve2", [](Cls_XML_header& h) { h.Num_Lanes(3); });
    const std::string raw = (home() / "camera.dv").string();
    fs::copy_file(test_support::dv_fixtures::pal_test_pattern(), raw);
    Frm_kanot_2& form = viewer();
    // Opened first so that there is a heat name and a lane count of 3 that could wrongly carry
    // over to the raw file.
    form.Handle_Open_File(heat);
    ASSERT_EQ(text(form.Label_heatID->text()), "A-12");

    form.Handle_Open_File(raw);
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    ASSERT_TRUE(recording.File_open());
    EXPECT_EQ(form.m_Viewer_File, raw);
    EXPECT_EQ(recording.num_frames(), test_support::dv_fixtures::Test_pattern_frames);
    // Nothing of the heat before shows against this file.
    EXPECT_NE(text(form.Label_heatID->text()), "A-12");
    // The expected lane count is taken from a newly created header instead of a fixed number, so
    // the test follows the defaults if they change.
    Cls_XML_header fresh;
    fresh.Create_Header();
    EXPECT_EQ(recording.Lane_count(), fresh.Num_Lanes());
    EXPECT_FALSE(form.Picture_large->Image().isNull());
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

// ---- Frame counts the file does not agree with ----

// A capture stopped hard leaves frames beyond the header's count; a copy cut short holds
// fewer than it counts. Either way every whole frame is offered and the viewer says so.
TEST_F(Open_File_Test, FramesRecoveredOrMissingAreSaidAndEveryWholeFrameIsOffered) {
    struct Case {
        int32_t counted;
        const char* message;
    };
    Frm_kanot_2& form = viewer();
    for (const Case c :
         {Case{1, "Recovered 2 frames that the recording's header did not count yet."},
          Case{10, "The recording is cut short: 7 of its 10 frames are missing."}}) {
        // Three whole frames are written whatever the header says. A count of 1 leaves 3 - 1 = 2
        // recovered, and a count of 10 leaves 10 - 3 = 7 missing; in both cases 3 frames and 6
        // fields are offered.
        const std::string path = write_heat(
            "heat.ve2", [&](Cls_XML_header& h) { h.Frames_no(c.counted); }, 3);
        prompts->answer_message(Answer::OK);
        form.Handle_Open_File(path);
        // Messages pile up over both passes, so the newest one is compared.
        EXPECT_EQ(prompts->messages_shown().back(), c.message);
        const cls_AVI_handler& recording = Module_recording::obj_AVI();
        ASSERT_TRUE(recording.File_open());
        EXPECT_EQ(recording.num_frames(), 3);
        EXPECT_EQ(form.Slider_PLAY->maximum(), 6);
    }
    EXPECT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(reports.empty());
}

// ---- Files the viewer refuses ----

struct Refused_Case {
    const char* name;
    // Writes the file at the path (nothing for a missing file).
    std::function<void(const std::string& path)> write;
    // In the order they must appear. The test also queues one OK for each entry.
    std::vector<std::string> messages;
};

// Gives a header that is still well formed but carries another program's name, in both spellings.
// The file therefore gets past the container and XML checks and is refused for the name alone,
// with a single message.
std::string foreign_header() {
    std::string header = recording_test::header_text([](Cls_XML_header& h) { h.Frames_no(1); });
    for (const auto& [from, to] : {std::pair{"Kestrova", "Vestrova"}, {"kestrova", "vestrova"}}) {
        for (auto at = header.find(from); at != std::string::npos; at = header.find(from, at)) {
            // Both words have eight letters, so the text keeps its length. The new word does not
            // contain the old one, so searching on from the same position finds the next
            // occurrence and the loop ends.
            header.replace(at, 8, to);
        }
    }
    return header;
}

class Refused_Test : public Open_Test, public ::testing::WithParamInterface<Refused_Case> {};

TEST_P(Refused_Test, ClearMessageAndTheViewerStaysEmptyAndUsable) {
    const std::string good = write_heat("good.ve2");
    const std::string bad = (home() / "bad.ve2").string();
    if (GetParam().write) GetParam().write(bad);
    Frm_kanot_2& form = viewer();
    // A good recording is open when the bad one is tried, so the empty viewer checked afterwards
    // also shows that the earlier recording was closed and its readouts cleared.
    form.Handle_Open_File(good);
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());

    for (std::size_t i = 0; i < GetParam().messages.size(); ++i)
        prompts->answer_message(Answer::OK);
    form.Handle_Open_File(bad);
    EXPECT_EQ(prompts->messages_shown(), GetParam().messages);
    for (const auto& shown : prompts->shown())
        EXPECT_EQ(shown.buttons, platform::prompts::Buttons::OK);
    expect_empty(form);
    EXPECT_TRUE(form.Picture_large->Picture().isNull());
    EXPECT_EQ(text(form.Lbl_frameno->text()), "");
    EXPECT_TRUE(reports.empty());

    // The next opening works as ever.
    form.Handle_Open_File(good);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.Picture_large->Image(), shown_field(good, 1, false));
    EXPECT_TRUE(reports.empty());
}

// The cases fail at successive checks. The short file carries the VEK1 mark but is refused for its
// length first; the long run of x passes the length and lacks the record; the cut-off XML sits in
// a proper container. These three give a specific message and then the general one, while the
// other cases give just one.
INSTANTIATE_TEST_SUITE_P(
    Files, Refused_Test,
    ::testing::Values(
        Refused_Case{"Missing", {}, {"File does not exist!"}},
        Refused_Case{"TooShort",
                     [](const std::string& p) { test_support::write_file(p, "VEK1 short"); },
                     {"Corrupt file, (Invalid file length)", "Not a valid kestrova file!"}},
        Refused_Case{
            "NoContainer",
            [](const std::string& p) { test_support::write_file(p, std::string(300'000, 'x')); },
            {"Corrupt file, (No VEK1 record)", "Not a valid kestrova file!"}},
        Refused_Case{"BrokenHeaderText",
                     [](const std::string& p) {
                         test_support::write_file(p, recording_test::container_bytes(
                                                         "<kestrova><num_frames>1</num_fr",
                                                         {recording_test::pattern_frames()[0]}));
                     },
                     {"Corrupt file, (Invalid XML header)", "Not a valid kestrova file!"}},
        Refused_Case{"OtherProgramsHeader",
                     [](const std::string& p) {
                         test_support::write_file(
                             p, recording_test::container_bytes(
                                    foreign_header(), {recording_test::pattern_frames()[0]}));
                     },
                     {"Not a valid kestrova file!"}},
        Refused_Case{
            "NoFrames",
            [](const std::string& p) {
                test_support::write_file(
                    p, recording_test::container_bytes(
                           recording_test::header_text([](Cls_XML_header& h) { h.Frames_no(0); }),
                           {}));
            },
            {"No video frames in this file!"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Helpers ----

TEST(Viewer_Open_File_Size_Text, MebibytesToOneDecimalWithoutATrailingZero) {
    using Viewer_Open::File_Size_Text;
    const test_support::Scoped_Locale locale(test_support::Scoped_Locale::comma());
    // A whole number of mebibytes is written without separator or decimals, and zero is no
    // exception.
    EXPECT_EQ(File_Size_Text(0), "0 Mb");
    EXPECT_EQ(File_Size_Text(11'744'051), "11,2 Mb");
    EXPECT_EQ(File_Size_Text(3 * 1'048'576), "3 Mb");
    // 0.25 and 0.75 MiB: halves go to the even tenth.
    EXPECT_EQ(File_Size_Text(262'144), "0,2 Mb");
    // 0.75 becomes 0.8 under ordinary rounding too; it is the 0.25 above, giving 0.2 and not 0.3,
    // that tells the two rules apart.
    EXPECT_EQ(File_Size_Text(786'432), "0,8 Mb");
    // Larger than a signed 32-bit number can hold, so the size has to be passed and divided in a
    // wider type: 4,000,000,000 / 1,048,576 is about 3814.697. No thousands separator is put in.
    EXPECT_EQ(File_Size_Text(4'000'000'000LL), "3814,7 Mb");
}

TEST(Viewer_Open_File_Size_Text, TheDecimalSeparatorIsTheUsersOwn) {
    // The same byte count as in the comma test, so the separator is all that may differ between
    // the two results.
    const test_support::Scoped_Locale locale(test_support::Scoped_Locale::point());
    EXPECT_EQ(Viewer_Open::File_Size_Text(11'744'051), "11.2 Mb");
}

}  // namespace
