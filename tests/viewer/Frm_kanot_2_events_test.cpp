// The viewer's window events and its own commands: the result and marathon windows
// following the viewer's state, activation, unloading, Exit, the Specials reveal, the
// keep-awake timer, the intro and the display options from the settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_windows.h"
#include "core/Viewer_Menu_Hooks.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
#include "platform/key_state.h"
#include "recording/obj_AVI.h"
#include "support/dv_fixtures.h"
#include "support/private_session_bus.h"
#include "support/window_manager_close.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/viewer_test_support.h"

namespace {

using namespace viewer_test;
using platform::prompts::Answer;
namespace fs = std::filesystem;

// Adds the neighbour windows to the viewer's own set-up before each test, so that a test only has
// to load or show the viewer and can then look up by name which other windows it brought along.
class Events_Test : public Viewer_Test {
  protected:
    void SetUp() override {
        Viewer_Test::SetUp();
        install_neighbours();
    }

    // Only looks the window up and never loads it, so a null result is itself the proof that the
    // viewer left that window unloaded.
    static QWidget* loaded(const char* name) { return Window_Registry::Find(name); }
    // Taken from the outer frame, so that the window system's borders count. The sum is the first
    // column beyond the window: a frame at x 0 and 724 wide gives 724, where QRect::right() would
    // give 723.
    static int right_edge(const QWidget& window) {
        return window.frameGeometry().x() + window.frameGeometry().width();
    }
    std::string stored_position() const {
        return Non_dependant::Read_Ini_Value("windowpos", "Frm_kanot_2", ini().string(), "<none>");
    }
};

TEST_F(Events_Test, ShowingGluesTheResultWindowToTheViewersRightEdge) {
    QWidget& results = Window_Registry::Form<Results_Stand_In>();
    // A place away from the viewer's edge, with a height of its own: gluing has to change x from
    // 10 to the edge but must leave y at 400.
    results.move(10, 400);
    Frm_kanot_2& form = show();

    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(results.frameGeometry().x(), right_edge(form));
    EXPECT_EQ(results.frameGeometry().y(), 400);
    EXPECT_EQ(loaded(marathon_name), nullptr);
}

TEST_F(Events_Test, MinimisingHidesTheResultWindowAndRestoringGluesItAgain) {
    Frm_kanot_2& form = show();
    QWidget* results = loaded(results_name);
    ASSERT_NE(results, nullptr);
    // Pulled off the edge first, so that the last check can only pass if restoring glues the
    // window again and does not merely show it where it was.
    results->move(5, 5);

    form.showMinimized();
    EXPECT_FALSE(results->isVisible());
    // Minimising never loads a marathon window.
    EXPECT_EQ(loaded(marathon_name), nullptr);
    EXPECT_EQ(loaded(settime_name), nullptr);

    form.showNormal();
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->frameGeometry().x(), right_edge(form));
}

TEST_F(Events_Test, MarathonModeShowsTheMarathonWindowsInsteadOfTheResults) {
    // The results are on screen before the viewer is, so the test sees them being hidden and not
    // just never shown.
    Window_Registry::Show<Results_Stand_In>();
    Frm_kanot_2& form = load();
    // Ticked between the load and the show, because the neighbours are chosen when the viewer
    // appears.
    form.item_Marathon->setChecked(true);
    show();

    ASSERT_NE(loaded(marathon_name), nullptr);
    ASSERT_NE(loaded(settime_name), nullptr);
    EXPECT_TRUE(loaded(marathon_name)->isVisible());
    EXPECT_TRUE(loaded(settime_name)->isVisible());
    EXPECT_FALSE(loaded(results_name)->isVisible());

    form.showMinimized();
    EXPECT_FALSE(loaded(marathon_name)->isVisible());
    EXPECT_FALSE(loaded(settime_name)->isVisible());
}

