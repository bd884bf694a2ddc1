/*
 * Drives the start-up window with simulated clicks and menu actions, then checks the settings
 * file, the window registry and the prompts. A test writes the settings first, installs the mode
 * windows if it needs them and only then calls start, because loading the window reads the
 * settings. Go hands over to the functions installed in Program_Modes, which note their calls in a
 * shared list. The registry tells the fixture when the last window is unloaded, and the fixture
 * counts it.
 */
#include "core/Form_Kestrova_Full_Startup.h"

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "core/End_Program.h"
#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Program_Modes.h"
#include "core/Window_Registry.h"
#include "core/frmAbout.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using platform::prompts::Answer;
using Form = Form_Kestrova_Full_Startup;
using test_support::write_file;

// Stand-ins for the windows of the two modes, loaded through the registry as they will be.
template <const char* Name>
class Mode_Window : public Registered_Window<QWidget> {
  public:
    static constexpr std::string_view Form_Name = Name;
};
// Named arrays, because a string literal cannot be a template argument.
constexpr char viewer_name[] = "Frm_kanot_2";
constexpr char results_name[] = "Frm_results";
constexpr char capture_name[] = "Form_capture_multi_file";
using Frm_kanot_2 = Mode_Window<viewer_name>;
using Frm_results = Mode_Window<results_name>;
using Form_capture_multi_file = Mode_Window<capture_name>;

// Kept outside the fixture, as install_both_modes is static and has no fixture object to write to.
// The list lives through the whole run, so SetUp has to clear it.
std::vector<std::string>& load_order() {
    static std::vector<std::string> order;
    return order;
}

class Startup_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        load_order().clear();
        // Without this hook, an End_Program called by the window would end the test process
        // itself.
        Set_End_Program_Hook([this](int) { ++program_ends; });
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
        Window_Registry::On_Last_Unloaded([this] { ++last_unloads; });
    }
    void TearDown() override {
        Program_Modes::Install({});
        // Taken out before the base tear-down, so that nothing done there reaches a hook that
        // refers to this fixture.
        Window_Registry::On_Last_Unloaded({});
        Temp_Home_Test::TearDown();
    }

    std::filesystem::path ini() const { return data_home() / "Kestrova" / "Kestrova.ini"; }
    void settings(std::string_view text) { write_file(ini(), text); }
    std::string capture_type() {
        return Non_dependant::Read_Ini_Value("Canoe", "capture_type", ini().string(), "<none>");
    }

    // Loads and shows the start-up window as the program's entry does.
    Form& start() {
        Form& form = Window_Registry::Show<Form>();
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }

    static void install_both_modes() {
        // Wraps a loader so that its name is noted before it runs. The list thus holds the order
        // of the calls, also for a window that was loaded already.
        auto load = [](auto loader, const char* name) {
            return [loader, name] {
                load_order().emplace_back(name);
                loader();
            };
        };
        // Form loads a window without showing it, Show does both; the hidden modes rest on this
        // difference.
        Program_Modes::Install({
            .Show_Viewer = load([] { Window_Registry::Show<Frm_kanot_2>(); }, "show viewer"),
            .Load_Viewer_Hidden =
                load([] { Window_Registry::Form<Frm_kanot_2>(); }, "load viewer hidden"),
            .Load_Results_Hidden =
                load([] { Window_Registry::Form<Frm_results>(); }, "load results hidden"),
            .Show_Capture =
                load([] { Window_Registry::Show<Form_capture_multi_file>(); }, "show capture"),
        });
    }

    // Clicks the option on its caption (a click beyond the caption's end misses it).
    static void choose(Form& form, int index) {
        QRadioButton* option = form.Option_capture_type[index];
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(30, option->height() / 2));
    }

    bool checked(const Form& form, int index) {
        return form.Option_capture_type[index]->isChecked();
    }

    int program_ends = 0;
    int last_unloads = 0;
    std::vector<Error_Report_Call> reports;
};

