// The viewer's load: the values it prepares for the program, the settings file, the
// single-instance check, the calls into the viewer's other parts and the command line.
#include <gtest/gtest.h>

#include <QLockFile>
#include <QMenuBar>
#include <array>
#include <atomic>
#include <filesystem>
#include <thread>

#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Program_Version.h"
#include "core/Vek_error_form.h"
#include "core/Window_Registry.h"
#include "platform/printer.h"
#include "platform/single_instance.h"
#include "platform/trace_channel.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "support/trace_listener.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/viewer_test_support.h"

namespace {

using namespace viewer_test;
using platform::prompts::Answer;
namespace fs = std::filesystem;

using Load_Test = Viewer_Test;

// The values of a trace line, after its prefix "<program> C: <pid>: <thread>: <time>: ".
std::string traced_values(const std::string& line) {
    // Each round moves past one ": ", four in all, so "Kestrova C: 12: 34: 56: a: b" gives "a: b":
    // a separator within the values stays. The line must carry the whole prefix.
    std::size_t at = 0;
    for (int colon = 0; colon < 4; ++colon) at = line.find(": ", at) + 2;
    return line.substr(at);
}

TEST_F(Load_Test, PreparesTheProgramWideValues) {
    // Written before the load, which reads the event name from it.
    settings("[Canoe]\nevent_name=Spring Regatta\n");
    install_neighbours();
    Frm_kanot_2& form = load();

    using namespace Module_canoe;
    EXPECT_EQ(Module_vek_Globals::g_DV_Extra_Offset, 12000);
    EXPECT_EQ(g_Transparent_Color, gdi::RGB(128, 128, 128));
    EXPECT_EQ(g_Version_Stamp, Program_Version_Text() + ".EXE cd: 2013-06-09 14:39");
    EXPECT_EQ(g_Event_Name, "Spring Regatta");
    // No printer: the page of the printouts is 11904 x 16834 twips.
    EXPECT_EQ(g_Page_Width, 11904);
    EXPECT_EQ(g_Page_Height, 16834);
    // The margins are shares of the page: 5 % and 95 % of the width (0.05 x 11904 = 595.2), 2 %
    // and 95 % of the height (0.02 x 16834 = 336.68). They are floats, hence the comparison with a
    // tolerance.
    EXPECT_FLOAT_EQ(g_Margin_Left, 595.2f);
    EXPECT_FLOAT_EQ(g_Margin_Top, 336.68f);
    EXPECT_FLOAT_EQ(g_Margin_Right, 11308.8f);
    EXPECT_FLOAT_EQ(g_Margin_Bottom, 15992.3f);
    // The footer names the printer, so without one it stays empty.
    EXPECT_TRUE(g_Print_Footer.empty());

    EXPECT_EQ(form.windowTitle().toStdString(), Module_vek_Globals::g_Program_Name);
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_TRUE(form.m_Rotated);
    // The print preview and the error report are loaded, neither shown.
    QWidget* preview = Window_Registry::Find(preview_name);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isVisible());
    auto* errors = Window_Registry::Find<Vek_error_form>();
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->windowTitle().toStdString(), Module_vek_Globals::g_Program_Name + " error");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Load_Test, LoadsTheLaneMarksOverTheDefaultGoalLine) {
    using namespace Module_canoe;
    // A leftover value that the load has to replace with -1.
    g_Moving_Lane = 4;
    load();
    EXPECT_EQ(g_Moving_Lane, -1);
    // Without a goal line in the settings the default one stays.
    EXPECT_EQ((std::array{g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2}),
              (std::array{100, 100, 505, 100}));
    // The settings name no lanes here, so these 16 marks are the ones the load provides by itself.
    EXPECT_EQ(col_Lanes.Count(), 16);
    // The overlay at the upright picture's size.
    EXPECT_EQ(obj_Overlay_DIB().Width(), 576);
    EXPECT_EQ(obj_Overlay_DIB().Height(), 720);
    EXPECT_EQ(g_Event_Name, "NOEVENT");
}

TEST_F(Load_Test, GoalLineOfTheSettingsReplacesTheDefault) {
    // The leading zeros do not make the numbers octal: 010 is read as 10, not as 8.
    settings("[Canoe]\nGoalline=010,020,030,040\n");
    load();
    using namespace Module_canoe;
    EXPECT_EQ((std::array{g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2}),
              (std::array{10, 20, 30, 40}));
}

