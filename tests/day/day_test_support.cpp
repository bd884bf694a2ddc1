/*
 * Runs the whole program inside one test process, with a fake clock, a hand-pumped DV file as
 * camera and a control box driven through its socket. SetUp writes the settings and installs the
 * program, the helpers then work its windows as a user would, and TearDown releases what is shared
 * by the process. Time moves only when a helper advances the clock, chiefly in frames(), so ticks
 * read by the test can be compared exactly with those the program stores. A heat is recorded in a
 * fixed order: new file, start contact, two captures, Finish. The resulting Heat carries the path,
 * start and frame ticks from which later checks work out their expected times.
 */
#include "day/day_test_support.h"

#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "app/Program_Installation.h"
#include "capture/Module_capture_globals.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Previous_Instance.h"
#include "core/Window_Registry.h"
#include "platform/capture_device.h"
#include "platform/clock.h"
#include "platform/control_box_socket.h"
#include "platform/key_state.h"
#include "platform/single_instance.h"
#include "platform/sound_output.h"
#include "recording/obj_AVI.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Module_canoe_result_globals.h"
#include "support/dv_fixtures.h"
#include "support/xmllint.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_logo_globals.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Neighbours.h"

namespace day_test {

namespace clock = platform::clock;
namespace camera = platform::capture_device;

// Lane 1 lies at (100, 150) and lane 4 at (400, 300); lanes count from 1. The settings file and
// the mouse clicks both take their positions from here, so a click always meets the mark that was
// set up.
QPoint mark(int lane) {
    return {100 * lane, 100 + 50 * lane};
}

std::string xpath(const std::filesystem::path& file, const std::string& expression) {
    std::string value = test_support::xmllint_xpath(file, expression).output;
    // Takes off the line end that xmllint prints after a value, and just one, so that results
    // compare with plain strings. An empty result passes through unchanged.
    if (value.ends_with('\n')) value.pop_back();
    return value;
}

namespace {

// These globals outlive a single test, so they are reset before a test, after it, and at the
// simulated restart in between.
void Reset_Subsystem_Globals() {
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Module_canoe::Reset_Result_Globals();
    Module_canoe::Reset_Printer_Globals();
    Module_canoe::Reset_Print_Globals();
    Module_canoe::Reset_Logo_Globals();
    Module_capture::Reset_Capture_Globals();
}

// The live set-up's lane marks as the settings file keeps them: x and y in three digits
// each, sixteen marks, the first lane's first.
std::string Lane_Marks_Setting() {
    std::string marks;
    for (int slot = 0; slot < 16; ++slot) {
        // Slots past the lanes in use get a filler position, written as "020030"; the first lane's
        // mark at (100, 150) becomes "100150". The reader depends on fixed widths, so all sixteen
        // groups must be present.
        const QPoint at = slot < Lanes ? mark(slot + 1) : QPoint(20, 30);
        // Six digits and the terminating zero fit, as long as each coordinate stays between 0 and
        // 999.
        char group[8];
        std::snprintf(group, sizeof group, "%03d%03d", at.x(), at.y());
        marks += group;
    }
    return marks;
}

}  // namespace

// The order matters: the home folder comes before the files written into it, and the clock, camera
// and settings are ready before the installation and the first window.
void Day_Test::SetUp() {
    Temp_Home_Test::SetUp();
    // Gives up a single-instance claim left in this process; otherwise start_program could be
    // refused as a second copy.
    platform::single_instance::release();
    Reset_Subsystem_Globals();
    // Ties Start_Tick to 10:00:00 on 1 June 2026. File names, start times and the CSV heading are
    // checked against this moment plus the time advanced since.
    clock::use_fake(Start_Tick, clock::Date_Time{2026, 6, 1, 10, 0, 0, 0});
    // The camera as a timekeeper names it when starting the program; the frames come from
    // the pump, so the test decides when each one arrives.
    setenv("KESTROVA_DV_FILE_CAMERA",
           test_support::dv_fixtures::pal_test_pattern(Finish_Frames).c_str(), 1);
    camera::test::reset();
    camera::test::use_manual_pump(true);
    // The scan has to follow the setenv above, which is what makes the DV file available as a
    // camera.
    camera::scan_devices(false);

    std::filesystem::create_directories(captures());
    std::filesystem::create_directories(exports());
    // The capture folder is written without a closing slash, because the window's label is later
    // compared with captures() as it stands, while the export folder gets one.
    test_support::write_file(data_home() / "Kestrova" / "Kestrova.ini",
                             "[Canoe]\n"
                             "event_name=Regatta\n"
                             "save_folder1=" +
                                 captures().string() +
                                 "\n"
                                 "export_folder=" +
                                 exports().string() +
                                 "/\n"
                                 "Lanes=" +
                                 Lane_Marks_Setting() +
                                 "\n"
                                 "Lane_num=" +
                                 std::to_string(Lanes) +
                                 "\n"
                                 "Lane_Zero=False\n"
                                 "Rotate=False\n");

    // main()'s steps before the installation.
    Window_Registry::On_Last_Unloaded([this] { ++last_unloads; });
    Module_vek_Globals::b_Compiled = true;
    Module_canoe::g_Command_Line.clear();
    Program_Installation::Install();
    // Failures are collected here rather than shown in the error report window.
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

void Day_Test::TearDown() {
    // A test fails for each error the program reported, even when all its own checks passed.
    for (const auto& r : reports)
        ADD_FAILURE() << "reported: " << r.errproc << ": " << r.errdesc << " " << r.err_extra;
    // The box client lets go first and the windows follow, before the capture and recording
    // objects they work with are released and the socket is closed.
    box_.reset();
    Window_Registry::Discard_All();
    // Cleared only after the windows are discarded, and before this object, to which it points, is
    // gone.
    Window_Registry::On_Last_Unloaded({});
    Viewer_Neighbours::Remove_All_Loaders();
    Module_canoe::obj_Capture.reset();
    Module_recording::Release_obj_AVI();
    platform::control_box::socket::close();
    platform::sound_output::wait_until_idle();
    unsetenv("KESTROVA_DV_FILE_CAMERA");
    camera::test::reset();
    platform::key_state::clear();
    Screen_Pointer::Set_Default();
    platform::single_instance::release();
    Reset_Subsystem_Globals();
    // The flag belongs to the process, so an exit played through in one test must not carry over
    // into the next.
    Module_vek_Globals::b_Exiting = false;
    // Comes last, so that the temporary home is still there while windows and recordings are being
    // closed.
    Temp_Home_Test::TearDown();
}

// Imitates the end of one run and the start of the next. Everything a new process would lack is
// dropped, while the clock, the camera set-up, the settings file and the recorded heats stay, so
// the second run finds what the first one left on disk.
void Day_Test::restart_program() {
    box_.reset();
    Window_Registry::Discard_All();
    Viewer_Neighbours::Remove_All_Loaders();
    Module_canoe::obj_Capture.reset();
    Module_recording::Release_obj_AVI();
    platform::control_box::socket::close();
    platform::single_instance::release();
    Module_vek_Globals::Reset_Globals();
    Reset_Subsystem_Globals();
    Module_vek_Globals::b_Compiled = true;
    Program_Installation::Install();
    // Set again after Install, in the same order as in SetUp, so that errors of the second run are
    // collected too.
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

// The window belongs to Window_Registry. The reference is good only until the window unloads,
// which pressing Go brings about.
Form_Kestrova_Full_Startup& Day_Test::start_program() {
    EXPECT_FALSE(Module_canoe::Previous_Instance_Refused());
    Form_Kestrova_Full_Startup& startup = Window_Registry::Show<Form_Kestrova_Full_Startup>();
    EXPECT_EQ(Window_Registry::Count(), 1);
    return startup;
}

void Day_Test::go(Form_Kestrova_Full_Startup& startup, int option) {
    QRadioButton* choice = startup.Option_capture_type[static_cast<std::size_t>(option)];
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(30, choice->height() / 2));
    EXPECT_TRUE(choice->isChecked());
    // Go may unload the start-up window, so nothing may use startup or choice after this click.
    QTest::mouseClick(startup.Command_go, Qt::LeftButton);
}

void Day_Test::plug_in_box() {
    box_.emplace(platform::control_box::socket::path());
    // An ASSERT leaves only this helper, not the test. With no connection the caller carries on,
    // and its own box checks fail in turn.
    ASSERT_TRUE(box_->connected()) << platform::control_box::socket::path();
    EXPECT_EQ(box("attach"), "ok");
    // The window does not listen to a box in its first seconds after the attach.
    clock::advance(Form_capture_multi_file::Box_Quiet_ms);
    // The start contact's arm switch, with the contact open.
    EXPECT_EQ(box("input 1 1"), "ok");
    // The reply has one digit per input, counted from 0 at the left, so the 1 in second place is
    // input 1, set just above.
    EXPECT_EQ(box("inputs"), "inputs 01000000");
}

std::string Day_Test::box(const std::string& line) {
    // Without a box the reply is plain text that matches no expected answer, so a check fails with
    // a readable message instead of using an empty box_.
    if (!box_) return "no box";
    return box_->ask(line);
}

void Day_Test::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The clock moves before the frame is delivered, so each frame arrives at a time of its
        // own, and the clock still shows that time when frames(1) returns.
        clock::advance(camera::Frame_interval_ms);
        camera::test::pump(1);
    }
}

