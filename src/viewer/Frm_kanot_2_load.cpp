// The viewer's load sequence.
#include <QFontMetrics>
#include <fstream>

#include "core/End_Program.h"
#include "core/Kestrova_Initialization.h"
#include "core/Module_Codecs.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Screen_Fit.h"
#include "core/Vek_error_form.h"
#include "core/Window_Registry.h"
#include "core/gdi_values.h"
#include "core/mTrace.h"
#include "core/modCloseBtn.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/single_instance.h"
#include "platform/vb_error.h"
#include "version.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

// The byte offset of the capture record inside every DV frame.
constexpr int32_t DV_Extra_Offset = 12000;
// The default set-up goal line, before the settings file's is read.
constexpr int32_t Default_Goal_X1 = 100;
// Brings the viewer from an empty window to a ready one in a fixed order of numbered steps.
// Form_Load initializes the program, lays out the window, checks the printer, the settings file
// and for a running instance, then loads the lanes and goal line and finally opens a recording
// from the command line. A refused settings file or a second instance ends the program part way.
// The steps share the viewer's globals, so later ones rely on what earlier ones have set.
constexpr int32_t Default_Goal_Y1 = 100;
constexpr int32_t Default_Goal_X2 = 505;
constexpr int32_t Default_Goal_Y2 = 100;

std::string version_numbers() {
    // Joins the three numbers with dots: 1, 2 and 3 give "1.2.3".
    return std::to_string(kestrova_version::major) + "." + std::to_string(kestrova_version::minor) +
           "." + std::to_string(kestrova_version::revision);
}

// Asks to create the missing settings file; false when the operator refuses.
bool settings_file_created(const std::string& path) {
    const auto answer = platform::prompts::message_box(
        "INI file not found! Create? (No exits program)", platform::prompts::Buttons::Yes_No);
    if (answer != platform::prompts::Answer::Yes) return false;
    // Append mode creates a missing file but would not empty one that had appeared in the
    // meantime.
    std::ofstream file(path, std::ios::out | std::ios::app);
    // The error is raised inside Form_Load's trapped body, while trap.line is 170.
    if (!file) platform::raise_error(platform::vb_err::Path_file_access_error);
    return true;
}

}  // namespace

