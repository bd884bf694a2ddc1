/*
 * Drives Kestrova_exit through its outcomes: cancelled, confirmed, started again while running,
 * blocked by a window, and failed. Small window classes stand in for the real forms; each writes
 * its name to the shared unloads list when asked to close, so the tests can check both the order
 * of unloading and repeated attempts. The fixture points the settings at a temporary home, fakes
 * the clock and collects error reports. A test first loads windows and sets globals, then queues a
 * prompt answer if b_Compiled is true, calls the exit, and finally compares the registry, the
 * list, the flags and the stored positions.
 */
#include "core/Module_canoe_exit.h"

#include <gtest/gtest.h>

#include "support/capture_stand_in.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_windows.h"
#include "core/Registered_Window.h"
#include "core/Window_Position.h"
#include "platform/clock.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {
namespace clock = platform::clock;
using Answer = platform::prompts::Answer;
using namespace Module_vek_Globals;

// Unloads are counted per window name.
std::vector<std::string> unloads;

// A window that keeps its place, as the viewer and the result window do.
template <const char* Name>
class Placed_Window : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = Name;

  protected:
    void closeEvent(QCloseEvent* e) override {
        // The name is logged before the place is stored, so the list shows the attempt to close
        // and not only its success.
        unloads.emplace_back(Name);
        Window_Position::Store(*this);
        e->accept();
    }
};

// These are named arrays because a string literal cannot be a template argument, while an array
// with static storage can. The same text serves as form name, log entry and key for the stored
// position.
constexpr char viewer_name[] = "Frm_kanot_2";
constexpr char results_name[] = "Frm_results";
using Frm_kanot_2 = Placed_Window<viewer_name>;
using Frm_results = Placed_Window<results_name>;

// A window whose unload loads another, so a later pass has to take it.
class Frm_export : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = "Frm_export";

  protected:
    void closeEvent(QCloseEvent* e) override {
        unloads.emplace_back("Frm_export");
        // Loading happens in the middle of the exit's own walk over the windows, so the set of
        // loaded windows grows while it is being emptied.
        Window_Registry::Form<Frm_results>();
        e->accept();
    }
};

// A window that refuses to unload.
class Frm_stubborn : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = "Frm_stubborn";

  protected:
    void closeEvent(QCloseEvent* e) override {
        unloads.emplace_back("Frm_stubborn");
        // An ignored close event leaves the window loaded. The log entry above is still made, so
        // every attempt on this window can be counted.
        e->ignore();
    }
};

using test_support::Capture_Stand_In;

// Each test starts with an empty unload list, its own ini path and a known time. The error
// reporter appends to reports, which lets a test tell a silent run from a reported failure.
class Exit_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The list lives at namespace scope and outlasts the fixture, so names from an earlier
        // test would otherwise spoil the comparison of the order.
        unloads.clear();
        g_Ini_Path = (home() / "Kestrova.ini").string();
        // With a fake clock, the time spent settling can be compared exactly instead of within a
        // tolerance.
        clock::use_fake(1000, clock::Date_Time{2026, 5, 1, 10, 0, 0, 0});
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }

    // Loads the viewer first and the results second, which is also the order in which the tests
    // expect them to unload. The moves are in pixels while positions are stored in twips, 15 to a
    // pixel: 80,40 becomes 1200,600 and 100,60 becomes 1500,900.
    void load_viewer_and_results() {
        Window_Registry::Show<Frm_kanot_2>().move(80, 40);
        Window_Registry::Show<Frm_results>().move(100, 60);
    }

    // Reads the raw text that a closing window stored. The tests take "N/A" to mean that no
    // position was written for that window.
    std::string position(const char* window) {
        return Non_dependant::Read_Ini_Value("windowpos", window, g_Ini_Path, "");
    }

    std::vector<Error_Report_Call> reports;
};

TEST_F(Exit_Test, AnsweredCancelEverythingStays) {
    // The question is asked only when this flag is true; with the flag false the exit goes ahead
    // without asking.
    b_Compiled = true;
    load_viewer_and_results();
    auto capture = std::make_shared<Capture_Stand_In>();
    Module_canoe::obj_Capture = capture;
    Module_canoe::b_Capturing = true;
    prompts->answer_message(Answer::Cancel);

    Module_canoe::Kestrova_exit();

    ASSERT_EQ(prompts->shown().size(), 1u);
    const auto& question = prompts->shown()[0];
    EXPECT_EQ(question.text, "Exiting Kestrova, are you sure?");
    EXPECT_EQ(question.title, "Kestrova Exit");
    EXPECT_EQ(question.buttons, platform::prompts::Buttons::OK_Cancel);
    // Cancel is the preselected button, so confirming the box by reflex does not end the program.
    EXPECT_EQ(question.default_answer, Answer::Cancel);
    EXPECT_FALSE(b_Exiting);
    EXPECT_EQ(Window_Registry::Count(), 2);
    EXPECT_TRUE(unloads.empty());
    EXPECT_EQ(capture->stops, 0);
    EXPECT_TRUE(Module_canoe::b_Capturing);
    // No close event ran, so the viewer never stored a position.
    EXPECT_EQ(position(viewer_name), "N/A");
}