TEST_F(Events_Test, MinimisingGivesBackWhatTheTaskbarHidingTookAway) {
    QWidget other;
    other.resize(200, 100);
    other.show();
    Frm_kanot_2& form = show();
    Non_dependant::Show_Taskbar(0, &other);
    // Without these two preconditions the last check would also pass for a window that had never
    // been full screen.
    ASSERT_TRUE(Module_vek_Globals::b_Taskbar_Hidden);
    ASSERT_TRUE(other.isFullScreen());

    form.showMinimized();
    EXPECT_FALSE(other.isFullScreen());
}

TEST_F(Events_Test, LoadedHiddenForCaptureModeLeavesTheNeighboursAlone) {
    Frm_kanot_2& form = load();
    // Arrange_layout goes by this flag and not by its argument, so the flag has to change first
    // for the landscape layout to be made. The viewer is still hidden here, and laying it out must
    // not load the result window.
    form.m_Rotated = false;
    form.Arrange_layout(false);
    EXPECT_EQ(loaded(results_name), nullptr);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Events_Test, ActivationGivesTheSliderTheFocus) {
    Frm_kanot_2& form = show();
    form.activateWindow();
    // The window system grants activation some time after the request, so the flag and the focus
    // can only be checked once it has arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(Module_canoe::b_Viewer_Activated);
    EXPECT_TRUE(form.Slider_PLAY->hasFocus());
}

TEST_F(Events_Test, UnloadingStopsCapturesClosesTheRecordingAndStoresThePlace) {
    const fs::path file = home() / "heat.dv";
    // The recording is opened from a copy in the test's own home, which keeps the shared fixture
    // file out of it.
    fs::copy_file(test_support::dv_fixtures::pal_test_pattern(), file);
    Frm_kanot_2& form = show();
    form.move(40, 30);
    cls_AVI_handler& recording = Module_recording::obj_AVI();
    ASSERT_TRUE(recording.Open_File(file.string()));
    // Set by hand, as no capture runs in this test; the unload has to clear it.
    Module_canoe::b_Capturing = true;

    EXPECT_TRUE(Window_Registry::Unload(Frm_kanot_2::Form_Name));

    EXPECT_FALSE(recording.File_open());
    EXPECT_FALSE(Module_canoe::b_Capturing);
    // The place is stored in twips, 15 to the pixel: 40 x 15 = 600 and 30 x 15 = 450.
    EXPECT_EQ(stored_position(), "600,450,0,0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Events_Test, TitleBarCloseAsksTheExitQuestionAsFileExitDoes) {
    Frm_kanot_2& form = show();
    const auto close_from_title_bar = [&] { test_support::Close_From_Window_Manager(form); };
    prompts->answer_message(Answer::Cancel);
    close_from_title_bar();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Exiting Kestrova, are you sure?"});
    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact(Frm_kanot_2::Form_Name));
    EXPECT_TRUE(form.isVisible());
    // The place is written by the unload, so after Cancel there must be no entry at all.
    EXPECT_EQ(stored_position(), "<none>");

    prompts->answer_message(Answer::OK);
    close_from_title_bar();
    // A count of zero covers the neighbours too: OK unloads every window, not just the one whose
    // title bar was used.
    EXPECT_EQ(Window_Registry::Count(), 0);
}

TEST_F(Events_Test, ExitAsksAndUnloadsEveryWindow) {
    Frm_kanot_2& form = show();
    prompts->answer_message(Answer::Cancel);
    form.item_exit->trigger();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Exiting Kestrova, are you sure?"});
    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact(Frm_kanot_2::Form_Name));

    prompts->answer_message(Answer::OK);
    form.item_exit->trigger();
    EXPECT_EQ(Window_Registry::Count(), 0);
    // The load puts the window at 0,0 and this test never moves it, so zeros are stored, which is
    // still different from no entry.
    EXPECT_EQ(stored_position(), "0,0,0,0");
}

