// The capture window's camera: started on the first DV source the listing found, started
// again by "Restart camera" and by the viewer's hand-over (a capture held then is appended
// first and goes on with the new camera), and the notice of an emergency stop, which holds
// until the operator restarts the camera.
#include "capture/Form_capture_multi_file.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "viewer/Picture_Box.h"

void Form_capture_multi_file::Start_Cam() {
    Error_Trap(Location("Start_Cam")).run_always([&] {
        if (Module_capture::g_DV_Source_Count <= 0) return;
        // A capture held now keeps its frames in the capture object about to be replaced:
        // it ends as a release would (its frames appended), and storing goes on with the
        // new camera while the control is still held.
        const std::optional<int16_t> held_row =
            b_Storing_Frames ? Capture_Hold.Press_Row() : std::nullopt;
        if (held_row) Handle_Capture_End(*held_row);
        Restart_Camera();
        if (const auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture))
            capture->Event_Target(cls_Capture::Target_Capture_Window);
        Start_Capture();
        Module_canoe::b_Capturing = true;
        if (held_row && Capture_Hold.Press_Row() == held_row) Handle_Capture_Start(*held_row);
    });
    Show_Emergency_State();
}

void Form_capture_multi_file::Restart_Camera() {
    // Every step may fail without stopping the next one.
    try {
        if (Module_canoe::obj_Capture) Module_canoe::obj_Capture->Stop_Capture();
    } catch (...) {
    }
    try {
        Module_canoe::obj_Capture.reset();
    } catch (...) {
    }
    try {
        Module_canoe::obj_Capture = std::make_shared<cls_Capture>();
    } catch (...) {
    }
}

void Form_capture_multi_file::Start_Capture() {
    Error_Trap(Location("Start_Capture")).run_always([&] {
        const auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
        if (!capture) return;
        capture->Do_log_time(true);
        capture->Post_linear(false);
        capture->Set_Video_Source(Module_capture::g_DV_Sources[1], false);
        capture->MaxFrames(1);
        capture->Capture_Run();
    });
}

void Form_capture_multi_file::Show_Emergency_State() {
    const bool stopped = Module_vek_Globals::b_Emergency_Stop;
    if (stopped) {
        Label_emergency->setText(
            "Emergency stop: the camera is stopped. Form > \"Restart camera\" starts it again.");
    }
    Label_emergency->setVisible(stopped);
}

void Form_capture_multi_file::Loose_focus() {
    try {
        Picture_DV_arm->setFocus();
    } catch (...) {
    }
}
