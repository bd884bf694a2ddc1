// The live set-up window: its load from the settings, the options, the lane count, the
// first lane, the live picture from the camera, and the closing with its save question.
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "capture/Frm_fullscreen.h"
#include "capture/Live_Picture_Box.h"
#include "capture/Module_capture_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "live_setup_test_support.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"

namespace {

using live_setup_test::Live_Setup_Test;
using platform::prompts::Answer;
using platform::prompts::Buttons;
namespace fs = std::filesystem;

class Frm_fullscreen_Test : public Live_Setup_Test {
  protected:
    // Marks on the diagonal, the third at (70, 70), five lanes.
    void diagonal() const {
        settings("[Canoe]\nLanes=" + live_setup_test::diagonal_lanes() + "\nLane_num=5\n");
    }
};

// Numbers are listed in collection order, so a test sees both the numbering and the order of the
// marks.
std::vector<int> lane_numbers() {
    std::vector<int> numbers;
    for (const Cls_lane& lane : Module_canoe::col_Lanes) numbers.push_back(lane.Lane_number());
    return numbers;
}

// The second argument is a count, not a last number: counting(0, 16) gives 0 to 15.
std::vector<int> counting(int first, int count) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(first + i);
    return numbers;
}

TEST_F(Frm_fullscreen_Test, FirstLoadShowsEverythingUprightFromLaneOneAndStoresOnlyTheLaneKeys) {
    Frm_fullscreen& form = show();

    EXPECT_EQ(form.windowTitle().toStdString(), "Kestrova live preview");
    EXPECT_TRUE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_TRUE(form.Chk_Show_Goalline->isChecked());
    EXPECT_TRUE(form.Chk_rotate->isChecked());
    EXPECT_FALSE(form.Chk_Flip_Lanemarks->isChecked());
    // The box is four pixels larger each way than the 576 by 720 picture it holds.
    EXPECT_EQ(form.Picture_preview->size(), QSize(580, 724));
    EXPECT_EQ(form.Picture_Size().width, 576);
    EXPECT_EQ(form.Picture_Size().height, 720);
    EXPECT_TRUE(form.Option_first_lane[1]->isChecked());
    // All sixteen marks exist and are numbered whatever the lane count is, which is only 2 here.
    EXPECT_EQ(lane_numbers(), counting(1, 16));

    // Without stored marks the lane count is not read: the control's own value is stored.
    EXPECT_EQ(canoe("Lane_num"), "2");
    EXPECT_EQ(form.Lbl_num_lanes->text().toStdString(), "2");
    EXPECT_EQ(canoe("Lane_Zero"), "False");
    // A load that leaves the option boxes at their defaults does not write the option keys. Only
    // the two lane keys checked above are stored.
    for (const char* key : {"ShowLanes", "FlipLanes", "ShowGoalline", "Rotate"}) {
        EXPECT_EQ(canoe(key), "") << key;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_fullscreen_Test, StoredRotateFalseLaysTheWindowOutLandscapeAndWritesTheOptionsOnce) {
    // ShowLanes and ShowGoalline are left out of the settings on purpose of the check below: this
    // load stores all four options, those two with their default True, unlike a load with nothing
    // stored.
    settings("[Canoe]\nRotate=False\nFlipLanes=True\n");
    Frm_fullscreen& form = show();

    EXPECT_FALSE(form.Chk_rotate->isChecked());
    EXPECT_TRUE(form.Chk_Flip_Lanemarks->isChecked());
    EXPECT_EQ(form.Picture_preview->size(), QSize(724, 580));
    EXPECT_EQ(Module_canoe::obj_Overlay_DIB().Width(), 720);
    EXPECT_EQ(Module_canoe::obj_Overlay_DIB().Height(), 576);
    // The options column stands 20 pixels right of the picture.
    EXPECT_EQ(form.Frm_options->x(), 724 + 20);
    EXPECT_EQ(canoe("ShowLanes"), "True");
    EXPECT_EQ(canoe("FlipLanes"), "True");
    EXPECT_EQ(canoe("ShowGoalline"), "True");
    EXPECT_EQ(canoe("Rotate"), "False");
}

TEST_F(Frm_fullscreen_Test, RotateBoxTurnsThePictureAndStoresTheOptions) {
    Frm_fullscreen& form = show();
    // This box needs no save command. Each click turns the picture and stores the option at once,
    // unlike the other three option boxes.
    form.Chk_rotate->click();
    EXPECT_FALSE(Module_canoe::b_Rotate);
    EXPECT_EQ(form.Picture_preview->size(), QSize(724, 580));
    EXPECT_EQ(canoe("Rotate"), "False");
    form.Chk_rotate->click();
    EXPECT_EQ(form.Picture_preview->size(), QSize(580, 724));
    EXPECT_EQ(canoe("Rotate"), "True");
}

TEST_F(Frm_fullscreen_Test, TheOtherOptionBoxesChangeTheFlagsUntilSaved) {
    Frm_fullscreen& form = show();
    form.Chk_Show_lanemarks->click();
    form.Chk_Flip_Lanemarks->click();
    form.Chk_Show_Goalline->click();
    EXPECT_FALSE(Module_canoe::b_ShowLanes);
    EXPECT_TRUE(Module_canoe::b_FlipLanes);
    EXPECT_FALSE(Module_canoe::b_ShowGoalline);
    // The flags have changed in memory, but the settings are untouched until the save command,
    // which then writes all four options together, the unchanged Rotate included.
    EXPECT_EQ(canoe("ShowLanes"), "");

    form.Cmd_save_options->click();
    EXPECT_EQ(canoe("ShowLanes"), "False");
    EXPECT_EQ(canoe("FlipLanes"), "True");
    EXPECT_EQ(canoe("ShowGoalline"), "False");
    EXPECT_EQ(canoe("Rotate"), "True");
}

TEST_F(Frm_fullscreen_Test, FirstLaneRenumbersTheMarksAndIsStored) {
    Frm_fullscreen& form = show();
    // Choosing the first lane renumbers the existing marks, from 0 to 15 or from 1 to 16, and
    // stores the choice without the save command. The bold font follows the chosen button.
    form.Option_first_lane[0]->click();
    EXPECT_EQ(lane_numbers(), counting(0, 16));
    EXPECT_TRUE(Module_canoe::b_Lane_Zero);
    EXPECT_EQ(canoe("Lane_Zero"), "True");
    EXPECT_TRUE(form.Option_first_lane[0]->font().bold());
    EXPECT_FALSE(form.Option_first_lane[1]->font().bold());

    form.Option_first_lane[1]->click();
    EXPECT_EQ(lane_numbers(), counting(1, 16));
    EXPECT_EQ(canoe("Lane_Zero"), "False");
    EXPECT_TRUE(form.Option_first_lane[1]->font().bold());
}

TEST_F(Frm_fullscreen_Test, StoredLaneZeroCountsOnlyInItsExactSpelling) {
    struct Case {
        const char* stored;
        bool lane_zero;
    };
    // Only the spelling True turns lane zero on. Both other values fall back to numbering from 1
    // and raise no error.
    for (const Case c : {Case{"True", true}, Case{"true", false}, Case{"1", false}}) {
        settings(std::string("[Canoe]\nLane_Zero=") + c.stored + "\n");
        Frm_fullscreen& form = show();
        EXPECT_EQ(form.Option_first_lane[0]->isChecked(), c.lane_zero) << c.stored;
        EXPECT_EQ(Module_canoe::b_Lane_Zero, c.lane_zero) << c.stored;
        EXPECT_EQ(lane_numbers(), counting(c.lane_zero ? 0 : 1, 16)) << c.stored;
        // Without this the next case would not load its own stored value, which is read only when
        // the window loads.
        Window_Registry::Discard_All();
    }
}

TEST_F(Frm_fullscreen_Test, LaneCountStepsWithinTheSixteenMarksAndIsStored) {
    settings("[Canoe]\nLanes=" + live_setup_test::diagonal_lanes() + "\nLane_num=15\n");
    Frm_fullscreen& form = show();
    EXPECT_EQ(form.Lbl_num_lanes->text().toStdString(), "15");

    QTest::mouseClick(form.UpDown_Lanes->Up, Qt::LeftButton);
    EXPECT_EQ(Module_canoe::g_Lane_Num, 16);
    EXPECT_EQ(canoe("Lane_num"), "16");
    // The count is already at 16, the number of marks, so a further step up changes neither the
    // global nor the label.
    QTest::mouseClick(form.UpDown_Lanes->Up, Qt::LeftButton);
    EXPECT_EQ(Module_canoe::g_Lane_Num, 16);
    EXPECT_EQ(form.Lbl_num_lanes->text().toStdString(), "16");

    QTest::mouseClick(form.UpDown_Lanes->Down, Qt::LeftButton);
    EXPECT_EQ(canoe("Lane_num"), "15");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_fullscreen_Test, AStoredLaneCountBeyondTheMarksIsReplacedByTheControlsValue) {
    // A count of 40 has only sixteen marks to stand on. It is not cut down to 16: the control
    // keeps its own value of 2, which also replaces the 40 in the settings.
    settings("[Canoe]\nLanes=" + live_setup_test::diagonal_lanes() + "\nLane_num=40\n");
    Frm_fullscreen& form = show();
    EXPECT_EQ(Module_canoe::g_Lane_Num, 2);
    EXPECT_EQ(canoe("Lane_num"), "2");
    EXPECT_EQ(form.Lbl_num_lanes->text().toStdString(), "2");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_fullscreen_Test, ClosingWithUnsavedChangesAsksAndOkSavesEverything) {
    diagonal();
    Frm_fullscreen& form = show();
    // The spy has to be attached before the window closes, or the signal would go by uncounted.
    QSignalSpy unloaded(&form, &Frm_fullscreen::Preview_Unloaded);
    drag(form, Qt::LeftButton, {70, 70}, {200, 300});
    ASSERT_TRUE(form.Setup_Changed);

    // The question comes up inside the click on the close command, so its answer must already be
    // waiting.
    prompts->answer_message(Answer::OK);
    form.Command_close->click();

    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].text, "Lanes or goal line has been moved. Save your changes?");
    EXPECT_EQ(prompts->shown()[0].title, "Kestrova Settings");
    EXPECT_EQ(prompts->shown()[0].buttons, Buttons::OK_Cancel);
    // Return on the question keeps the work: OK, not Cancel, is its default.
    EXPECT_EQ(prompts->shown()[0].default_answer, Answer::OK);
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
    // The third mark's six digits start at offset 12, after two groups of six, and hold the place
    // it was dragged to, (200, 300).
    EXPECT_EQ(canoe("Lanes").substr(12, 6), "200300");
    EXPECT_FALSE(canoe("Goalline").empty());
    EXPECT_EQ(canoe("Rotate"), "True");
    EXPECT_GE(unloaded.count(), 1);
}

