// The capture object's frame stores: the circular store of MaxFrames slots and the linear
// store that grows by one frame per stored frame, and reading their frames back by number.
#include <algorithm>
#include <exception>

#include "capture/Capture_Trap.h"
#include "capture/cls_Capture.h"
#include "core/DV_Timecode_module_collections.h"
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_byte_arrays.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/Module_dependant_frame_start.h"

using Module_vek_Globals::b_Emergency_Stop;

namespace {

// Marked noreturn so that get_Buffaddr can go straight on after its checks, knowing the number is
// valid.
[[noreturn]] void no_such_frame(int32_t n) {
    platform::raise_error(platform::vb_err::Subscript_out_of_range,
                          "The capture object holds no frame " + std::to_string(n));
}

}  // namespace

// Decides where Store_Buffer puts frames from now on. Switching on empties the linear store;
// switching off leaves its frames there to be read by number.
void cls_Capture::Post_linear(bool value) {
    Error_Trap trap("Post_Linear", "Class Module", "cls_Capture");
    trap.run([&] {
        mTrace::Trace("Post_linear ", value);
        m_Post_linear = value;
        if (value) Clear_Linear_Buffer();
    });
}

// A failure while the store is being made raises the emergency flag, which stops the capture at
// its next frame event.
void cls_Capture::MaxFrames(int32_t value) {
    Error_Trap trap("maxframes", "Class Module", "cls_Capture");
    Capture_Trap::run(
        trap, Capture_Trap::Armed::When_Compiled,
        [&] {
            mTrace::Trace("*cls_Capture MaxFrames, index = ", m_Index, " ID_string = ", m_ID_string,
                          " Maxframes = ", value);
            m_Circular.Make(value);
        },
        [] { b_Emergency_Stop = true; });
}

// Completes the capture record in the staging frame, then copies that frame to the linear or the
// circular store. Nothing happens before the first frame event, as there is no frame to keep yet.
void cls_Capture::Store_Buffer() {
    if (m_DV_events == 0) return;
    Error_Trap trap("Store_Buffer", "Class Module", "cls_Capture");
    Capture_Trap::run(
        trap, Capture_Trap::Armed::When_Compiled,
        [&] {
            trap.line = 10;
            // A view of the staging frame, not a copy, so the record that Insert_DV_Extra writes
            // afterwards is part of what gets stored.
            const std::span<const uint8_t> frame = Get_last_Buffaddr();
            if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(frame);
            if (m_Source == 0) b_Emergency_Stop = true;
            trap.line = 20;
            if (m_model_Frame > 0) {
                m_Write_DV_Extra.set_int16(DV_Extra_Data_Composite::Model_Frame,
                                           vb::To_Int16(m_model_Frame));
            }
            Insert_DV_Extra();
            // Cleared after it has gone into the record, so a hit marks one stored frame only.
            m_Hit = 0;
            trap.line = 30;
            // Needed for the linear store too: with no circular slots made, nothing is kept and
            // the emergency flag is raised.
            if (m_Circular.MaxFrames == 0) {
                b_Emergency_Stop = true;
                return;
            }
            if (m_Post_linear) {
                trap.line = 40;
                auto kept = std::make_unique<CVideobuff>();
                kept->FillData(frame);
                // This is the time of storing; the time of arrival is in the capture record inside
                // the frame.
                kept->PutTimestamp(Non_dependant::Get_Mill_Tick());
                kept->model_Frame(m_model_Frame);
                m_Linear.push_back(std::move(kept));
                return;
            }
            trap.line = 50;
            if (m_Circular.block.size() <= 1) b_Emergency_Stop = true;
            m_Circular.Store(frame);
        },
        [] { b_Emergency_Stop = true; });
}

// Numbers run from 1 through the circular store and go on into the linear one. With Highest at
// 100, frame 103 is item 3 of the linear store, at index 2. A number outside both raises an error.
std::span<const uint8_t> cls_Capture::get_Buffaddr(int32_t n) {
    std::span<const uint8_t> frame;
    if (n <= m_Circular.Highest) {
        if (n < 1) no_such_frame(n);
        frame = m_Circular.Slot(m_Circular.Slot_Of(n));
    } else {
        const int64_t item = int64_t{n} - m_Circular.Highest;
        if (item > static_cast<int64_t>(m_Linear.size())) no_such_frame(n);
        frame = m_Linear[static_cast<std::size_t>(item - 1)]->GetVideoAdress();
    }
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(frame);
    // Remembered for Extract_DV_extra_data. It is a view, so it shows whatever the store holds
    // there later and must not be used once that frame is removed.
    m_Last_Returned = frame;
    return frame;
}

std::span<const uint8_t> cls_Capture::Get_last_Buffaddr() const {
    return std::span<const uint8_t>(m_Staging).first(Frame_Size);
}

