/*
 * Makes the start-up checks in a fixed order, first for another instance and then for the
 * control-box library, and traces its progress. Only a load that gets past both unloads the window
 * by its registered name.
 */
#include "core/Form_check_software.h"

#include <QCloseEvent>

#include "core/End_Program.h"
#include "core/Form_Metrics.h"
#include "core/Module_canoe_exit.h"
#include "core/Module_testfor_software.h"
#include "core/Previous_Instance.h"
#include "core/mTrace.h"
#include "platform/prompts.h"

Form_check_software::Form_check_software() {
    setWindowTitle("Form1");
    resize(4680 / Twips_Per_Pixel, 3090 / Twips_Per_Pixel);
}

void Form_check_software::Form_Load() {
    if (Module_canoe::Previous_Instance_Refused()) Module_canoe::Kestrova_exit();
    mTrace::Trace_String("Form_check_software Load");
    if (!Module_testfor_software::Test_Software_Installed("Phidget")) {
        platform::prompts::message_box("Phidget drivers not installed correctly!");
        End_Program();
        // Keeps a failed check from reaching the "checks OK" trace and the unload below, should
        // End_Program come back.
        return;
    }
    mTrace::Trace_String("Form_check_software checks OK");
    Window_Registry::Unload(Form_Name);
}

void Form_check_software::closeEvent(QCloseEvent* event) {
    mTrace::Trace_String("Form_check_software Form_QueryUnload");
    // The close is only traced and is not refused.
    event->accept();
}