TEST_F(Load_Test, MenusAsTheBuiltProgramShowsThem) {
    Frm_kanot_2& form = load();
    // An action's visibility is its own setting and does not depend on the window, so the menus
    // can be checked although the viewer was never shown.
    EXPECT_TRUE(form.item_video_capture->isVisible());
    EXPECT_FALSE(form.menu_Result->menuAction()->isVisible());
    EXPECT_FALSE(form.menu_debug->menuAction()->isVisible());
    EXPECT_FALSE(form.menu_specials->menuAction()->isVisible());
    EXPECT_TRUE(form.menu_form->menuAction()->isVisible());
    EXPECT_TRUE(form.menu_settings->menuAction()->isVisible());
    EXPECT_TRUE(form.menu_help->menuAction()->isVisible());
    // No close command: the title bar's close box is gone.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(Load_Test, DevelopmentRunShowsTheRedMarker) {
    // Has to be set before the load, which first uses it for the marker and then sets it itself.
    Module_vek_Globals::b_Compiled = false;
    Frm_kanot_2& form = load();
    // isHidden and not isVisible: a child of a window that is not shown is never visible, but it
    // counts as hidden only if it was hidden itself.
    EXPECT_FALSE(form.Shape_circle->isHidden());
    // The load's own check finds the program built: from then on failures are trapped.
    EXPECT_TRUE(Module_vek_Globals::b_Compiled);
}

TEST_F(Load_Test, TracesItsSteps) {
    // The listener has to be there before the load starts, or the first lines would have nobody to
    // receive them.
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    // The trace viewer reads while the load runs: its queue holds only a few lines.
    std::vector<std::string> lines;
    // Written by this thread and read by the reader, hence atomic. The lines need no lock, since
    // only the reader touches them until it is joined.
    std::atomic<bool> loaded = false;
    // While the load runs, the short wait of 20 ms lets the reader notice the end soon. After that
    // it empties the queue and stops once 200 ms pass without a line.
    std::thread reader([&] {
        while (!loaded) {
            if (auto line = viewer.receive(20)) lines.push_back(traced_values(*line));
        }
        while (auto line = viewer.receive(200)) lines.push_back(traced_values(*line));
    });
    load();
    loaded = true;
    // From here on the lines belong to this thread alone and are complete.
    reader.join();
    // Gives the index of the line, or the number of lines if it is not there, so "less than end"
    // below means found. The traced values end in a tab, which is added here.
    auto position = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text + "\t") - lines.begin();
    };
    const auto end = static_cast<long>(lines.size());
    EXPECT_LT(position("Frm_kanot2 Form_Load start"), end);
    EXPECT_LT(position("Program_version = " + Program_Version_Text()), end);
    EXPECT_LT(position("Compile_date  = 2013-06-09 14:39"), end);
    EXPECT_LT(position("Kestrova " + Program_Version_Text()), end);
    // Nothing follows the equals sign, because this test gives no command line.
    EXPECT_LT(position("Command_dollar = "), end);
    EXPECT_EQ(position("*Frm_kanot, Frm_load end"), end - 1);
    EXPECT_LT(position("*before Check_Printer"), position("*after Check_Printer"));
}

TEST_F(Load_Test, PrinterPageGivesTheMarginsAndTheFooter) {
    // Chosen before the load, which measures the page and counts the printers.
    platform::printer::use_pdf_file(home() / "page.pdf");
    load();
    using namespace Module_canoe;
    QPrinter reference(QPrinter::HighResolution);
    const QRectF page = reference.pageLayout().fullRect(QPageLayout::Point);
    EXPECT_EQ(g_Printer_Count, 1);
    // Qt gives the page in points, and a point is 20 twips: a page 595 points wide becomes 11900.
    EXPECT_EQ(g_Page_Width, std::lround(page.width() * 20));
    EXPECT_EQ(g_Page_Height, std::lround(page.height() * 20));
    EXPECT_FLOAT_EQ(g_Margin_Right, static_cast<float>(0.95 * g_Page_Width));
    EXPECT_FLOAT_EQ(g_Margin_Top, static_cast<float>(0.02 * g_Page_Height));
    EXPECT_TRUE(g_Print_Footer.starts_with("Printed by Kestrova at: "));
    // The search starts at the slash after the time, because the time itself differs from run to
    // run.
    EXPECT_NE(g_Print_Footer.find(" /" + g_Version_Stamp + " /Computer: " +
                                  Module_vek_Globals::g_Computer_Name + " /Printer: "),
              std::string::npos);
}

TEST_F(Load_Test, MissingSettingsFileIsCreatedOnYes) {
    // The set-up has already made a settings file, so it has to go for the load to miss it.
    fs::remove(ini());
    // The answers are used in the order of the questions, so OK for the first message has to be
    // queued before the Yes.
    prompts->answer_message(Answer::OK);   // the initialisation's "Kestrova.ini not found"
    prompts->answer_message(Answer::Yes);  // create it
    Frm_kanot_2& form = load();

    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"Kestrova.ini not found",
                                        "INI file not found! Create? (No exits program)"}));
    EXPECT_EQ(prompts->shown().back().buttons, platform::prompts::Buttons::Yes_No);
    EXPECT_TRUE(fs::exists(ini()));
    // The file is created empty, which is why the event name below is the default one.
    EXPECT_EQ(fs::file_size(ini()), 0u);
    EXPECT_EQ(program_ends, 0);
    EXPECT_EQ(Module_canoe::g_Event_Name, "NOEVENT");
    EXPECT_EQ(form.windowTitle().toStdString(), Module_vek_Globals::g_Program_Name);
}

