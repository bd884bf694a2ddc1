// The capture object's run state and its frame event: stamping every frame with the
// clock values of its arrival and passing it on to the event target.
#include <QCoreApplication>
#include <algorithm>
#include <exception>

#include "capture/Capture_Trap.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/Helper_Trap.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "recording/DV_Timecode_module.h"
#include "recording/Module_dependant_frame_start.h"

namespace capture_device = platform::capture_device;
using Module_vek_Globals::b_Emergency_Stop;

// Returns at once when no source was found. Otherwise it empties the stores and resets the
// counters before starting the component, so a new run keeps no frames of the last one. A failure
// is traced but not passed on to the caller.
void cls_Capture::Capture_Run() {
    mTrace::Trace("*Capture_Run, ID = ", m_ID_string);
    if (!m_Found_source) return;
    Error_Trap trap("Capture_Run", "Class Module", "cls_Capture");
    try {
        Clear_Collections();
        m_Monitor_Step = 0;
        m_Circular.Highest = 0;
        // Lets Display_frame2 show the stores again instead of the single shot.
        m_One_Shot_Taken = false;
        m_DV_events = 0;
        // Set before the component runs, because Frame_Event drops frames while it is false.
        m_Running = true;
        Advise();
        component().run();
        m_Last_Error = component().last_error();
        mTrace::Trace("*Capture_Run end, ID = ", m_ID_string);
    } catch (...) {
        // Ends quietly; the running flag keeps the value it reached.
        const Helper_Trap::Failure failure = Helper_Trap::failure_of(std::current_exception());
        mTrace::Trace("*Capture_Run failed, ", failure.description);
    }
}

// Frame events that still arrive afterwards are counted, but return before they touch the staging
// frame.
void cls_Capture::Stop_Capture() {
    if (!m_Running) {
        mTrace::Trace(" *cls_capture m_is_Running = False  ID = ", m_ID_string);
        return;
    }
    mTrace::Trace(" *cls_capture Stop, object =  ", m_Index, " source = ", m_Source);
    component().stop();
    m_Running = false;
}

// m_Running stays true during a pause, so Stop_Capture still works on a paused capture.
void cls_Capture::Pause_Capture() {
    mTrace::Trace("*Pause_Capture, index = ", m_Index);
    if (!m_Running) return;
    component().pause();
    m_Paused = true;
}

// Restarts the component directly rather than through Capture_Run, which would empty the stores
// and reset the counters.
void cls_Capture::UnPause_Capture() {
    if (!m_Paused) return;
    component().run();
    m_Paused = false;
}

// A fresh start rather than a continuation: Capture_Run clears the stored frames first.
void cls_Capture::Capture_resume() {
    Capture_Run();
    m_Paused = false;
}

// Returns true once a frame event has left its frame in the staging frame, and false when none
// comes within 1000 ticks or a step fails. It blocks its caller meanwhile but keeps processing
// events.
bool cls_Capture::DV_One_Shot(int16_t source) {
    namespace clock = platform::clock;
    bool taken = false;
    Error_Trap trap("DV_One_Shot", "Class Module", "cls_Capture");
    trap.run([&] {
        trap.line = 10;
        mTrace::Trace(" *DV_One_Shot start, source = ", m_Source);
        // Set before Capture_Run so that the very first frame event already counts as the shot.
        m_One_Shot = true;
        Set_Video_Source(source, false);
        trap.line = 20;
        mTrace::Trace(" *DV_One_Shot before Capture_Run");
        Capture_Run();
        mTrace::Trace(" *DV_One_Shot after Capture_Run");
        trap.line = 30;
        const int32_t start = Non_dependant::Get_Mill_Tick();
        for (;;) {
            // Delivers events queued for this thread, which would otherwise wait until the loop
            // ends.
            QCoreApplication::processEvents();
            // Frame_Event clears the flag when it takes the frame, which ends the wait.
            if (!m_One_Shot) {
                taken = true;
                break;
            }
            if (clock::tick_difference(Non_dependant::Get_Mill_Tick(), start) > 1000) {
                Stop_Capture();
                break;
            }
            clock::sleep_ms(1);
        }
        mTrace::Trace(" *DV_One_Shot end, source = ", m_Source);
    });
    return taken;
}

void cls_Capture::Ext_terminate() {
    End_Steps();
}

void cls_Capture::Reset_Vidcap() {
    // The old component is destroyed before the new one is built; a plain assignment would have
    // both exist for a moment.
    m_Component.reset();
    m_Component = std::make_unique<capture_device::Video_Capture>();
}

