// Dragging lane marks and goal-line ends on the live picture, the two resets and the
// texts they are stored in.
#include <QTest>

#include "capture/Frm_fullscreen.h"
#include "core/Window_Registry.h"
#include "live_setup_test_support.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace {

using live_setup_test::Live_Setup_Test;
using platform::prompts::Answer;
using platform::prompts::Buttons;
namespace M = Module_canoe;

// Equality is defaulted so that EXPECT_EQ can compare whole points, and the stream operator below
// lets a failing check print both coordinates.
struct Place {
    int x;
    int y;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

// The position counts from 1 and is the mark's place in the collection, not its lane number, which
// may start at 0. On the diagonal, position n stands at 30 + 20 * (n - 1) both ways, so the third
// is (70, 70) and the sixteenth (330, 330).
Place mark(int position) {
    const Cls_lane& lane = M::col_Lanes.Item(position);
    return {lane.X(), lane.Y()};
}

Place first_end() {
    return {M::g_Goal_X1, M::g_Goal_Y1};
}

Place second_end() {
    return {M::g_Goal_X2, M::g_Goal_Y2};
}

QPointF at(Place p) {
    return QPointF(p.x, p.y);
}

class Frm_fullscreen_Editing_Test : public Live_Setup_Test {
  protected:
    // Marks on the diagonal (the third at (70, 70)), the goal line from (300, 100) to
    // (300, 600), the picture upright or lying.
    Frm_fullscreen& show_set_up(bool rotated = true,
                                const std::string& goalline = "300,100,300,600") {
        // The settings must be written before the window is shown, because it reads marks, goal
        // line and turn as it loads. The goal line is one text of four numbers, x and y of the
        // first end and then of the second.
        settings("[Canoe]\nLanes=" + live_setup_test::diagonal_lanes() + "\nLane_num=5\nGoalline=" +
                 goalline + "\nRotate=" + (rotated ? "True" : "False") + "\n");
        return show();
    }
};

TEST_F(Frm_fullscreen_Editing_Test, ALeftDragMovesAMarkByThePointersTravel) {
    Frm_fullscreen& form = show_set_up();
    // The press lands 2 right of and 4 above the mark, and the mark keeps that offset instead of
    // jumping to the pointer. The travel is (330.4, 230.6), so (70, 70) becomes (400.4, 300.6),
    // rounded to (400, 301).
    drag(form, Qt::LeftButton, {72, 66}, {402.4, 296.6});
    EXPECT_EQ(mark(3), (Place{400, 301}));
    EXPECT_TRUE(form.Setup_Changed);
    // Once the button is released no mark is held or selected, which both globals show as -1.
    EXPECT_EQ(M::g_Moving_Lane, -1);
    EXPECT_EQ(M::g_Selected_Lane, -1);
    // The goal line did not move with it.
    EXPECT_EQ(first_end(), (Place{300, 100}));
}

TEST_F(Frm_fullscreen_Editing_Test, ADragPastAnEdgeLeavesTheMarkAtItsLastPlaceInsideThePicture) {
    struct Case {
        bool rotated;
        int position;
        QPointF to;
        Place expected;
    };
    // An upright picture is 576 by 720 and a lying one 720 by 576. A mark may stand from 1 to one
    // less than the size, so the far limits are 575 and 719 upright and swap when lying. Only the
    // coordinate that leaves the picture is held: (30, -40) ends at (30, 1).
    const Case cases[] = {
        {true, 1, {-40, 30}, {1, 30}},       {true, 1, {30, -40}, {30, 1}},
        {true, 16, {650, 330}, {575, 330}},  {true, 16, {330, 790}, {330, 719}},
        {false, 16, {790, 330}, {719, 330}}, {false, 16, {330, 650}, {330, 575}},
        {false, 1, {-5, -5}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rotated ? "upright " : "lying ") << c.position);
        Frm_fullscreen& form = show_set_up(c.rotated);
        const Place start = mark(c.position);
        drag(form, Qt::LeftButton, at(start), c.to);
        EXPECT_EQ(mark(c.position), c.expected);
        EXPECT_TRUE(form.Setup_Changed);
        form.Cmd_save_options->click();
        // Sixteen marks of six digits, three for x and three for y, make 96 characters. Position
        // 16 starts at offset 90, and (575, 330) is stored there as 575330, while (1, 30) needs
        // its leading zeros: 001030.
        const std::string lanes = canoe("Lanes");
        EXPECT_EQ(lanes.size(), 96u);
        char group[8];
        std::snprintf(group, sizeof group, "%03d%03d", c.expected.x, c.expected.y);
        EXPECT_EQ(lanes.substr(6 * (c.position - 1), 6), group);
        // The window is dropped after each case so that the next one loads afresh from its own
        // settings and turn.
        Window_Registry::Discard_All();
    }
}

