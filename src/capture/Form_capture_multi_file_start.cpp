// The capture window's heat start and abort, the elapsed-time labels and the procedure
// that runs once for every frame of the camera.
#include <QApplication>

#include "capture/Form_capture_multi_file.h"
#include "capture/Frm_fullscreen.h"
#include "capture/Heat_File_Writer.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_dependant.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "core/Play_Start_Sound.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "marathon/Marathon_Start_Signal.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

// font() hands back a copy, so the changed font has to be set on the button again. Italic marks a
// row as started: Handle_Start_Event turns it on and Handle_Abort turns it off.
void Set_Italic(QWidget& button, bool italic) {
    QFont font = button.font();
    font.setItalic(italic);
    button.setFont(font);
}

QString Time_Text(int32_t milliseconds) {
    return QString::fromStdString(Non_dependant::Display_Mill_Time(milliseconds, 0));
}

}  // namespace

// Starts the heat of one row through a chain of checks. In marathon mode the signal goes to
// Marathon_Start_Signal and the row is left alone. Otherwise a row without an initiated file only
// beeps, and a row whose tick is set is refused (m1). Last, the file itself is asked for a stored
// start (m2), which catches a start that the row's tick does not know of. Only then do the sound
// and the writing follow.
void Form_capture_multi_file::Handle_Start_Event(int16_t row) {
    // The tick first, before anything that could let other events in.
    const int32_t tick = Non_dependant::Get_Mill_Tick();
    Error_Trap trap(Location("Handle_Start_Event"));
    // A return inside the lambda leaves only the lambda, so the closing of the file below still
    // runs after every early exit.
    trap.run_always([&] {
        const auto r = static_cast<std::size_t>(row);
        mTrace::Trace("Handle_Start_Event Index = ", row);
        if (item_Marathon->isChecked()) {
            Marathon_Start_Signal::Start();
            return;
        }
        if (!Heat_File_Initiated[r]) {
            QApplication::beep();
            return;
        }
        if (Heat_Start_Tick[r] >= 1) {
            platform::prompts::message_box("Heat already started! (m1)");
            return;
        }
        Heat_Start_Tick[r] = tick;
        // Read before the file work, so that waiting for the writer or opening the file does not
        // shift the stored start time.
        const int32_t local = Non_dependant::Local_Mill_Time();
        trap.line = 10;
        const std::string path = Label_filename[r]->text().toStdString();
        if (!Module_dependant::FileExists(path)) {
            platform::prompts::message_box("Error! Can't find file!");
            return;
        }
        trap.line = 20;
        // A release still being written to the heat goes in first.
        if (Heat_Writer->Writing(path)) Wait_For_Heat_Files();
        cls_AVI_handler& file = *obj_Heat_AVI;
        file.set_Screen_HDC(nullptr);
        file.Open_File(path, false);
        // Either time above zero means the file already carries a start. The file is closed before
        // the message opens, because frames keep arriving meanwhile and an abort from one of them
        // uses the same obj_Heat_AVI.
        if (file.Start_local_Mill_Time(1) > 0 || file.Start_PC_Mill_time(1) > 0) {
            file.Close_File();
            Module_canoe::Emergency_Stop();
            Show_Emergency_State();
            platform::prompts::message_box("Heat already started! (m2)");
            return;
        }
        trap.line = 30;
        Module_canoe::Play_Start_Sound();
        Set_Italic(*Command_start[r], true);
        // Both times must be set before Write_XML_header, and the header written before the file
        // is closed.
        file.Start_local_mill(1, local);
        file.Start_PC_mill(1, tick);
        // The label is filled from the file object rather than from the local variable, so it
        // shows the time the file object holds.
        Label_start_time[r]->setText(Time_Text(file.Start_local_Mill_Time(1)));
        Label_start_time[r]->repaint();
        file.Write_XML_header();
        file.Close_File();
    });
    // The normal paths have closed the file already; this catches a failure between opening and
    // closing, so that the shared handler is not left open for the next start or abort.
    if (obj_Heat_AVI->File_open()) obj_Heat_AVI->Close_File();
}