TEST_F(Startup_Test, ControlsStandAtTheirPlacesWithTheirCaptions) {
    // With no capture_type stored, the check goes to the hidden single-file option. Tests that
    // start from this text therefore begin with neither visible option chosen.
    settings("[Canoe]\n");
    Form& form = start();

    EXPECT_EQ(form.windowTitle(), "Kestrova Startup");
    EXPECT_EQ(form.Label1->text(), "Welcome to Kestrova");
    EXPECT_EQ(form.Label1->geometry(), QRect(64, 24, 569, 81));
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_EQ(form.Label1->font().pointSize(), 36);
    EXPECT_EQ(form.Frame_capture_options->title(), "Program  option");
    EXPECT_EQ(form.Frame_capture_options->geometry(), QRect(168, 104, 289, 105));
    EXPECT_EQ(form.Option_capture_type[1]->text(), "Capture files");
    EXPECT_EQ(form.Option_capture_type[1]->geometry(), QRect(24, 24, 257, 33));
    EXPECT_EQ(form.Option_capture_type[2]->text(), "View recordings");
    EXPECT_EQ(form.Option_capture_type[2]->geometry(), QRect(24, 56, 257, 33));
    EXPECT_EQ(form.Option_capture_type[0]->text(), "Single file (original Kestrova)");
    // Out of the operator's reach, yet it can hold the check: this is how the window represents a
    // stored "single".
    EXPECT_FALSE(form.Option_capture_type[0]->isVisible());
    EXPECT_FALSE(form.Option_capture_type[0]->isEnabled());
    EXPECT_EQ(form.Command_go->text(), "Go");
    EXPECT_EQ(form.Command_go->geometry(), QRect(248, 256, 177, 49));
    EXPECT_EQ(form.Command_go->font().pointSize(), 18);
    EXPECT_EQ(form.menu_form->title(), "Form");
    EXPECT_EQ(form.item_exit->text(), "Exit");
    EXPECT_EQ(form.item_exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(form.menu_help->title(), "Help");
    EXPECT_EQ(form.item_about->text(), "About");
    // A built program shows no development marker.
    EXPECT_FALSE(form.Shape_circle->isVisible());
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Startup_Test, LoadRunsTheInitialisationAndTheCodecCheckAndTracesTwice) {
    settings("[Canoe]\n");
    // Set up before the window loads, so that the lines traced during loading reach it.
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    start();

    EXPECT_FALSE(Module_vek_Globals::g_Ini_Path.empty());
    EXPECT_FALSE(Module_vek_Globals::g_DV_FourCC.empty());
    std::vector<std::string> begins;
    // Ends when no further line arrives within the limit of 200. Only the end of a line is
    // compared, as other text may stand before it.
    while (auto line = viewer.receive(200)) {
        if (line->ends_with("Form_Load, begin\t")) begins.push_back(*line);
    }
    EXPECT_EQ(begins.size(), 2u);
}

// The capture type stored decides the preselection; anything but exactly "single"
// preselects "Capture files", which writes "multiple" back at once.
struct Stored_Type {
    // Becomes part of the test's name, where gtest accepts letters, digits and underscores.
    const char* name;
    const char* settings;
    // When false, the hidden single-file option holds the check instead; the test expects the two
    // to be opposites.
    bool capture_preselected;
    const char* stored_after_load;
};

class Startup_Capture_Type : public Startup_Test,
                             public ::testing::WithParamInterface<Stored_Type> {};

TEST_P(Startup_Capture_Type, PreselectsAndWritesBack) {
    settings(GetParam().settings);
    Form& form = start();

    EXPECT_EQ(checked(form, Form::Option_Capture), GetParam().capture_preselected);
    EXPECT_FALSE(checked(form, Form::Option_View));
    EXPECT_EQ(checked(form, Form::Option_Single), !GetParam().capture_preselected);
    EXPECT_EQ(capture_type(), GetParam().stored_after_load);
}

// A missing key is not treated like an unknown value: it counts as single and nothing is written,
// while "video" becomes "multiple". The comparison heeds case, so "Single" is an unknown value
// too.
INSTANTIATE_TEST_SUITE_P(
    Stored, Startup_Capture_Type,
    ::testing::Values(Stored_Type{"Missing", "[Canoe]\nevent_name=Regatta\n", false, "<none>"},
                      Stored_Type{"Single", "[Canoe]\ncapture_type=single\n", false, "single"},
                      Stored_Type{"CapitalSingle", "[Canoe]\ncapture_type=Single\n", true,
                                  "multiple"},
                      Stored_Type{"Multiple", "[Canoe]\ncapture_type=multiple\n", true, "multiple"},
                      Stored_Type{"Other", "[Canoe]\ncapture_type=video\n", true, "multiple"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup_Test, GoWithViewRecordingsShowsOnlyTheViewerAndCloses) {
    settings("[Canoe]\n");
    install_both_modes();
    Form& form = start();
    choose(form, Form::Option_View);
    QTest::mouseClick(form.Command_go, Qt::LeftButton);

    EXPECT_EQ(load_order(), std::vector<std::string>{"show viewer"});
    // ASSERT, because the next line would otherwise follow a null pointer.
    ASSERT_NE(Window_Registry::Find<Frm_kanot_2>(), nullptr);
    EXPECT_TRUE(Window_Registry::Find<Frm_kanot_2>()->isVisible());
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact(results_name));
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact(capture_name));
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact(Form::Form_Name));
    // The viewer was loaded before the start-up window went, so the registry was at no time empty.
    // In the opposite order the last-unload hook would have fired in the middle of the change.
    EXPECT_EQ(last_unloads, 0);
}