TEST_F(Load_Test, MissingSettingsFileRefusedEndsTheProgram) {
    fs::remove(ini());
    prompts->answer_message(Answer::OK);
    prompts->answer_message(Answer::No);
    load();

    // One end of the program is counted, and the test goes on after it, so the state the load left
    // behind can still be checked.
    EXPECT_EQ(program_ends, 1);
    EXPECT_FALSE(fs::exists(ini()));
    // The load stopped there: nothing after the question ran.
    EXPECT_EQ(Module_canoe::g_Event_Name, "");
    EXPECT_TRUE(Module_canoe::col_Lanes.empty());
}

TEST_F(Load_Test, SecondInstanceIsRefused) {
    // Holds the program's own lock file, as a first instance would. It has to live until the load
    // is over, because its destructor releases the lock.
    QLockFile other(QString::fromStdString(platform::single_instance::lock_path().string()));
    // Zero means no waiting: if the lock is already held elsewhere, the test stops here.
    ASSERT_TRUE(other.tryLock(0));
    prompts->answer_message(Answer::OK);
    load();

    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"An instance of this program already running..."});
    EXPECT_EQ(program_ends, 1);
    // Nothing after the check ran.
    EXPECT_TRUE(Module_canoe::col_Lanes.empty());
}

TEST_F(Load_Test, ExitUnderWayEndsTheLoadEarly) {
    Module_vek_Globals::b_Exiting = true;
    Frm_kanot_2& form = load();

    // Laid out portrait, and nothing more.
    EXPECT_EQ(form.Picture_large->size(), QSize(576, 720));
    // The title, the menu item and the offset still have their values from before the load, which
    // shows that it returned before setting them.
    EXPECT_TRUE(form.windowTitle().isEmpty());
    EXPECT_FALSE(form.item_video_capture->isVisible());
    EXPECT_EQ(Module_vek_Globals::g_DV_Extra_Offset, 0);
}

// The command line: a path in quotes, as the file manager passes it, or as it is.
struct Command_Line_Case {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string line;  // "<file>" stands for the path of an existing recording
    // False for a line that is not empty also means that the message about the missing file is
    // expected.
    bool opened;
};

class Command_Line_Test : public Viewer_Test,
                          public ::testing::WithParamInterface<Command_Line_Case> {};

TEST_P(Command_Line_Test, OpensTheNamedRecordingOrSaysItDoesNotExist) {
    // The space in the name matters for the case without quotes: the whole line has to be taken as
    // the path, not just the part up to the space.
    const fs::path file = home() / "heat 3.ve2";
    // The smallest recording that will do: a header that announces one frame, followed by that one
    // frame.
    test_support::write_file(
        file, recording_test::container_bytes(
                  recording_test::header_text([](Cls_XML_header& h) { h.Frames_no(1); }),
                  {recording_test::pattern_frames()[0]}));
    std::string line = GetParam().line;
    if (const auto at = line.find("<file>"); at != std::string::npos) {
        line.replace(at, 6, file.string());
    }
    Module_canoe::g_Command_Line = line;
    // A path that names no file is said so, as in the open dialog.
    const bool told = !GetParam().opened && !line.empty();
    // Queued only where the message is expected; an empty line asks for no file and has to load
    // silently.
    if (told) prompts->answer_message(Answer::OK);
    Frm_kanot_2& form = load();

    EXPECT_EQ(form.m_Command_Line, line);
    EXPECT_EQ(Module_recording::obj_AVI().File_open(), GetParam().opened);
    // The command line is kept as given, quotes included, while the file name is stored without
    // them.
    EXPECT_EQ(form.m_Viewer_File, GetParam().opened ? file.string() : "");
    EXPECT_EQ(prompts->messages_shown(),
              told ? std::vector<std::string>{"File does not exist!"} : std::vector<std::string>{});
    EXPECT_TRUE(reports.empty());
}

// The last two cases are the short ends: a single character is still taken as a path and reported
// as missing, while an empty line neither opens nor reports anything.
INSTANTIATE_TEST_SUITE_P(Lines, Command_Line_Test,
                         ::testing::Values(Command_Line_Case{"Quoted", "\"<file>\"", true},
                                           Command_Line_Case{"AsGiven", "<file>", true},
                                           Command_Line_Case{"Missing", "\"/no/such/heat.ve2\"",
                                                             false},
                                           Command_Line_Case{"OneCharacter", "x", false},
                                           Command_Line_Case{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