TEST_F(Frm_fullscreen_Editing_Test, ADragPastAnEdgeLeavesAGoalEndAtItsLastPlaceInsideThePicture) {
    struct Case {
        bool rotated;
        int end;
        QPointF to;
        Place expected;
    };
    const Case cases[] = {
        {true, 1, {300, -60}, {300, 1}},    {true, 2, {700, 500}, {575, 500}},
        {true, 2, {300, 800}, {300, 719}},  {false, 1, {-60, 100}, {1, 100}},
        {false, 2, {300, 700}, {300, 575}}, {false, 2, {760, 500}, {719, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.rotated ? "upright end " : "lying end ") << c.end);
        // The second end starts at y 500 here, not the fixture's usual 600, because a lying
        // picture is only 576 high and the drag has to begin inside it.
        Frm_fullscreen& form = show_set_up(c.rotated, "300,100,300,500");
        const Place start = c.end == 1 ? first_end() : second_end();
        drag(form, Qt::LeftButton, at(start), c.to);
        EXPECT_EQ(c.end == 1 ? first_end() : second_end(), c.expected);
        // The end that was not dragged has to stay where the settings put it.
        EXPECT_EQ(c.end == 1 ? second_end() : first_end(),
                  (c.end == 1 ? Place{300, 500} : Place{300, 100}));
        EXPECT_TRUE(form.Setup_Changed);
        EXPECT_EQ(M::g_Goal_End_Grabbed, 0);
        Window_Registry::Discard_All();
    }
}

TEST_F(Frm_fullscreen_Editing_Test, ALeftClickOnAMarkWinsOverAGoalEndUnderIt) {
    // The goal line's first end is laid exactly on the third mark, so one press hits both. The
    // mark is tried first and takes the drag, leaving the end at (70, 70).
    Frm_fullscreen& form = show_set_up(true, "070,070,300,600");
    drag(form, Qt::LeftButton, {70, 70}, {120, 200});
    EXPECT_EQ(mark(3), (Place{120, 200}));
    EXPECT_EQ(first_end(), (Place{70, 70}));
    (void)form;
}

TEST_F(Frm_fullscreen_Editing_Test, TheRightButtonMovesGoalEndsButNotMarks) {
    Frm_fullscreen& form = show_set_up();
    // Marks answer to the left button only, at least against the right one tried here, while goal
    // ends follow the right and the middle button too.
    drag(form, Qt::RightButton, {70, 70}, {200, 200});
    EXPECT_EQ(mark(3), (Place{70, 70}));
    drag(form, Qt::RightButton, {300, 600}, {250, 640});
    EXPECT_EQ(second_end(), (Place{250, 640}));
    drag(form, Qt::MiddleButton, {300, 100}, {310, 90});
    EXPECT_EQ(first_end(), (Place{310, 90}));
}

TEST_F(Frm_fullscreen_Editing_Test, WithTheGoalLineHiddenNoEndCanBeGrabbed) {
    Frm_fullscreen& form = show_set_up();
    form.Chk_Show_Goalline->click();
    // The press is exactly on the second end, so only the hidden line can be the reason that
    // nothing is grabbed.
    drag(form, Qt::LeftButton, {300, 600}, {250, 640});
    EXPECT_EQ(second_end(), (Place{300, 600}));
    EXPECT_EQ(M::g_Goal_End_Grabbed, 0);
}