TEST_F(Events_Test, HelpMenuOpenedWithCtrlRevealsTheSpecialsMenu) {
    platform::key_state::install();
    // A key left down by an earlier test would reveal the menu at the first opening, which has to
    // happen without Ctrl.
    platform::key_state::clear();
    Frm_kanot_2& form = show();
    QAction* specials = form.menu_specials->menuAction();

    // The opening without Ctrl comes first, to show that the later reveal is due to the key and
    // not to opening the menu.
    form.menu_help->popup(form.mapToGlobal(QPoint(10, 10)));
    form.menu_help->hide();
    EXPECT_FALSE(specials->isVisible());

    // The key has to be down while the menu opens, so the release follows only after the menu has
    // been opened and hidden.
    QTest::keyPress(&form, Qt::Key_Control);
    form.menu_help->popup(form.mapToGlobal(QPoint(10, 10)));
    form.menu_help->hide();
    QTest::keyRelease(&form, Qt::Key_Control);
    EXPECT_TRUE(specials->isVisible());

    // It stays for the rest of the run.
    form.menu_help->popup(form.mapToGlobal(QPoint(10, 10)));
    form.menu_help->hide();
    EXPECT_TRUE(specials->isVisible());
    platform::key_state::clear();
}

TEST_F(Events_Test, AboutWindowRevealLoadsTheViewerHidden) {
    const auto previous =
        Viewer_Menu_Hooks::Set_Show_Specials_Hook(&Frm_kanot_2::Reveal_Specials_Menu);
    Viewer_Menu_Hooks::Show_Specials_Menu();
    // The former hook is put back before the checks, because a failing ASSERT leaves the test at
    // once and would pass this hook on to the tests after it.
    Viewer_Menu_Hooks::Set_Show_Specials_Hook(previous);

    // Find does not load anything, so a viewer found here was loaded by the hook.
    auto* form = Window_Registry::Find<Frm_kanot_2>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->menu_specials->menuAction()->isVisible());
}

TEST_F(Events_Test, KeepAwakeTimerTellsTheDesktopAlsoWhileHidden) {
    // A bus of its own keeps the test away from the screen saver service of the desktop it runs
    // on.
    test_support::Private_Session_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection service = bus.connect(QStringLiteral("viewer_screen_saver"));
    test_support::Screen_Saver_Stand_In saver;
    ASSERT_TRUE(saver.serve_on(service));
    bus.connect(QStringLiteral("viewer_program"));
    // The keep-awake calls go out through the connection of this name, so it has to exist before
    // the viewer's timer starts ticking.
    platform::keep_awake::use_bus(QStringLiteral("viewer_program"));

    Frm_kanot_2& form = load();
    // A minute is long for a test: the same timer, ticking faster.
    form.Timer_keyb_event->setInterval(10);
    // Two calls and not one, which shows that the timer repeats.
    test_support::wait_for_activity(saver, 2);
    platform::keep_awake::use_bus({});

    EXPECT_GE(saver.activity, 2);
    EXPECT_FALSE(form.isVisible());
    service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

// Pixels of the picture that are clearly blue, as the intro's texts are.
int blue_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits are strict and leave room for softened letter edges: (40, 40, 220)
            // counts, while (0, 200, 255) does not because of its green.
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++count;
        }
    }
    return count;
}

