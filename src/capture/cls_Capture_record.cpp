// The capture record that the capture object writes into every frame it keeps: its clock
// fields, set at every frame event, and its placing into the staging frame when the frame
// is stored; and the read-side members of the sibling products.
#include <algorithm>

#include "capture/cls_Capture.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_byte_arrays.h"
#include "core/Non_dependant_times.h"
#include "core/Non_dependant_waits.h"
#include "core/mTrace.h"
#include "platform/vb_error.h"

using Record = DV_Extra_Data_Composite;

// The tick reaches the capture record at the next Write_timeStamp, not here. For the ID "Goal"
// both stores are emptied first, so frame numbers start again at 1.
void cls_Capture::Heat_Start_Milltime(int32_t tick) {
    if (m_ID_string == "Goal") Clear_Buffers();
    m_Heat_Start_Time = tick;
}

// Stamps with the present time; the frame event uses the other overload to pass the time of
// arrival instead.
void cls_Capture::Write_timeStamp() {
    Write_timeStamp(Non_dependant::Local_Mill_Time());
}

// Changes only the record held by the object. The values reach a frame when Insert_DV_Extra copies
// the record into the staging frame.
void cls_Capture::Write_timeStamp(int32_t local_time) {
    m_Write_DV_Extra.set_int32(Record::Heat_Start_Tick, m_Heat_Start_Time);
    m_Write_DV_Extra.set_int32(Record::Local_Time, local_time);
    m_Write_DV_Extra.set_int16(Record::Goal_Offset, m_Goal_offset);
    m_Write_DV_Extra.set_int16(Record::Split_Offset, m_Split_offset);
}

void cls_Capture::Write_Extra_Timestamps() {
    Write_Extra_Timestamps(Non_dependant::Get_Mill_Tick());
}

void cls_Capture::Write_Extra_Timestamps(int32_t tick) {
    m_Write_DV_Extra.set_int32(Record::Capture_Tick, tick);
    m_Write_DV_Extra.set_int32(Record::Frame_Tick, tick);
    if (m_Is_Firstboat) {
        m_Write_DV_Extra.set_int16(Record::First_Boat, -1);
        mTrace::Trace("*m_Is_Firstboat true ++++++++++++++++++++++");
        // Cleared once written, so a single frame event carries the mark.
        m_Is_Firstboat = false;
    } else {
        // The record is reused from event to event, so the -1 of an earlier frame has to be
        // overwritten.
        m_Write_DV_Extra.set_int16(Record::First_Boat, 0);
    }
}

// Store_Buffer calls this before it copies the staging frame, so the stored copy includes the
// record. A damaged end marker is only traced, and the record is written all the same.
void cls_Capture::Insert_DV_Extra() {
    const std::span<const uint8_t> end_marker(m_Write_DV_Extra.bytes.data() + Record::End_Marker,
                                              Record::End_Marker_Text.size());
    if (!Non_dependant::Byte_Array_Starts_With(end_marker, Record::End_Marker_Text) &&
        Module_vek_Globals::b_Compiled) {
        mTrace::Trace("*m_Write_DV_Extra_Data_Composite.End_Marker failed!!\"");
    }
    m_Write_DV_Extra.set_int16(Record::Hit, m_Hit);
    m_Write_DV_Extra.set_int16(Record::Linear, m_Post_linear ? -1 : 0);
    m_Write_DV_Extra.set_int16(Record::Lap_Count, m_Lap_Count);

    // The record must lie wholly inside the frame's 144,000 bytes.
    const int32_t offset = Module_vek_Globals::g_DV_Extra_Offset;
    // The sign is tested first because a negative offset would turn into a huge value in the cast.
    // The last offset accepted is Frame_Size - Record::Size.
    if (offset < 0 || static_cast<std::size_t>(offset) + Record::Size > Frame_Size) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range,
                              "No room for the capture record at byte " + std::to_string(offset));
    }
    std::copy(m_Write_DV_Extra.bytes.begin(), m_Write_DV_Extra.bytes.end(),
              m_Staging.begin() + offset);

    // Read back from the staging frame, so the trace shows what was really written there.
    const auto written =
        Record::From_Frame(m_Staging, static_cast<std::size_t>(offset)).value_or(Record{});
    if (written.int16_at(Record::First_Boat) == -1) {
        mTrace::Trace("*read_DV_extra.First_Boat = True +++++++++++++++++++++++++++++++++++");
        mTrace::Trace("*Timestamp = ", written.frame_tick());
        mTrace::Trace("*frametime = ", written.local_time());
    }
}

void cls_Capture::Pelu_Camera(int16_t camera) {
    m_Write_DV_Extra.set_int16(Record::Camera, camera);
}

// Does nothing until the circular store has filled. If no record can be read, the previous one
// stays and is the one whose tag is tested. A wrong tag raises the emergency flag, which the next
// frame event acts on.
void cls_Capture::Get_Weight_Record() {
    if (!m_Circular.Buffer_Filled) return;
    const auto offset =
        static_cast<std::size_t>(std::max(Module_vek_Globals::g_DV_Extra_Offset, 0));
    if (const auto record = Record::From_Frame(Get_last_Buffaddr(), offset))
        m_Read_DV_Extra = *record;
    const std::span<const uint8_t> tag(m_Read_DV_Extra.bytes.data() + Record::Weight_Tag, 4);
    if (!Non_dependant::Byte_Array_Starts_With(tag, "ZKWD")) {
        mTrace::Trace("*Get_Weight_Record, Validating m_read_DV_Extra_Data_Composite fails!!! ");
        Module_vek_Globals::b_Emergency_Stop = true;
        Non_dependant::Flush_DV_events();
    }
}

bool cls_Capture::Hit_Detected() const {
    return m_Read_DV_Extra.int16_at(Record::Hit) == 1;
}

int16_t cls_Capture::Weight_low() const {
    return m_Read_DV_Extra.int16_at(Record::Weight);
}

// Quadrants count from 1 and take two bytes each, so quadrant 3 lies 4 bytes after the first;
// other numbers give 0.
int16_t cls_Capture::Weight_Quadrant(int16_t quadrant) const {
    if (quadrant < 1 || quadrant > 4) return 0;
    return m_Read_DV_Extra.int16_at(Record::Quadrants + 2 * static_cast<std::size_t>(quadrant - 1));
}