Form_capture_multi_file* Day_Test::open_capture_window() {
    {
        SCOPED_TRACE("start-up window");
        Form_Kestrova_Full_Startup& startup = start_program();
        EXPECT_TRUE(startup.isVisible());
        EXPECT_EQ(text(startup.Option_capture_type[1]), "Capture files");
        EXPECT_EQ(text(startup.Option_capture_type[2]), "View recordings");
        EXPECT_EQ(text(startup.Command_go), "Go");
    }
    SCOPED_TRACE("\"Capture files\" + Go");
    // The window is looked up afresh because the reference above ended with its block.
    go(*Window_Registry::Find<Form_Kestrova_Full_Startup>(),
       Form_Kestrova_Full_Startup::Option_Capture);
    EXPECT_EQ(Window_Registry::Find<Form_Kestrova_Full_Startup>(), nullptr);
    Form_capture_multi_file* window = Window_Registry::Find<Form_capture_multi_file>();
    if (!window) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is added by
        // hand, and the null result tells capture_two_heats to stop.
        ADD_FAILURE() << "no capture window";
        return nullptr;
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Kestrova Capture multi-file");
    EXPECT_EQ(text(window->Lbl_capture_folder), captures().string());
    EXPECT_EQ(text(window->Text_Event_name), "Regatta");
    EXPECT_EQ(text(window->Label_PC_Time), "10:00");
    for (int16_t row = 0; row < Form_capture_multi_file::Rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        EXPECT_EQ(window->Frame_capture[r]->title().toStdString(),
                  std::string("Heat ") + char('A' + row));
        EXPECT_EQ(text(window->Label_file_size[r]), "0 mb");
    }
    // The DV-file camera is the first source and runs.
    EXPECT_TRUE(Module_canoe::b_Capturing);
    EXPECT_NE(Module_canoe::g_Video_Sources_Text.find("DV file camera"), std::string::npos)
        << Module_canoe::g_Video_Sources_Text;
    return window;
}