TEST_F(Frm_fullscreen_Test, CancelToTheSaveQuestionClosesWithoutStoringLanesOrGoalLine) {
    diagonal();
    Frm_fullscreen& form = show();
    QSignalSpy unloaded(&form, &Frm_fullscreen::Preview_Unloaded);
    drag(form, Qt::LeftButton, {70, 70}, {200, 300});

    // Cancel here refuses the saving, not the closing: the window still goes, and the dragged mark
    // is lost.
    prompts->answer_message(Answer::Cancel);
    form.close();

    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
    EXPECT_EQ(canoe("Lanes"), live_setup_test::diagonal_lanes());
    // The settings written by diagonal() have no goal line, so a value here would mean that the
    // close had stored one.
    EXPECT_EQ(canoe("Goalline"), "");
    EXPECT_EQ(unloaded.count(), 1);
}

TEST_F(Frm_fullscreen_Test, ActivationForgetsTheChangesSoClosingAsksNothing) {
    diagonal();
    Frm_fullscreen& form = show();
    drag(form, Qt::LeftButton, {70, 70}, {200, 300});
    ASSERT_TRUE(form.Setup_Changed);

    // The window is already active, so a second one must take the activation first for the return
    // to count as a new one. The waits are needed because the window system reports activation
    // through the event loop.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    // Becoming active clears the flag though the mark has been moved, and the close looks only at
    // the flag.
    EXPECT_FALSE(form.Setup_Changed);

    form.Command_close->click();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
}