void Frm_kanot_2::Form_Load() {
    using namespace Module_vek_Globals;
    using mTrace::Trace_String;
    Error_Trap trap("Form_Load of Form frm_kanot_2");
    // Holds the number of the step under way, so each number is set before the work it stands for.
    // A new step needs its own number ahead of it.
    trap.line = 10;
    Trace_String("Frm_kanot2 Form_Load start");
    trap.run([&] {
        trap.line = 20;
        if (!b_Compiled) Shape_circle->show();
        trap.line = 30;
        if (g_Program_Name.empty()) Module_canoe::Kestrova_Initialization();
        trap.line = 40;
        Trace_String("Program_version = " + Program_version);
        Trace_String(std::string("Compile_date  = ") + kestrova_version::compile_date);
        trap.line = 50;
        Module_canoe::Test_Compiled();
        if (!b_Compiled) Module_canoe::Check_Header_Length();
        trap.line = 60;
        Module_canoe::g_Moving_Lane = -1;
        // Must come before Arrange_layout, which reads this member and ignores its argument.
        m_Rotated = true;
        Arrange_layout(m_Rotated);
        trap.line = 70;
        Trace_String("*Frm_Kanot, Form_load_2 start ************");
        Trace_String("Kestrova " + version_numbers());
        trap.line = 80;
        // Once the program is exiting, the rest of the load is skipped.
        if (b_Exiting) {
            Trace_String("*Frm_Kanot_2, Form_load start ending = true");
            return;
        }
        trap.line = 90;
        if (g_Program_Name.empty()) Module_canoe::Kestrova_Initialization();
        setWindowTitle(Frm_kanot_2_common::qtext(g_Program_Name));
        item_video_capture->setVisible(true);
        trap.line = 100;
        Trace_String("*before Check_Printer");
        Module_canoe::Check_Printer();
        Trace_String("*after Check_Printer");
        Trace_String("*after Printers_Num");
        trap.line = 110;
        // Returns at once after its first complete run.
        Module_canoe::Kestrova_Initialization();
        trap.line = 120;
        menu_Result->menuAction()->setVisible(false);
        trap.line = 130;
        Module_canoe::Set_Print_Margins();
        trap.line = 140;
        Trace_String("*before Load Form_RNX_preview");
        Viewer_Neighbours::Load(Viewer_Neighbours::Print_Preview);
        Trace_String("*after Load Form_RNX_preview");
        trap.line = 150;
        g_DV_Extra_Offset = DV_Extra_Offset;
        trap.line = 160;
        Window_Registry::Form<Vek_error_form>().Vek_Error_Initialize();
        trap.line = 170;
        // The question is asked only when the file is missing; a refusal ends the program here,
        // before the lanes and goal line are loaded.
        if (!Module_dependant::FileExists(g_Ini_Path) && !settings_file_created(g_Ini_Path)) {
            End_Program();
            // Leaves the load at once, so no later step runs should End_Program come back.
            return;
        }
        trap.line = 180;
        move(Screen_Fit::Free_Area(*this).topLeft());
        trap.line = 190;
        Module_Codecs::Eval_Codecs();
        Trace_String("*after Eval_Codecs");
        trap.line = 200;
        Module_canoe::g_Transparent_Color = gdi::RGB(128, 128, 128);
        trap.line = 210;
        if (platform::single_instance::previous_instance_running()) {
            platform::prompts::message_box("An instance of this program already running...");
            End_Program();
            return;
        }
        trap.line = 220;
        size_heat_time_box();
        trap.line = 230;
        Get_stored_length();
        // A level line from x = 100 to x = 505 at y = 100. It is set before
        // Load_Lanes_and_Goalline, because setting it afterwards would overwrite a line read
        // there.
        Module_canoe::g_Goal_X1 = Default_Goal_X1;
        Module_canoe::g_Goal_Y1 = Default_Goal_Y1;
        Module_canoe::g_Goal_X2 = Default_Goal_X2;
        Module_canoe::g_Goal_Y2 = Default_Goal_Y2;
        trap.line = 240;
        Module_canoe::Read_Event_Name();
        trap.line = 250;
        Module_canoe::Load_Lanes_and_Goalline();
        trap.line = 260;
        Update_Form_Caption();
        trap.line = 270;
        // The debug menu, like the specials menu below, starts out visible only when b_Compiled is
        // false.
        menu_debug->menuAction()->setVisible(!b_Compiled);
        trap.line = 280;
        Trace_String("*Calling Arrange_Frames");
        Module_canoe::g_Version_Stamp = Module_canoe::Version_Stamp_Text(b_Compiled);
        trap.line = 290;
        menu_specials->menuAction()->setVisible(!b_Compiled);
        // The field slider shows no value tip of its own: nothing to take away here.
        trap.line = 310;
        Make_Print_footer();
        Load_logo();
        trap.line = 320;
        Check_Screen_Height();
        Picture_large->Refresh();
        trap.line = 330;
        modCloseBtn::Remove_Close_Button(*this, 0);
        trap.line = 340;
        Trace_String("Command_dollar = " + Module_canoe::g_Command_Line);
        // Copied first, because Start_Association reads the member. Opening the recording comes
        // last, when the layout, lanes, goal line and logo steps have run.
        m_Command_Line = Module_canoe::g_Command_Line;
        if (!m_Command_Line.empty()) Start_Association();
        trap.line = 350;
        Trace_String("*Frm_kanot, Frm_load end");
    });
}

// Fits the box to its own font, so a change of font must come before this call.
void Frm_kanot_2::size_heat_time_box() {
    // The race-time text the overlay copies from this box: "-11.22.33" in its font.
    const QFontMetrics metrics(Pict_heat_time->font());
    const QString sample = QStringLiteral("-11.22.33");
    // The sample includes the minus sign, so a negative time of the same digits has room. The
    // height is 85 % of the font's: a font height of 20 gives a box 17 high.
    Pict_heat_time->resize(metrics.horizontalAdvance(sample), vb::CLng(0.85 * metrics.height()));
}