TEST_F(Exit_Test, AnsweredOkEveryWindowUnloadsAndStoresItsPlace) {
    b_Compiled = true;
    load_viewer_and_results();
    // The tone object is only held and released here; a token stands in for it.
    static int token = 0;
    bool midi_released = false;
    // The deleter only sets a flag, because the pointer really leads to an int and must never be
    // destroyed as a Cls_audio_play. The global holds the sole reference, so the flag turns true
    // exactly when the exit lets go of it.
    Module_canoe::obj_Midi = std::shared_ptr<Cls_audio_play>(
        reinterpret_cast<Cls_audio_play*>(&token), [&](Cls_audio_play*) { midi_released = true; });
    prompts->answer_message(Answer::OK);

    Module_canoe::Kestrova_exit();

    EXPECT_EQ(Window_Registry::Count(), 0);
    // Each name occurs once: a window that accepted its close is not asked again.
    EXPECT_EQ(unloads, (std::vector<std::string>{"Frm_kanot_2", "Frm_results"}));
    EXPECT_TRUE(b_Exiting);
    EXPECT_EQ(Module_canoe::obj_Midi, nullptr);
    EXPECT_TRUE(midi_released);
    EXPECT_EQ(position(viewer_name), "1200,600,0,0");
    EXPECT_EQ(position(results_name), "1500,900,0,0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Exit_Test, DevelopmentRunAsksNothingAndLaterPassesTakeWindowsLoadedByUnloads) {
    Window_Registry::Form<Frm_export>();
    Window_Registry::Form<Frm_kanot_2>();

    Module_canoe::Kestrova_exit();

    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(Window_Registry::Count(), 0);
    // Frm_export closes first and loads Frm_results while doing so. Frm_kanot_2 was already
    // waiting, so the newcomer comes last.
    EXPECT_EQ(unloads, (std::vector<std::string>{"Frm_export", "Frm_kanot_2", "Frm_results"}));
    // Frm_results was loaded by the unload and never shown, yet it still goes through its close
    // event and stores a position.
    EXPECT_NE(position(results_name), "N/A");
}

TEST_F(Exit_Test, RunningCaptureIsStoppedAndLeftToSettle) {
    load_viewer_and_results();
    auto capture = std::make_shared<Capture_Stand_In>();
    Module_canoe::obj_Capture = capture;
    Module_canoe::b_Capturing = true;
    // A frame event already queued runs while the exit settles, and sees the exit.
    bool frame_saw_exit = false;
    bool windows_there_for_frame = false;
    // The timer can fire only once events are processed, which happens inside the exit. It records
    // what a late frame would find: b_Exiting already set, capturing already off, and both windows
    // still loaded. Were the windows unloaded before the wait, such a frame would meet forms that
    // are gone.
    QTimer::singleShot(0, qApp, [&] {
        frame_saw_exit = b_Exiting && !Module_canoe::b_Capturing;
        windows_there_for_frame = Window_Registry::Count() == 2;
    });
    const int32_t before = clock::pc_milliseconds();

    Module_canoe::Kestrova_exit();

    EXPECT_EQ(capture->stops, 1);
    EXPECT_FALSE(Module_canoe::b_Capturing);
    EXPECT_TRUE(frame_saw_exit);
    EXPECT_TRUE(windows_there_for_frame);
    // The settling takes 1500 milliseconds on the fake clock, 50 times 30.
    EXPECT_EQ(clock::tick_difference(clock::pc_milliseconds(), before), 50 * 30);
    EXPECT_EQ(Window_Registry::Count(), 0);
}

TEST_F(Exit_Test, SecondExitDuringTheExitIsIgnored) {
    b_Compiled = true;
    load_viewer_and_results();
    Module_canoe::obj_Capture = std::make_shared<Capture_Stand_In>();
    Module_canoe::b_Capturing = true;
    prompts->answer_message(Answer::OK);  // only the first exit asks
    // Another Exit click handled while the exit lets events run.
    bool nested_ran = false;
    // Queued before the outer exit starts, so the inner call runs while the outer one is waiting
    // for the capture to settle. It has to return without a second question and without touching
    // the windows.
    QTimer::singleShot(0, qApp, [&] {
        Module_canoe::Kestrova_exit();
        nested_ran = true;
    });

    Module_canoe::Kestrova_exit();

    EXPECT_TRUE(nested_ran);
    // One question for two calls shows that the inner exit stopped before asking.
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_TRUE(b_Exiting);
    EXPECT_EQ(unloads, (std::vector<std::string>{"Frm_kanot_2", "Frm_results"}));
    EXPECT_EQ(Window_Registry::Count(), 0);

    // Once the exit is over, Exit works again.
    Window_Registry::Form<Frm_kanot_2>();
    // b_Compiled is still true, so this exit asks again and needs an answer of its own.
    prompts->answer_message(Answer::OK);
    Module_canoe::Kestrova_exit();
    EXPECT_EQ(Window_Registry::Count(), 0);
}

TEST_F(Exit_Test, WindowThatRefusesToUnloadStopsTheExit) {
    Window_Registry::Form<Frm_stubborn>();
    Window_Registry::Form<Frm_kanot_2>();

    Module_canoe::Kestrova_exit();  // returns instead of going round for ever

    EXPECT_EQ(Window_Registry::Loaded_Names(), (std::vector<std::string>{"Frm_stubborn"}));
    // The first pass tries both windows and only Frm_kanot_2 goes. The second pass tries
    // Frm_stubborn alone, unloads nothing, and the exit gives up.
    EXPECT_EQ(unloads, (std::vector<std::string>{"Frm_stubborn", "Frm_kanot_2", "Frm_stubborn"}));
    // The flag is taken back because the program goes on running with the window that stayed.
    EXPECT_FALSE(b_Exiting);
}

TEST_F(Exit_Test, TaskbarHiddenByTheViewerIsShownAfterTheLastWindow) {
    // A plain QWidget is not in the window registry, so the exit does not unload it. It has to
    // outlive the call, since the exit changes its state.
    QWidget desktop_window;  // stands in for what Show_Taskbar turned full screen
    Non_dependant::Show_Taskbar(0, &desktop_window);
    load_viewer_and_results();

    Module_canoe::Kestrova_exit();

    EXPECT_FALSE(desktop_window.isFullScreen());
    EXPECT_TRUE(b_Taskbar_Hidden);
}

TEST_F(Exit_Test, FailureIsReportedAndLeavesTheWindows) {
    class Failing_Prompts final : public platform::prompts::Backend {
      public:
        // Throwing here makes the exit fail at its question, before any window is unloaded.
        Answer message_box(const platform::prompts::Message&) override {
            throw std::runtime_error("prompt failed");
        }
        std::optional<std::string> input_box(const std::string&, const std::string&,
                                             const std::string&) override {
            return {};
        }
        std::optional<std::string> open_file(const platform::prompts::File_Request&) override {
            return {};
        }
        std::optional<std::string> save_file(const platform::prompts::File_Request&) override {
            return {};
        }
        std::optional<std::string> choose_folder(const platform::prompts::File_Request&) override {
            return {};
        }
    };
    b_Compiled = true;
    load_viewer_and_results();
    // The scripted backend is kept and put back after the call, so that the fixture's prompts are
    // in place again for the rest of the test.
    auto scripted = platform::prompts::set_backend(std::make_unique<Failing_Prompts>());

    Module_canoe::Kestrova_exit();

    platform::prompts::set_backend(std::move(scripted));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Kestrova_exit of Module Module_canoe");
    EXPECT_EQ(reports[0].errline, 60);
    // Unlike after Cancel, the flag remains set when the exit fails.
    EXPECT_TRUE(b_Exiting);
    EXPECT_EQ(Window_Registry::Count(), 2);
}

TEST_F(Exit_Test, TraceFollowsTheSteps) {
    // The listener is opened before the exit so that the first trace line is not lost.
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    Window_Registry::Form<Frm_kanot_2>();

    Module_canoe::Kestrova_exit();

    std::vector<std::string> traced;
    while (const auto line = viewer.receive(200)) traced.push_back(*line);
    const std::vector<std::string> expected{
        "********Canoe_exit start", "********Canoe_exit captures stopped",
        "********obj_Midi nothing", "About to unload Frm_kanot_2",
        "Unloaded Frm_kanot_2",     "forms.count = 0",
        "******Canoe_exit end"};
    // The loop below indexes traced by the expected count, so a differing size has to end the test
    // here.
    ASSERT_EQ(traced.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The text is matched between the prefix separator and the closing tab. Nothing may follow
        // it, while the varying prefix is left out of the comparison.
        EXPECT_NE(traced[i].find(": " + expected[i] + "\t"), std::string::npos) << traced[i];
    }
}

}  // namespace