TEST_F(Frm_fullscreen_Test, SavingClearsTheChangeSoClosingAsksNothing) {
    diagonal();
    Frm_fullscreen& form = show();
    drag(form, Qt::LeftButton, {70, 70}, {200, 300});
    // Saving stores the moved mark and clears the flag, so the close that follows finds nothing to
    // ask about.
    form.Cmd_save_options->click();
    EXPECT_FALSE(form.Setup_Changed);
    form.close();
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Frm_fullscreen_Test, FullPreviewUncheckedClosesButOnlyTheCloseCommandLeavesLiveMode) {
    {
        Frm_fullscreen& form = show();
        ASSERT_TRUE(form.item_full_preview->isChecked());
        // The item is checked while the window is open, so triggering it unchecks it and closes
        // the window. The run mode stays 1, which is live mode.
        form.item_full_preview->trigger();
        EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
        EXPECT_EQ(Module_vek_Globals::g_Run_Mode, 1);
    }
    {
        Frm_fullscreen& form = show();
        // The window closed above is gone, so this block loads another one. Its close command also
        // sets the run mode back to 0.
        form.item_close->trigger();
        EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
        EXPECT_EQ(Module_vek_Globals::g_Run_Mode, 0);
    }
}

TEST_F(Frm_fullscreen_Test, AFailingSettingsWriteSaysSoAndLeavesTheFileAsItWas) {
    diagonal();
    Frm_fullscreen& form = show();
    drag(form, Qt::LeftButton, {70, 70}, {200, 300});
    // The content is kept from before the save so that the whole file can be compared, not just
    // single keys.
    const std::string before = test_support::read_file(ini());
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::group_read);
    // Every failed write brings up its own message, so an answer is queued for each of the six.
    for (int i = 0; i < 6; ++i) prompts->answer_message(Answer::OK);

    form.Cmd_save_options->click();

    // Write permission is given back before the checks, because a failing ASSERT leaves the test
    // at once and would otherwise leave the file read-only.
    fs::permissions(ini(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test_support::read_file(ini()), before);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 6u);  // the four options, the goal line and the lanes
    for (const std::string& text : shown) {
        EXPECT_TRUE(text.starts_with("Writing to INI file failed!")) << text;
    }
    // A failed save leaves the window open.
    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
}