void Form_capture_multi_file::Handle_Abort(int16_t row) {
    // Frames keep coming while its message is open (Esc may still be held): one at a time.
    if (abort_question_open_) return;
    abort_question_open_ = true;
    // The destructor clears the flag on every way out of the method, also when an exception leaves
    // it; otherwise no later abort could be asked for.
    const struct Closed {
        bool& open;
        ~Closed() { open = false; }
    } closed{abort_question_open_};
    Error_Trap trap(Location("Handle_Abort"));
    trap.run_always([&] {
        const auto r = static_cast<std::size_t>(row);
        if (Heat_Start_Tick[r] == 0) {
            platform::prompts::message_box("Heat not started!");
            return;
        }
        platform::prompts::Message question;
        question.text =
            "Aborting heat " + Text_Heat_ID[r]->text().toStdString() + " , are you sure?";
        question.title = "Kestrova Aborting Heat";
        question.buttons = platform::prompts::Buttons::OK_Cancel;
        // Cancel is the default, so confirming the message without choosing keeps the heat
        // running.
        question.default_answer = platform::prompts::Answer::Cancel;
        if (platform::prompts::message_box(question) == platform::prompts::Answer::OK) {
            Label_heat_time[r]->setText("Aborted");
            Label_start_time[r]->setText("Aborted");
            // A zero tick stops Update_Heat_Times from writing over "Aborted" and lets the row
            // pass the m1 check at a new start.
            Heat_Start_Tick[r] = 0;
            const std::string path = Label_filename[r]->text().toStdString();
            if (Module_dependant::FileExists(path)) {
                if (Heat_Writer->Writing(path)) Wait_For_Heat_Files();
                cls_AVI_handler& file = *obj_Heat_AVI;
                file.set_Screen_HDC(nullptr);
                file.Open_File(path, false);
                file.Clear_Multi_Start(1);
                file.Write_XML_header();
                file.Close_File();
            }
        }
        Set_Italic(*Command_start[r], false);
    });
    if (obj_Heat_AVI->File_open()) obj_Heat_AVI->Close_File();
}

// Rows with a tick of zero or less are not running and keep their label text, which is how
// "Aborted" stays visible. The repaint draws each new time at once instead of waiting for the
// event loop.
void Form_capture_multi_file::Update_Heat_Times() {
    for (int16_t row = 0; row < Rows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (Heat_Start_Tick[r] <= 0) continue;
        const int32_t elapsed =
            platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(), Heat_Start_Tick[r]);
        Label_heat_time[r]->setText(Time_Text(elapsed));
        Label_heat_time[r]->repaint();
    }
}

// While the viewer window is visible the whole frame is skipped: no times, no storing, no Esc and
// no preview.
void Form_capture_multi_file::DV_event() {
    Error_Trap trap(Location("DV_event"));
    trap.run_always([&] {
        if (const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
            viewer && viewer->isVisible()) {
            return;
        }
        trap.line = 10;
        // The counter passes 1 to 6 without work and is reset on reaching 7, so the labels are
        // refreshed on every seventh frame, about every 0.28 seconds at 25 frames a second.
        if (++frame_counter_ > 6) {
            frame_counter_ = 0;
            Update_Heat_Times();
        }
        trap.line = 20;
        // The cast gives null when there is no capture object or it is of another type, so each
        // later use tests it. The shared pointer also keeps the object alive until this frame is
        // done, even if a message opens below.
        auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
        if (b_Storing_Frames && capture) {
            capture->Store_Buffer();
            // A capture held too long ends as a release would, keeping every frame.
            if (capture->Linear_Length() >= Store_Limit_Frames && Capture_Hold.Press_Row()) {
                Store_Limit_Reached();
            }
        }
        trap.line = 30;
        if (capture) {
            int32_t colour = 0xFF0000;
            capture->Draw_Running_Arm_2(*Picture_DV_arm, colour);
        }
        trap.line = 40;
        // 27 is the Esc key. The key is polled on each frame, so holding it down calls
        // Handle_Abort repeatedly; the flag there drops the calls that arrive while the question
        // is open.
        if (Non_dependant::First_Key_Down() == 27) {
            mTrace::Trace_String("*Key = 27, abort");
            Handle_Abort(Active_Start_Heat);
        }
        trap.line = 50;
        // Asking for the live window loads it on the first frame, with the set-up it reads
        // at its load (the lanes and goal line New file writes into the header).
        if (Frm_fullscreen& live = live_window(); live.isVisible() && capture)
            live.Paint_Preview(*capture);
    });
}