std::vector<Heat> Day_Test::capture_two_heats() {
    std::vector<Heat> heats;
    Form_capture_multi_file* window = open_capture_window();
    // The caller learns of the failure from the empty list.
    if (!window) return heats;
    {
        SCOPED_TRACE("control box plugged in through its socket");
        plug_in_box();
        frames(2);
    }
    heats.push_back(record_heat(*window, 0, "A1"));
    heats.push_back(record_heat(*window, 1, "A2"));
    {
        SCOPED_TRACE("after both heats");
        // The setting names the heat recorded last, so after both it has to hold the path of A2.
        EXPECT_EQ(Non_dependant::Read_Ini_Value("Canoe", "last_captured_file",
                                                Module_vek_Globals::g_Ini_Path, ""),
                  heats.back().path);
    }
    return heats;
}

namespace {

// A local time of day as the capture window shows a start: " 10:00:05,20".
std::string Local_Time_Text(int32_t ms) {
    char buffer[32];
    // 36,005,200 ms gives 10 hours, 600 % 60 = 0 minutes, 36,005 % 60 = 5 seconds and 200 / 10 =
    // 20 hundredths.
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d,%02d", ms / 3'600'000, ms / 60'000 % 60,
                  ms / 1000 % 60, ms % 1000 / 10);
    return buffer;
}

// Once the capture window's writer has written what was handed to it.
int64_t Frames_In(const std::string& path) {
    if (auto* window = Window_Registry::Find<Form_capture_multi_file>())
        window->Wait_For_Heat_Files();
    // The size is made signed before the header is taken off, so a file shorter than its header
    // cannot wrap round to a huge count. The division drops a frame that is only partly there.
    return (static_cast<int64_t>(std::filesystem::file_size(path)) - Header_Bytes) / Frame_Bytes;
}

}  // namespace