TEST_F(Frm_fullscreen_Test, EverySecondCameraFrameIsPaintedWithItsDvData) {
    Frm_fullscreen& form = show();
    auto capture = camera(form);
    // A deep copy is taken so that later painting cannot alter the picture used for comparison.
    const QImage black = form.Picture_preview->Image().copy();

    // The first frame of each pair is skipped: neither the picture nor the DV data changes until
    // the second arrives.
    deliver(1);
    EXPECT_EQ(form.Picture_preview->Image(), black);
    EXPECT_TRUE(form.Lbl_Shutter->text().isEmpty());

    deliver(1);
    EXPECT_NE(form.Picture_preview->Image(), black);
    // An upright window shows the camera's frame turned, so the painted picture is 576 wide and
    // 720 high.
    EXPECT_EQ(form.Picture_preview->Image().size(), QSize(576, 720));
    EXPECT_TRUE(form.Lbl_Shutter->text().startsWith("1/"));
    EXPECT_FALSE(form.Lbk_camera_time->text().isEmpty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_fullscreen_Test, DvMetadataIsPrintedInYellowOnlyWhileChecked) {
    // Counts pure yellow pixels in the top left 300 by 120 of the picture. The mask drops the
    // alpha byte, so only red, green and blue are compared.
    auto yellow_in_corner = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) ++count;
        return count;
    };
    Frm_fullscreen& form = show();
    auto capture = camera(form);
    deliver(2);
    EXPECT_EQ(yellow_in_corner(form.Picture_preview->Image()), 0);

    form.item_display_metadata->trigger();
    EXPECT_TRUE(Module_capture::b_Display_DV_Metadata);
    // Two frames are delivered after each change, because only every second one is painted and the
    // picture on show would otherwise be the old one.
    deliver(2);
    // How many pixels the text covers depends on the font, so the check asks for more than 50
    // instead of an exact number.
    EXPECT_GT(yellow_in_corner(form.Picture_preview->Image()), 50);

    form.item_display_metadata->trigger();
    EXPECT_FALSE(Module_capture::b_Display_DV_Metadata);
    deliver(2);
    EXPECT_EQ(yellow_in_corner(form.Picture_preview->Image()), 0);
}

TEST_F(Frm_fullscreen_Test, TheHiddenSettingsMenuAsksForTheEventNameThroughTheViewer) {
    Frm_fullscreen& form = show();
    EXPECT_FALSE(form.menu_settings->menuAction()->isVisible());
    prompts->answer_input("Spring Regatta");
    // The menu is not visible, but its action can still be triggered from code, and the name given
    // is stored without the save command.
    form.item_event_name->trigger();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].text, "Enter event name!");
    EXPECT_EQ(canoe("event_name"), "Spring Regatta");
}

TEST_F(Frm_fullscreen_Test, TheLivePictureShowsTheLaneCountsMarksOnlyWhileLaneMarkersAreShown) {
    diagonal();
    Frm_fullscreen& form = show();
    auto capture = camera(form);
    // Looks for the marks' fill colour around the given point and tells whether any was found.
    auto mark_at = [&form](int x, int y) {
        return live_setup_test::colour_centre(form.Picture_preview->Image(),
                                              live_setup_test::Mark_Fill, x, y, 10)
            .has_value();
    };
    deliver(2);
    // With five lanes stored, marks are drawn up to the fifth, at 30 + 20 * 4 = 110. The sixth, at
    // 130, still exists in the collection but is not drawn.
    EXPECT_TRUE(mark_at(110, 110));   // the fifth mark
    EXPECT_FALSE(mark_at(130, 130));  // the sixth is beyond the lane count

    form.Chk_Show_lanemarks->click();
    // The unchecked box takes effect in the picture with the next painted frame, hence another two
    // frames before looking again.
    deliver(2);
    EXPECT_FALSE(mark_at(110, 110));
}

}  // namespace
