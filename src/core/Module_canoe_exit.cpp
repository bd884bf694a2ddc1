/*
 * Shuts the program down in a fixed order: question, captures, MIDI object, windows, taskbar.
 * Kestrova_exit runs these steps under one Error_Trap and lends it to unload_pass, so the recorded
 * line follows the work there too. Events handled during the waits can call Kestrova_exit again,
 * and the flag exit_under_way turns such calls away.
 */
#include "core/Module_canoe_exit.h"

#include <QCoreApplication>
#include <string>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_windows.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/clock.h"
#include "platform/prompts.h"

namespace Module_canoe {
namespace {

namespace prompts = platform::prompts;

// Rounds of a 30 ms sleep with pending events run, after the capture was stopped.
constexpr int settle_rounds = 50;
constexpr int32_t settle_round_ms = 30;

bool exit_under_way = false;

// Holds exit_under_way for one scope, so that an early return or an exception clears it too. It
// cannot be copied, since a copy's destructor would clear the flag while the exit still runs.
class Under_Way {
  public:
    Under_Way() { exit_under_way = true; }
    ~Under_Way() { exit_under_way = false; }
    Under_Way(const Under_Way&) = delete;
    Under_Way& operator=(const Under_Way&) = delete;
};

bool confirmed() {
    prompts::Message question;
    question.text = "Exiting Kestrova, are you sure?";
    question.title = "Kestrova Exit";
    question.buttons = prompts::Buttons::OK_Cancel;
    question.default_answer = prompts::Answer::Cancel;
    return prompts::message_box(question) == prompts::Answer::OK;
}

// One pass over the windows loaded now; true when it unloaded at least one.
bool unload_pass(Error_Trap& trap) {
    bool unloaded_any = false;
    for (const std::string& name : Window_Registry::Loaded_Names()) {
        // An unload earlier in this pass may have taken this window with it.
        if (!Window_Registry::Is_Loaded_Exact(name)) continue;
        trap.line = 270;
        mTrace::Trace("About to unload " + name);
        trap.line = 280;
        if (Window_Registry::Unload(name)) unloaded_any = true;
        trap.line = 290;
        mTrace::Trace("Unloaded " + name);
        trap.line = 300;
        mTrace::Trace("forms.count = " + std::to_string(Window_Registry::Count()));
    }
    return unloaded_any;
}

}  // namespace

void Kestrova_exit() {
    using namespace Module_vek_Globals;
    if (exit_under_way) {
        mTrace::Trace("********Canoe_exit ignored, an exit is under way");
        return;
    }
    // Must come after the test above: an ignored call that built one would clear the flag of the
    // outer exit on its return.
    const Under_Way under_way;

    Error_Trap trap("Kestrova_exit", "Module", "Module_canoe");
    trap.line = 20;
    trap.run([&] {
        trap.line = 40;
        mTrace::Trace("********Canoe_exit start");
        trap.line = 50;
        b_Exiting = true;
        if (b_Compiled) {
            trap.line = 60;
            if (!confirmed()) {
                trap.line = 80;
                b_Exiting = false;
                return;
            }
        }
        trap.line = 130;
        // Read before Stop_all_captures, which clears it; without a running capture the 50 rounds
        // of 30 ms are skipped.
        if (b_Capturing) {
            trap.line = 140;
            Stop_all_captures();
            for (int round = 0; round < settle_rounds; ++round) {
                trap.line = 160;
                platform::clock::sleep_ms(settle_round_ms);
                trap.line = 170;
                // Sleeping alone would leave the events queued for this thread undelivered, so
                // each round also runs them.
                QCoreApplication::processEvents();
            }
        }
        trap.line = 200;
        mTrace::Trace("********Canoe_exit captures stopped");
        trap.line = 210;
        obj_Midi.reset();
        trap.line = 220;
        mTrace::Trace("********obj_Midi nothing");
        trap.line = 240;
        // Repeats because one pass can leave windows behind. With three windows of which one
        // refuses, the first pass unloads two and returns true; the second unloads none and ends
        // the exit.
        while (Window_Registry::Count() > 0) {
            trap.line = 250;
            if (!unload_pass(trap)) {
                // Every window left refused to unload: going round again would never end.
                trap.line = 310;
                mTrace::Trace("********Canoe_exit stopped, a window stays loaded");
                b_Exiting = false;
                return;
            }
        }
        trap.line = 350;
        if (b_Taskbar_Hidden) {
            trap.line = 360;
            Non_dependant::Show_Taskbar(-1);
        }
        trap.line = 380;
        mTrace::Trace("******Canoe_exit end");
    });
}

}  // namespace Module_canoe