void cls_Capture::xDelete_ocapture() {
    m_Component.reset();
}

std::string cls_Capture::Exp_time() {
    // Parses the newest frame's header first, since the shutter speed text is taken from the
    // parsed result.
    DV_Timecode_module::DV_Header_Parse(Get_last_Buffaddr());
    m_Exp_time = DV_Timecode_module::Shutterspeed_String();
    return m_Exp_time;
}

// Runs from 1 to 100 and then back to 1; 0 occurs only after Capture_Run has reset it.
void cls_Capture::Advance_Monitor() {
    ++m_Monitor_Step;
    if (m_Monitor_Step > 100) m_Monitor_Step = 1;
}

void cls_Capture::OnDVEvent(const capture_device::Capture_Event& event) {
    if (Module_vek_Globals::b_Exiting) return;
    // The object may be dropped by what runs inside its own event (the emergency stop, a
    // camera restart); it stays alive to the end of the event.
    const std::shared_ptr<cls_Capture> keep = weak_from_this().lock();
    Error_Trap trap("DV_event", "Class Module", "cls_Capture");
    try {
        // The trap's line is passed by reference, so after a failure it still tells the step that
        // Frame_Event had reached.
        Frame_Event(event, trap.line);
    } catch (...) {
        const Helper_Trap::Failure failure = Helper_Trap::failure_of(std::current_exception());
        // A failure of the message box itself must not leave the event handler either.
        try {
            platform::prompts::message_box("DV_event error at line " + std::to_string(trap.line) +
                                           " description = " + failure.description);
        } catch (...) {
        }
    }
}

void cls_Capture::Frame_Event(const capture_device::Capture_Event& event, int32_t& line) {
    line = 10;
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(event.data);
    // Advanced before the tests below, so the arm keeps turning even for frames that are dropped.
    Advance_Monitor();
    line = 20;
    // The stores and the record check only raise this flag; the capture is stopped here, at the
    // next frame event.
    if (b_Emergency_Stop) {
        mTrace::Trace("*cls_Capture, Emergency_stop");
        Stop_Capture();
        return;
    }
    ++m_DV_events;
    if (!m_Running) return;

    line = 30;
    // The frame's times are those of its arrival, read by the component as it came in.
    m_DV_time = event.arrival_tick;
    std::size_t bytes = event.data.size();
    if (bytes > m_Staging.size()) {
        mTrace::Trace("*cls_Capture, frame of ", static_cast<int64_t>(bytes),
                      " bytes cut to the staging frame");
        bytes = m_Staging.size();
    }
    // A frame shorter than the staging frame replaces only its own length, and the bytes behind it
    // stay as they were.
    std::copy_n(event.data.begin(), bytes, m_Staging.begin());
    // The record must be stamped before Dispatch, because an event handler that stores the frame
    // writes the record into it.
    Write_timeStamp(event.arrival_local);
    Write_Extra_Timestamps(event.arrival_tick);

    line = 40;
    // A single shot ends the capture here and is not passed on to the event target. Its frame
    // stays in the staging frame for Display_frame2.
    if (m_One_Shot) {
        m_One_Shot = false;
        m_One_Shot_Taken = true;
        mTrace::Trace("*cls_Capture, m_Oneshot = true, ID = ", m_ID_string);
        Stop_Capture();
        return;
    }
    line = 50;
    Dispatch(event);
}

// An unknown target counts as a serious error and stops everything, while a known target with no
// handler set is passed over silently.
void cls_Capture::Dispatch(const capture_device::Capture_Event& event) {
    switch (m_Event_Target) {
        case Target_Nowhere:
            return;
        case Target_Capture_Window:
            if (const auto handler = Module_capture::Capture_Window_DV_event) handler();
            return;
        case Target_Event:
        case Target_Event_2:
            // Works on a local copy of the handler, so changing the member during the call does
            // not affect the running one.
            if (const auto handler = DVreceived) handler(event.data, event.passed_on);
            return;
        default:
            Module_canoe::Emergency_Stop();
            platform::prompts::message_box("DV-event, unknown event target!");
            return;
    }
}

// Moves the monitor and passes the data on, but keeps no copy, writes no record and counts no
// event.
void cls_Capture::OnRGBEvent(const capture_device::Capture_Event& event) {
    Advance_Monitor();
    if (const auto handler = RGBreceived)
        handler(static_cast<int32_t>(event.data.size()), event.data, event.passed_on);
}
