#include "viewer/viewer_test_support.h"

#include <QTest>

#include "core/End_Program.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Export_Hooks.h"
#include "viewer/Viewer_Marathon_Hooks.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"
#include "viewer/Viewer_Result_Hooks.h"

namespace viewer_test {
namespace {

// The viewer's connections to the parts above it start and end unconnected: a test that
// ran the program's installation earlier in the same process leaves none behind.
void Disconnect_Viewer_Hooks() {
    Viewer_Neighbours::Remove_All_Loaders();
    Viewer_Open_Hooks::Install({});
    Viewer_Result_Hooks::Install({});
    Viewer_Marathon_Hooks::Install({});
    Viewer_Export_Hooks::Set_Heat_Number_Hook({});
}

}  // namespace

void Viewer_Test::SetUp() {
    // The temporary home has to exist before settings() writes the ini file into it.
    Temp_Home_Test::SetUp();
    Disconnect_Viewer_Hooks();
    platform::single_instance::release();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Printer_Globals();
    Module_vek_Globals::b_Compiled = true;
    // Counting the requests lets a test check that the program would have ended.
    Set_End_Program_Hook([this](int) { ++program_ends; });
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    settings("[Canoe]\n");
    Module_canoe::Reset_Lane_Globals();
}

void Viewer_Test::TearDown() {
    // The windows go first, while the hooks, the recording and the globals they may use when
    // closing are still there.
    Window_Registry::Discard_All();
    Disconnect_Viewer_Hooks();
    Module_recording::Release_obj_AVI();
    Screen_Pointer::Set_Default();
    platform::single_instance::release();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Printer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Temp_Home_Test::TearDown();
}

void Viewer_Test::settings(std::string_view text) const {
    test_support::write_file(ini(), text);
}

Frm_kanot_2& Viewer_Test::load() {
    return Window_Registry::Form<Frm_kanot_2>();
}

Frm_kanot_2& Viewer_Test::show() {
    Frm_kanot_2& form = Window_Registry::Show<Frm_kanot_2>();
    // Waiting until the window is exposed keeps tests from reading it before it is on the screen.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
}

void Viewer_Test::install_neighbours() {
    namespace N = Viewer_Neighbours;
    N::Install_Loader(N::Results, [] { return &Window_Registry::Form<Results_Stand_In>(); });
    N::Install_Loader(N::Print_Preview, [] { return &Window_Registry::Form<Preview_Stand_In>(); });
    N::Install_Loader(N::Marathon, [] { return &Window_Registry::Form<Marathon_Stand_In>(); });
    N::Install_Loader(N::Marathon_Settime,
                      [] { return &Window_Registry::Form<Settime_Stand_In>(); });
}

}  // namespace viewer_test
