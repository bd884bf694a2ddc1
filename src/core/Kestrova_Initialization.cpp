#include "core/Kestrova_Initialization.h"

#include <optional>
#include <string>

#include "core/End_Program.h"
#include "core/Error_Trap.h"
#include "core/Event_Name.h"
#include "core/Module_AppUserData.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Module_verify_phidget.h"
#include "core/Non_dependant_computer.h"
#include "core/Non_dependant_ini.h"
#include "core/Program_Version.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace Module_canoe {
namespace {

bool initialised = false;

// The application-data folder, or nothing after telling the operator that the settings
// folder cannot be found or made: the program must not write its settings elsewhere.
std::optional<std::string> settings_folder() {
    std::string folder;
    std::string reason;
    try {
        folder = Module_AppUserData::Get_AppData_Folder();
    } catch (const platform::VbError& e) {
        reason = e.description();
    }
    if (!folder.empty()) return folder;
    platform::prompts::message_box("The settings folder cannot be found or created!" +
                                       (reason.empty() ? std::string() : "\r\n" + reason) +
                                       "\r\nKestrova cannot run without its settings.",
                                   platform::prompts::Buttons::OK,
                                   platform::prompts::Icon::Critical);
    return std::nullopt;
}

}  // namespace

void Kestrova_Initialization() {
    using namespace Module_vek_Globals;
    Error_Trap trap("Kestrova_Initialization", "Module", "Module_canoe");
    trap.line = 10;
    mTrace::Trace_String("Kestrova_Initialization, begin");
    trap.line = 20;
    Test_Compiled();
    trap.line = 30;
    // From here on failures are trapped in a built program.
    trap.run([&] {
        trap.line = 60;
        if (initialised) return;

        trap.line = 100;
        const auto folder = settings_folder();
        if (!folder) {
            End_Program();
            return;
        }
        g_AppData_Folder = *folder;
        trap.line = 120;
        g_Program_Name = "Kestrova, Full version";
        trap.line = 130;
        Program_version = Program_Version_Text();
        trap.line = 140;
        g_Computer_Name = Non_dependant::Get_Computer_Name();
        trap.line = 150;
        mTrace::Trace_String("g_Computer_Name = " + g_Computer_Name);
        trap.line = 160;
        g_System_Directory = Non_dependant::Get_System_Directory();
        trap.line = 170;
        mTrace::Trace_String("g_System_Directory = " + g_System_Directory);
        trap.line = 180;
        g_Ini_Path = g_AppData_Folder + "/" + "Kestrova" + ".ini";
        trap.line = 190;
        // The data folder is made by the marathon window when it needs it.
        g_Data_Folder = (platform::paths::home_folder() / "Kestrova_Data").string();
        // The original checked for its XML library file here; the XML library is part of
        // this program, so there is nothing to look for.
        trap.line = 230;
        if (!Module_dependant::FileExists(g_Ini_Path)) {
            trap.line = 240;
            platform::prompts::message_box("Kestrova.ini not found");
        }
        trap.line = 260;
        g_App_Title = platform::prompts::application_title();
        trap.line = 270;
        g_Marathon_Results_CSV = g_Data_Folder + "/marathon_results.csv";
        trap.line = 280;
        g_Marathon_File = g_Data_Folder + "/marathon.xml";
        trap.line = 290;
        g_Marathon_Results_XML = g_Data_Folder + "/marathon_results.xml";
        trap.line = 300;
        g_Timing_Correction = vb::CLng(
            Non_dependant::Read_Ini_Value("Settings", "timingcorrection", g_Ini_Path, "0"));
        trap.line = 310;
        if (!Module_verify_phidget::Verify_Phidgets()) {
            trap.line = 330;
            platform::prompts::message_box("Phidget software error!");
            trap.line = 340;
            End_Program();
            return;
        }
        trap.line = 360;
        initialised = true;
        trap.line = 370;
        mTrace::Trace_String("Kestrova_Initialization, begin");
    });
}

void Test_Compiled() {
    Error_Trap trap("Test_Compiled", "Module", "Module_canoe");
    trap.run([] {
        Module_vek_Globals::b_Compiled = !Non_dependant::In_IDE();
        mTrace::Trace_String("Test_Compiled end");
    });
}

void Read_Event_Name() {
    Set_Event_Name(Non_dependant::Read_Ini_Value("Canoe", "event_name",
                                                 Module_vek_Globals::g_Ini_Path, "NOEVENT"));
}

void Check_Header_Length() {
    // The old single-file recording header came in records of 23,860 and 21,974 bytes;
    // the reader of that format fixes both, so there is nothing left to check at run time.
}

void Reset_Initialization() {
    initialised = false;
}

}  // namespace Module_canoe