TEST_F(Events_Test, IntroGrowsFromTheCentreTypesTheSloganAndGoes) {
    Frm_kanot_2& form = show();
    platform::clock::use_fake(1000, {});
    // Read after the clock was replaced, so that both readings come from the same clock. The least
    // time expected is 1800 + 1680 + 1000 = 4480 ms.
    const int32_t start = platform::clock::pc_milliseconds();
    form.Run_Intro();

    // 30 zoom steps and 28 letters of 60 ms, and a second at the end, without events.
    EXPECT_GE(platform::clock::tick_difference(platform::clock::pc_milliseconds(), start),
              30 * 60 + 28 * 60 + 1000);
    EXPECT_FALSE(form.Picture_intro->isVisible());
    EXPECT_EQ(form.m_Intro_X, std::lround(form.centralWidget()->width() / 2.0));
    EXPECT_EQ(form.m_Intro_Y, std::lround(form.centralWidget()->height() / 2.0));
    // The last step: 30/35 of the intro picture (800 x 450), centred.
    const QRect last = form.Picture_intro->geometry();
    // 800 x 30 / 35 is 685.7 and 450 x 30 / 35 is 385.7, rounded to 686 and 386. Half of each, 343
    // and 193, is the distance from the centre to the left and top edges below.
    EXPECT_EQ(last.size(), QSize(686, 386));
    EXPECT_EQ(last.x(), form.m_Intro_X - 343);
    EXPECT_EQ(last.y(), form.m_Intro_Y - 193);
    // The name printed on the picture, the slogan typed over the grown copy.
    EXPECT_GT(blue_pixels(form.Picture_intro_2->Image()), 1000);
    // Shrinking both sides to 30/35 leaves about 73 % of the area: 1000 blue pixels become 857 and
    // then 734 in whole numbers. More blue than that means that the slogan was added to the grown
    // copy.
    EXPECT_GT(blue_pixels(form.Picture_intro->Image()),
              blue_pixels(form.Picture_intro_2->Image()) * 30 / 35 * 30 / 35);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Events_Test, ClickOnTheIntroHidesIt) {
    Frm_kanot_2& form = show();
    // Placed and shown directly, without running the intro, so that only the click can hide it.
    form.Picture_intro->setGeometry(100, 100, 200, 100);
    form.Picture_intro->show();
    QTest::mouseClick(form.Picture_intro, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(form.Picture_intro->isVisible());
}

TEST_F(Events_Test, DisplayOptionsFromTheSettings) {
    Frm_kanot_2& form = load();
    settings("[Canoe]\nShowLanes=UnChecked\nFlipLanes=Checked\nShowGoalline=checked\n");
    std::vector<bool> loading_while_clicked;
    // The signal comes only when the box changes, so one entry means it changed once, and its
    // value tells whether the loading flag was up at that moment.
    QObject::connect(form.Chk_Show_lanemarks, &QCheckBox::toggled,
                     [&] { loading_while_clicked.push_back(Module_canoe::b_Loading_Options); });
    form.Load_Options_from_ini();

    EXPECT_FALSE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_TRUE(form.Chk_Flip_Lanemarks->isChecked());
    EXPECT_FALSE(form.Chk_Show_Goalline->isChecked());  // only "Checked" ticks
    EXPECT_EQ(loading_while_clicked, std::vector<bool>{true});
    EXPECT_FALSE(Module_canoe::b_Loading_Options);

    // With no entries the defaults apply. All three differ from the states just loaded, so a value
    // left over from the first load would be noticed.
    settings("[Canoe]\n");
    form.Load_Options_from_ini();
    EXPECT_TRUE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_FALSE(form.Chk_Flip_Lanemarks->isChecked());
    EXPECT_TRUE(form.Chk_Show_Goalline->isChecked());
}

TEST_F(Events_Test, DisplayBoxesSwitchTheOverlay) {
    using namespace Module_canoe;
    Frm_kanot_2& form = show();
    // The click goes to the left end of the box, where the tick mark is; the empty space after a
    // short label does not react.
    QTest::mouseClick(form.Chk_Show_lanemarks, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(b_Draw_Lanes);
    QTest::mouseClick(form.Chk_Show_lanemarks, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(b_Draw_Lanes);
    QTest::mouseClick(form.Chk_invert_goalline, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(b_Invert_Goalline);
    // A box set by code switches as well, as opening a recording does.
    b_Draw_Goalline = true;
    // setChecked signals only a change, so the box has to be ticked at this point. The flag was
    // set by hand just before, so a false can only come from the box.
    form.Chk_Show_Goalline->setChecked(false);
    EXPECT_FALSE(b_Draw_Goalline);
}

TEST_F(Events_Test, MouseOverTheFramesPutsTheDefaultPointerBack) {
    Frm_kanot_2& form = show();
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30),
                     form.frm_DV_AUX->mapToGlobal(QPointF(30, 30)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Delivered directly to the frame and handled before the call returns, so the pointer can be
    // checked at once. A null override cursor means that nothing is left on the application's
    // cursor stack.
    QApplication::sendEvent(form.frm_DV_AUX, &move);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