TEST_F(Startup_Test, GoWithCaptureFilesLoadsResultsAndViewerHiddenAndShowsCapture) {
    settings("[Canoe]\ncapture_type=multiple\n");
    install_both_modes();
    Form& form = start();
    // No option is clicked first: the stored "multiple" has already preselected "Capture files".
    QTest::mouseClick(form.Command_go, Qt::LeftButton);

    // Compared as a sequence, since both hidden windows have to be loaded before the capture
    // window appears.
    EXPECT_EQ(load_order(), (std::vector<std::string>{"load results hidden", "load viewer hidden",
                                                      "show capture"}));
    ASSERT_NE(Window_Registry::Find<Frm_results>(), nullptr);
    ASSERT_NE(Window_Registry::Find<Frm_kanot_2>(), nullptr);
    ASSERT_NE(Window_Registry::Find<Form_capture_multi_file>(), nullptr);
    EXPECT_FALSE(Window_Registry::Find<Frm_results>()->isVisible());
    EXPECT_FALSE(Window_Registry::Find<Frm_kanot_2>()->isVisible());
    EXPECT_TRUE(Window_Registry::Find<Form_capture_multi_file>()->isVisible());
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact(Form::Form_Name));
}

// Each visible option, chosen by the operator.
class Startup_Visible_Option : public Startup_Test, public ::testing::WithParamInterface<int> {};

TEST_P(Startup_Visible_Option, ChoosingItWritesMultiple) {
    // Starts from "single", so a "multiple" in the file can only come from the click. Choosing to
    // view recordings writes it as well.
    settings("[Canoe]\ncapture_type=single\n");
    Form& form = start();
    choose(form, GetParam());

    EXPECT_TRUE(checked(form, GetParam()));
    EXPECT_EQ(capture_type(), "multiple");
}

TEST_P(Startup_Visible_Option, GoForAModeNotInThisBuildSaysSoAndStays) {
    settings("[Canoe]\n");
    // No modes are installed here, so Go finds no function for the chosen option.
    Form& form = start();
    choose(form, GetParam());
    prompts->answer_message(Answer::OK);
    QTest::mouseClick(form.Command_go, Qt::LeftButton);

    const std::string mode = GetParam() == Form::Option_View ? "View recordings" : "Capture files";
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{mode + " is not available in this build."});
    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact(Form::Form_Name));
    // Only the start-up window is left; a mode begun halfway would have raised the count.
    EXPECT_EQ(Window_Registry::Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Options, Startup_Visible_Option,
                         ::testing::Values(Form::Option_Capture, Form::Option_View),
                         [](const auto& info) {
                             return info.param == Form::Option_View ? "View" : "Capture";
                         });

TEST_F(Startup_Test, GoWithNoVisibleOptionChosenAsksForOneAndStays) {
    // Checks only the hidden option, so a button is checked although the operator sees none. Go
    // has to treat this as no choice.
    settings("[Canoe]\ncapture_type=single\n");
    // Installed so that an empty load order can only be due to the missing choice, not to missing
    // modes.
    install_both_modes();
    Form& form = start();
    prompts->answer_message(Answer::OK);
    QTest::mouseClick(form.Command_go, Qt::LeftButton);

    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Please choose a program option first!"});
    EXPECT_TRUE(load_order().empty());
    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact(Form::Form_Name));
}

TEST_F(Startup_Test, ExitRunsTheOrderlyExitAndTheProgramEnds) {
    settings("[Canoe]\n");
    Form& form = start();
    // Exit asks before it acts, and the question is answered while trigger is still running; the
    // outcome can be checked right after it returns.
    prompts->answer_message(Answer::OK);
    form.item_exit->trigger();

    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Exiting Kestrova, are you sure?"});
    EXPECT_EQ(Window_Registry::Count(), 0);
    // Fires once, as the count of windows falls to zero; the program's end hangs on this and not
    // on the menu item itself.
    EXPECT_EQ(last_unloads, 1);
    EXPECT_TRUE(Module_vek_Globals::b_Exiting);
}

TEST_F(Startup_Test, ExitCancelledKeepsTheWindow) {
    settings("[Canoe]\n");
    Form& form = start();
    prompts->answer_message(Answer::Cancel);
    form.item_exit->trigger();

    EXPECT_TRUE(Window_Registry::Is_Loaded_Exact(Form::Form_Name));
    // Were the flag raised before the answer is known, a cancelled exit would leave a running
    // program marked as exiting.
    EXPECT_FALSE(Module_vek_Globals::b_Exiting);
}

TEST_F(Startup_Test, AboutShowsTheAboutWindow) {
    settings("[Canoe]\n");
    Form& form = start();
    form.item_about->trigger();

    ASSERT_NE(Window_Registry::Find<frmAbout>(), nullptr);
    EXPECT_TRUE(Window_Registry::Find<frmAbout>()->isVisible());
}

TEST_F(Startup_Test, CloseBoxUnloadsItAndTheProgramEnds) {
    settings("[Canoe]\n");
    Form& form = start();
    // No answer is prepared: unlike the Exit item, the close box unloads the window without a
    // question.
    form.close();

    EXPECT_EQ(Window_Registry::Count(), 0);
    EXPECT_EQ(last_unloads, 1);
}

}  // namespace