TEST_F(Frm_fullscreen_Editing_Test,
       LockedLanesOfTheViewersRecordingKeepTheirMarksAndTheEndsUnderThem) {
    // The lock comes from the recording open in the viewer, not from the settings, so the heat is
    // written and opened before the window is shown.
    const std::string heat =
        write_heat("locked.ve2", [](cls_AVI_handler& h) { h.Lanes_locked(true); });
    ASSERT_TRUE(Module_recording::obj_AVI().Open_File(heat));
    Frm_fullscreen& form = show_set_up(true, "070,070,300,600");

    // A locked mark still takes the press: it does not move, but the goal end under it is not
    // grabbed either. The change flag is set all the same.
    drag(form, Qt::LeftButton, {70, 70}, {120, 200});
    EXPECT_EQ(mark(3), (Place{70, 70}));
    EXPECT_EQ(first_end(), (Place{70, 70}));
    EXPECT_TRUE(form.Setup_Changed);

    // This end has no mark over it, so the lock on the lanes does not hold it back.
    drag(form, Qt::LeftButton, {300, 600}, {250, 640});
    EXPECT_EQ(second_end(), (Place{250, 640}));
    EXPECT_TRUE(form.Lbl_lanes_locked->isHidden());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_fullscreen_Editing_Test, AClickOnNothingChangesNothing) {
    Frm_fullscreen& form = show_set_up();
    // The press at (500, 400) is far from the marks, which end at (330, 330), and from both goal
    // ends, so the drag has nothing to carry.
    drag(form, Qt::LeftButton, {500, 400}, {520, 420});
    EXPECT_FALSE(form.Setup_Changed);
    EXPECT_EQ(canoe("Lanes"), live_setup_test::diagonal_lanes());
}

TEST_F(Frm_fullscreen_Editing_Test, TheResetsAskFirstAndCancelChangesNothing) {
    Frm_fullscreen& form = show_set_up();
    // Each answer is queued before the action that asks, since the question is answered while
    // trigger() is still running.
    prompts->answer_message(Answer::Cancel);
    form.item_reset_positions->trigger();
    prompts->answer_message(Answer::Cancel);
    form.item_reset_goal_line->trigger();

    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown()[0].text, "This will reset all lane positions, are you sure?");
    EXPECT_EQ(prompts->shown()[1].text, "This will reset Goal line position, are you sure?");
    for (const auto& question : prompts->shown()) {
        EXPECT_EQ(question.title, "Kestrova Exit");
        EXPECT_EQ(question.buttons, Buttons::OK_Cancel);
        EXPECT_EQ(question.default_answer, Answer::Cancel);
    }
    EXPECT_EQ(mark(16), (Place{330, 330}));
    EXPECT_EQ(first_end(), (Place{300, 100}));
    EXPECT_FALSE(form.Setup_Changed);
}

TEST_F(Frm_fullscreen_Editing_Test, ResetGoalLineCentresItForThePicturesTurn) {
    for (const bool rotated : {false, true}) {
        Frm_fullscreen& form = show_set_up(rotated);
        prompts->answer_message(Answer::OK);
        form.item_reset_goal_line->trigger();
        EXPECT_TRUE(form.Setup_Changed);
        form.Cmd_save_options->click();
        // The line stands at half the width and runs from a tenth of the height to nine tenths.
        // Upright that is x 288, y 72 to 648. Lying it is x 360, with 57.6 and 518.4 rounded to 58
        // and 518.
        EXPECT_EQ(canoe("Goalline"), rotated ? "288,072,288,648" : "360,058,360,518");
        Window_Registry::Discard_All();
    }
}

TEST_F(Frm_fullscreen_Editing_Test, ResetLanePositionsPutsTheMarksOnTheDiagonal) {
    // Only two groups are stored, both at (100, 200), so the sixteen groups found after saving can
    // only come from the reset.
    settings("[Canoe]\nLanes=100200100200\nLane_num=5\n");
    Frm_fullscreen& form = show();
    prompts->answer_message(Answer::OK);
    form.item_reset_positions->trigger();
    EXPECT_TRUE(form.Setup_Changed);
    form.Cmd_save_options->click();
    EXPECT_EQ(canoe("Lanes"), live_setup_test::diagonal_lanes());
    EXPECT_TRUE(canoe("Lanes").starts_with("030030050050"));
    EXPECT_TRUE(canoe("Lanes").ends_with("330330"));
}

TEST_F(Frm_fullscreen_Editing_Test, NoMarksStoreNothingUnderLanes) {
    Frm_fullscreen& form = show_set_up();
    while (!M::col_Lanes.empty()) M::col_Lanes.Remove(1);
    // The file is emptied after the load, so what is read back below was written by this save. The
    // goal line is still in memory and is stored even though there are no marks.
    settings("[Canoe]\n");
    form.Cmd_save_options->click();
    EXPECT_EQ(canoe("Lanes"), "");
    EXPECT_EQ(canoe("Goalline"), "300,100,300,600");
}

}  // namespace
