// The capture object's creation and end, its source selection and the camera position
// kept for a source in the settings.
#include "capture/cls_Capture.h"

#include <QCoreApplication>
#include <exception>

#include "capture/Capture_Trap.h"
#include "capture/Module_capture_globals.h"
#include "core/Error_Trap.h"
#include "core/Helper_Trap.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace capture_device = platform::capture_device;
using Module_vek_Globals::b_Emergency_Stop;

// Once constructed, the object is counted and already advised for events, but it has no source and
// does not run.
cls_Capture::cls_Capture() {
    // The count first: a count that would pass 16 bits makes no object.
    Module_capture::Cls_Capture_Counter = vb::To_Int16(Module_capture::Cls_Capture_Counter + 1);
    m_Counted = true;
    try {
        m_Component = std::make_unique<capture_device::Video_Capture>();
        m_Cookie = m_Component->advise(*this);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the count is
        // taken back here.
        --Module_capture::Cls_Capture_Counter;
        throw;
    }
    m_Video_Objects.resize(1);
    m_Write_DV_Extra = DV_Extra_Data_Composite::Fresh();
}

cls_Capture::~cls_Capture() {
    End_Steps();
}

// The flag is set before the steps run, so a later or nested call returns at once and the count
// cannot fall twice.
void cls_Capture::End_Steps() {
    if (m_Ended) return;
    m_Ended = true;
    // Every step is tried; the end of an object reports nothing.
    const auto step = [](auto&& body) {
        try {
            body();
        } catch (...) {
        }
    };
    step([&] {
        mTrace::Trace("*cls_Capture Class_Terminate begin, index = ", m_Index,
                      " ID_string = ", m_ID_string);
    });
    // The order matters: frame events stop before the buffers they fill are cleared, and the
    // cookie is given back while the component still exists. Each step is guarded by itself, so a
    // failing stop does not prevent the release.
    step([&] { Stop_Capture(); });
    step([&] { Clear_Buffers(); });
    step([&] {
        mTrace::Trace("*cls_Capture,oCapture Unadvise");
        if (m_Cookie != 0 && m_Component) m_Component->unadvise(m_Cookie);
    });
    m_Cookie = 0;
    m_Component.reset();
    m_Circular.Shrink();
    m_Video_Objects.clear();
    m_Video_Objects.resize(1);
    if (m_Counted) {
        m_Counted = false;
        --Module_capture::Cls_Capture_Counter;
    }
    step([&] {
        mTrace::Trace("*cls_Capture Class_Terminate End Cls_Capture_Counter = ",
                      Module_capture::Cls_Capture_Counter);
    });
}

// Members reach the component through here, so a call after its release raises an error their
// traps can handle instead of dereferencing null.
capture_device::Video_Capture& cls_Capture::component() {
    if (!m_Component) {
        platform::raise_error(platform::vb_err::Object_variable_not_set,
                              "The capture component was released");
    }
    return *m_Component;
}

bool cls_Capture::Set_Video_Source(int16_t source, bool linear) {
    mTrace::Trace(" *cls_capture Set_Video_Source,  ", m_Index, " source = ", source);
    // Handlers run by this call may change the object's state before the checks below read it.
    if (Module_vek_Globals::b_Exiting) QCoreApplication::processEvents();
    if (source == 0) {
        Module_canoe::Emergency_Stop();
        return false;
    }
    if (source < 0) return false;

    // The position, rotation and identifier belong to the source selected before; clearing the
    // flag makes the next sourceId() read them anew.
    m_Camera_Position_Read = false;
    if (m_Running) return false;
    bool opened = false;
    try {
        if (linear) m_Circular.MaxFrames = 250;  // the value only; the store keeps its size
        m_Source = source;
        m_Camera_position = 0;
        m_sourceId.clear();
        m_Circular.slot_counter = 0;
        Clear_Buffers();
        // Cleared first, so that an exception from open_source does not leave the previous
        // source's True standing.
        m_Found_source = false;
        m_Found_source = component().open_source("video:" + std::to_string(source)) != 0;
        opened = m_Found_source;
        m_Last_Error = component().last_error();
        mTrace::Trace("*m_LastError = ", m_Last_Error, " m_Found_source = ", m_Found_source);
        mTrace::Trace(" *cls_capture Set_source, after run ", m_Source);
        return m_Found_source;
    } catch (...) {
        // Every failure raises the stop flag. A development run passes the exception on; a built
        // run shows a message for insufficient resources only and otherwise returns quietly. The
        // result is still True if the source had opened and only a later step, such as reading the
        // last error, failed.
        b_Emergency_Stop = true;
        if (!Module_vek_Globals::b_Compiled) throw;
        const Helper_Trap::Failure failure = Helper_Trap::failure_of(std::current_exception());
        if (failure.number == capture_device::errors::Insufficient_resources) {
            platform::prompts::message_box("Source : " + std::to_string(source) +
                                           " DV automation error");
        }
        return opened;
    }
}