Heat Day_Test::record_heat(Form_capture_multi_file& window, int16_t row, const std::string& id) {
    const auto r = static_cast<std::size_t>(row);
    Heat heat;
    heat.id = id;
    heat.path = new_file(window, row, id);
    {
        SCOPED_TRACE("heat " + id + ": start contact");
        // Read just before the contact closes. The clock stands still between the two steps, so
        // the window must store exactly this tick.
        heat.start_tick = clock::pc_milliseconds();
        heat.start_local = Start_Local + (heat.start_tick - Start_Tick);
        // Input 0 is the start contact. It takes effect because plug_in_box has already set the
        // arm switch on input 1.
        EXPECT_EQ(box("input 0 1"), "ok");
        EXPECT_EQ(window.Heat_Start_Tick[r], heat.start_tick);
        EXPECT_TRUE(window.Command_start[r]->font().italic());
        EXPECT_EQ(text(window.Label_start_time[r]), Local_Time_Text(heat.start_local));
        // The lamp follows the contact.
        EXPECT_EQ(box("outputs"), "outputs 10000000");
        EXPECT_EQ(box("input 0 0"), "ok");
        EXPECT_EQ(box("outputs"), "outputs 00000000");
        EXPECT_EQ(window.Heat_Start_Tick[r], heat.start_tick)
            << "the contact opening starts nothing";
        // Lets the race run for 14 frames before capture begins, so the heat's clock has left zero
        // and these frames stay out of the file.
        frames(14);
        EXPECT_NE(text(window.Label_heat_time[r]), " 00:00,00");
    }
    capture_and_finish(window, row, heat);
    return heat;
}

std::string Day_Test::new_file(Form_capture_multi_file& window, int16_t row,
                               const std::string& id) {
    const auto r = static_cast<std::size_t>(row);
    SCOPED_TRACE("heat " + id + ": New file");
    QTest::mouseClick(window.Text_Heat_ID[r], Qt::LeftButton);
    QTest::keyClicks(window.Text_Heat_ID[r], QString::fromStdString(id));
    QTest::mouseClick(window.Command_newFile[r], Qt::LeftButton);
    const std::string path = text(window.Label_filename[r]);
    // The expected name stops before the seconds, since the clock has already moved on by the
    // frames pumped earlier.
    const std::string start_of_name =
        (captures() / ("RegattaHeat" + id + " 2026_06_01 10_00_")).string();
    EXPECT_TRUE(path.starts_with(start_of_name)) << path;
    EXPECT_TRUE(path.ends_with(".ve2")) << path;
    EXPECT_TRUE(window.Label_filename[r]->isEnabled());
    EXPECT_EQ(window.Active_Heat, row);
    EXPECT_EQ(window.Active_Start_Heat, row);
    EXPECT_EQ(text(window.Label_file_size[r]), "0,1mb");
    EXPECT_EQ(text(window.Label_start_time[r]), " 00:00,00");
    EXPECT_EQ(text(window.Label_heat_time[r]), " 00:00,00");
    // Creating the file writes the header alone; frames are added only during a capture.
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(Header_Bytes));
    // These frames pass with no capture running. The count of 4 after the first capture proves
    // that they were not stored.
    frames(3);
    return path;
}

void Day_Test::capture_and_finish(Form_capture_multi_file& window, int16_t row, Heat& heat) {
    const auto r = static_cast<std::size_t>(row);
    const std::string& id = heat.id;
    const auto kept = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            // The tick is noted for captured frames only, so entry n belongs to frame n of the
            // file. The viewer's expected race times rest on this match.
            heat.frame_ticks.push_back(clock::pc_milliseconds());
        }
    };
    {
        SCOPED_TRACE("heat " + id + ": capture by the box's capture input");
        EXPECT_EQ(box("input 5 1"), "ok");
        kept(4);
        EXPECT_EQ(box("input 5 0"), "ok");
        EXPECT_EQ(Frames_In(heat.path), 4);
        EXPECT_EQ(text(window.Label_file_size[r]), "0,6mb");
        // Five frames go by uncaptured, so the fourth and fifth kept frames lie six frame
        // intervals apart though they are neighbours in the file.
        frames(5);
    }
    {
        SCOPED_TRACE("heat " + id + ": capture by the Capture button");
        // Capture lasts as long as the button is held, so press and release are sent separately
        // around the three frames.
        QTest::mousePress(window.Command_Capture, Qt::LeftButton);
        kept(3);
        QTest::mouseRelease(window.Command_Capture, Qt::LeftButton);
        // The second capture is added to the same file: 4 + 3 = 7 frames.
        EXPECT_EQ(Frames_In(heat.path), 7);
        EXPECT_EQ(text(window.Label_file_size[r]), "1,1mb");
        frames(2);
    }
    {
        SCOPED_TRACE("heat " + id + ": Finish");
        QTest::mouseClick(window.Command_Finish[r], Qt::LeftButton);
        EXPECT_FALSE(window.Label_filename[r]->isEnabled());
        EXPECT_FALSE(window.Heat_File_Initiated[r]);
        EXPECT_EQ(Module_canoe::g_Last_Captured_File, heat.path);
    }
}

}  // namespace day_test