// The highest number get_Buffaddr accepts. The sum is made in 64 bits so that it cannot overflow
// before the conversion.
int32_t cls_Capture::Buff_num() {
    return vb::To_Int32(int64_t{m_Circular.Highest} + static_cast<int64_t>(m_Linear.size()));
}

int16_t cls_Capture::Highest_Video_object() const {
    return vb::To_Int16(m_Circular.Highest);
}

int32_t cls_Capture::Video_Array_Len() const {
    // Multiplied in 64 bits, since 20,000 slots of 144,000 bytes already make 2,880,000,000, more
    // than an int32_t holds.
    return vb::To_Int32(int64_t{m_Circular.MaxFrames} * Capture_Circular_Store::Frame_Size);
}

// Resets Highest, so get_Buffaddr finds no frame until new ones are stored, but leaves
// Buffer_Filled alone. The bytes in the circular slots are not wiped.
void cls_Capture::Clear_Buffers() {
    m_Circular.slot_counter = 0;
    Clear_Linear_Buffer();
    m_Circular.Highest = 0;
}

void cls_Capture::Clear_Linear_Buffer() {
    mTrace::Trace("Clear_Linear_Buffer");
    while (!m_Linear.empty()) m_Linear.pop_front();
}

// Resets Buffer_Filled but not Highest, which is why Capture_Run sets Highest to 0 itself.
void cls_Capture::Clear_Collections() {
    DV_Timecode_module::Empty_Collection(m_Linear);
    m_Circular.slot_counter = 0;
    m_Circular.Buffer_Filled = false;
}

void cls_Capture::Calculate_field(int16_t field_number) {
    // Fields 1 and 2 give 0.75 and 1.25, both frame 1; field 3 gives 1.75, frame 2. The added half
    // keeps the value away from a tie in the rounding.
    m_Field_Frame = static_cast<int32_t>(vb::Round_Half_Even((field_number + 0.5) / 2.0));
    m_Field_Number = field_number % 2 != 0 ? 1 : 2;
}

// Reads the record of the frame that get_Buffaddr returned last, so that call must come first. If
// no record is found, the previous one stays.
void cls_Capture::Extract_DV_extra_data() {
    if (m_Last_Returned.size() < Frame_Size) return;
    const std::vector<uint8_t> scratch(m_Last_Returned.begin(),
                                       m_Last_Returned.begin() + Frame_Size);
    // The text search runs only while the position is 0; the position found is then used for later
    // frames too.
    if (m_Record_Position == 0) {
        m_Record_Position =
            Non_dependant::Find_Text_in_Byte_Array(DV_Extra_Data_Composite::Tag_Text, scratch);
    }
    if (const auto record = DV_Extra_Data_Composite::From_Frame(
            scratch, static_cast<std::size_t>(m_Record_Position))) {
        m_Read_DV_Extra = *record;
    }
}

void cls_Capture::Validate_Array() const {
    if (!m_Circular.Slots_Inside()) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range,
                              "A slot lies outside the circular frame store");
    }
}

void cls_Capture::Copy_Circular_Buffer() {
    m_Circular.Copy();
}

void cls_Capture::Restore_Circular_Buffer() {
    if (!m_Circular.Restore())
        mTrace::Trace("*Restore_Circular_Buffer, no copy of the store's size to restore");
}

// Writes to m_Video_Objects, counted from 0, and not to the stores that get_Buffaddr numbers.
void cls_Capture::Copy_Into_Buffer(int32_t buffer, std::span<const uint8_t> frame) {
    // The flag is raised before the error, so the capture stops at its next frame event even if a
    // caller handles the error.
    if (buffer < 0 || buffer >= static_cast<int32_t>(m_Video_Objects.size()))
        b_Emergency_Stop = true;
    if (buffer < 0 || buffer >= static_cast<int32_t>(m_Video_Objects.size())) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    CVideobuff* element = m_Video_Objects[static_cast<std::size_t>(buffer)].get();
    if (!element) platform::raise_error(platform::vb_err::Object_variable_not_set);
    element->FillData(frame);
}

// Appends 100 buffers with IDs 1 to 100 behind whatever the linear store already holds.
void cls_Capture::Test_Add_buffers() {
    for (int16_t id = 1; id <= 100; ++id) {
        auto kept = std::make_unique<CVideobuff>();
        kept->ID(id);
        kept->FillBuffer();
        m_Linear.push_back(std::move(kept));
    }
}

void cls_Capture::Test_Empty_collection() {
    // Takes buffers from the front, so the IDs are traced in the order they were added.
    while (!m_Linear.empty()) {
        mTrace::Trace("*Test_Empty_collection, ID = ", m_Linear.front()->ID());
        m_Linear.pop_front();
    }
}