void cls_Capture::Advise() {
    // A held cookie means the object is already advised; a second call would overwrite the only
    // cookie that can end the first.
    if (m_Cookie != 0) return;
    m_Cookie = component().advise(*this);
    m_Last_Error = component().last_error();
}

void cls_Capture::UnAdvise() {
    mTrace::Trace("*cls_Capture UnAdvise begin, index = ", m_Index, " ID_string = ", m_ID_string);
    if (m_Cookie == 0) return;
    mTrace::Trace("*cls_Capture UnAdvise");
    component().unadvise(m_Cookie);
    // Cleared only after unadvise returns, so a failure leaves the cookie for another try.
    m_Cookie = 0;
}

std::string cls_Capture::sourceId() {
    if (!m_Found_source) return {};
    // Fills m_sourceId as well as the position, so the member must not be returned without this
    // call.
    Get_Camera_Position();
    return m_sourceId;
}

// Reads the identifier first because it is the key under which the position and rotation are
// looked up.
void cls_Capture::Get_Camera_Position() {
    if (m_Camera_Position_Read) return;
    Error_Trap trap("Get_Camera_Position", "Class Module", "cls_Capture");
    Capture_Trap::run(
        trap, Capture_Trap::Armed::When_Compiled,
        [&] {
            trap.line = 10;
            m_sourceId = component().property("sourceId");
            if (m_sourceId.empty()) b_Emergency_Stop = true;
            trap.line = 20;
            const std::string value = Non_dependant::Read_Ini_Value(
                "multicameras", m_sourceId, Module_vek_Globals::g_Ini_Path, "");
            trap.line = 30;
            // A value of 25 characters that starts with "2" and ends in "True" gives position 2,
            // rotated. One more character at the end makes the comparison fail, and a value as
            // short as "N/A" is never rotated. The length test also keeps substr from throwing on
            // short values.
            if (value == "N/A") {
                m_Camera_position = 0;
            } else {
                // The first character is the position's digit.
                m_Camera_position = vb::CInt(std::string_view(value).substr(0, 1));
            }
            // "True" from the 22nd character on, and nothing after it.
            m_rotated = value.size() >= 22 && value.substr(21, 5) == "True";
            // Set last, so a read that failed part way is tried again at the next call.
            m_Camera_Position_Read = true;
        },
        [] { b_Emergency_Stop = true; });
}

// The value is cleared before the read and again on failure, so callers get either the component's
// text or an empty one, never an older text. They cannot tell a failure from a property that is
// empty. The procedure name passed in makes the report name the public member that was called.
void cls_Capture::Component_Text(const char* property, std::string& value, const char* procedure) {
    value.clear();
    Error_Trap trap(procedure, "Class Module", "cls_Capture");
    Capture_Trap::run(
        trap, Capture_Trap::Armed::Always, [&] { value = component().property(property); },
        [&] { value.clear(); });
}

std::string cls_Capture::FriendlyName() {
    std::string value;
    Component_Text("sourceFriendlyName", value, "FriendlyName");
    return value;
}

std::string cls_Capture::DevicePath() {
    std::string value;
    Component_Text("sourceDevicePath", value, "DevicePath");
    return value;
}

std::string cls_Capture::Description() {
    std::string value;
    Component_Text("sourceDescription", value, "Description");
    return value;
}

int32_t cls_Capture::Component_Count(const char* property, const char* procedure) {
    std::string value;
    Component_Text(property, value, procedure);
    try {
        // Leading digits are enough for stoi: "12 frames" gives 12. Text without a number, or one
        // too large for an int, throws and ends as 0, so 0 can mean either none or unknown.
        return value.empty() ? 0 : std::stoi(value);
    } catch (...) {
        return 0;
    }
}

int32_t cls_Capture::Frames_Dropped() {
    return Component_Count("framesDropped", "Frames_Dropped");
}

int32_t cls_Capture::Frames_Incomplete() {
    return Component_Count("framesIncomplete", "Frames_Incomplete");
}

void cls_Capture::Ping() const {
    mTrace::Trace("*Ping-ed, m_index = ", m_Index, "m_ID_string = ", m_ID_string);
}
