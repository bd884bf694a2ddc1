#pragma once
// The capture object: owns one capture component for one camera source, receives its
// frame events, stamps each DV frame with the capture record, passes every frame on to
// its event target and keeps frames in its frame stores.
//
// The class is split by concern over several files:
//   cls_Capture.cpp          creation, end, the source, the camera position, the values
//   cls_Capture_run.cpp      run, stop, pause, the one-shot and the frame event
//   cls_Capture_record.cpp   the capture record in every frame, the sibling products'
//                            members that read and write it
//   cls_Capture_stores.cpp   the circular and the linear frame store
//
// Everything runs on the GUI thread; frame events come from its event loop, so they also
// arrive inside any operation that lets pending events run (the one-shot's wait, the
// emergency stop), and a nested event overwrites the staging frame and the record's clock
// fields before the outer one has finished.
//
// Failures follow the program's convention: trapping members report through the error
// report with their location ("Store_Buffer of Class Module cls_Capture") when the
// program runs as built and let the failure through in a development run.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "capture/CVideobuff.h"
#include "capture/Capture_Circular_Store.h"
#include "core/Capture_Object.h"
#include "platform/capture_device.h"
#include "recording/Capture_Frame_Source.h"
#include "recording/DV_Extra_Data_Composite.h"

class Picture_Box;

class cls_Capture final : public Module_canoe::Capture_Object,
                          public Capture_Frame_Source,
                          public platform::capture_device::Video_Cap_Event,
                          public std::enable_shared_from_this<cls_Capture> {
  public:
    // Where frame events go (Event_Target).
    static constexpr int16_t Target_Nowhere = 96;
    static constexpr int16_t Target_Capture_Window = 97;  // Module_capture's window handler
    static constexpr int16_t Target_Event = 98;           // DVreceived
    static constexpr int16_t Target_Event_2 = 99;         // DVreceived
    static constexpr std::size_t Frame_Size = 144000;
    static constexpr std::size_t Staging_Size = 144001;

    cls_Capture();
    ~cls_Capture() override;
    cls_Capture(const cls_Capture&) = delete;
    cls_Capture& operator=(const cls_Capture&) = delete;

    // ---- Source (cls_Capture.cpp) ----
    // Selects source `source` (from 1) of the component; True when it was found. Source 0
    // runs the program's emergency stop; a negative source and a running capture give
    // False and change nothing. With `linear` MaxFrames becomes 250 (the circular store
    // keeps its size).
    bool Set_Video_Source(int16_t source, bool linear);
    // Advises the component when no cookie is held, then reads Last_Error.
    void Advise();
    // Unadvises when a cookie is held.
    void UnAdvise();
    void DCAM_source(int32_t) {}
    int16_t Source() const { return m_Source; }
    bool Found_source() const { return m_Found_source; }
    const std::string& Last_Error() const { return m_Last_Error; }
    // The source's identifier; empty when no source was found. The first call after a
    // source selection also reads the camera position and rotation kept for this
    // identifier in section "multicameras" of the settings.
    std::string sourceId();
    // The component's "sourceFriendlyName", "sourceDevicePath" and "sourceDescription";
    // empty when the component cannot tell them.
    std::string FriendlyName();
    std::string DevicePath();
    std::string Description();
    // Frames the component could not hand over because the GUI thread fell too far
    // behind, since it was made; 0 when the component cannot tell.
    int32_t Frames_Dropped();
    // Frames the source delivered short or damaged, left out, since the source was opened;
    // 0 when the component cannot tell.
    int32_t Frames_Incomplete();
    // Every frame of the camera that never reached the window: dropped and incomplete.
    int64_t Frames_Lost() { return int64_t{Frames_Dropped()} + Frames_Incomplete(); }
    int16_t Camera_position() const { return m_Camera_position; }
    void Camera_position(int16_t value) { m_Camera_position = value; }
    void Clear_Camera_position() { m_Camera_position = 0; }
    bool rotated() const { return m_rotated; }
    void rotated(bool value) { m_rotated = value; }
    void Release_source() {}
    void Dump_XML_Header() {}

    // ---- Run state (cls_Capture_run.cpp) ----
    // Starts the frame events; nothing without a found source. A failure ends it quietly.
    void Capture_Run();
    // Stops the frame events; only traces when the capture does not run. A failing
    // component stop reaches the caller with the object still running.
    void Stop_Capture() override;
    void Pause_Capture();
    void UnPause_Capture();
    void Capture_resume();
    // Captures one frame of the source, waiting at most 1000 ms (letting events run);
    // True when a frame came.
    bool DV_One_Shot(int16_t source);
    // Runs the end steps at once; the object's count falls only once.
    void Ext_terminate();
    // Releases the component and makes a new one, which is not advised (the old cookie
    // stays).
    void Reset_Vidcap();
    // Releases the component; calls that need it then fail.
    void xDelete_ocapture();
    void Ping() const;
    bool Running() const { return m_Running; }
    bool Paused() const { return m_Paused; }
    int32_t DV_events() const { return m_DV_events; }
    int32_t DV_time() const { return m_DV_time; }
    // The monitor step, 1 to 100, advanced by every frame event (0 after Capture_Run).
    int16_t monitor_step() const { return m_Monitor_Step; }
    bool One_Shot_Taken() const { return m_One_Shot_Taken; }
    void Event_Target(int16_t target) { m_Event_Target = target; }
    int16_t Index() const { return m_Index; }
    void Index(int16_t value) { m_Index = value; }
    const std::string& ID_string() const { return m_ID_string; }
    void ID_string(std::string value) { m_ID_string = std::move(value); }
    int16_t my_Player() const { return m_my_Player; }
    void my_Player(int16_t value) { m_my_Player = value; }
    void Store_by_Default(bool value) { m_Store_by_Default = value; }
    void Frame_time(int32_t value) { m_Frame_time = value; }
    void Do_log_time(bool value) { m_Do_log_time = value; }
    void Raise_DV_events(bool value) { m_Raise_DV_events = value; }
    void Follow_me(bool value) { m_Follow_me = value; }
    void Weight_Linear(bool value) { m_Weight_Linear = value; }
    // The shutter speed of the frame received last ("1/50"), kept and returned.
    std::string Exp_time();
    int32_t TimeStamp(int32_t) const { return 0; }

    // Events raised for targets 98 and 99: the frame and the event's passed-on value.
    // RGBreceived has no source: the component delivers DV frames only.
    std::function<void(std::span<const uint8_t> frame, int32_t passed_on)> DVreceived;
    std::function<void(int32_t bytes, std::span<const uint8_t> picture, int32_t passed_on)>
        RGBreceived;

    // ---- The capture record (cls_Capture_record.cpp) ----
    // Heat start tick for the record; with ID_string "Goal" the stores are cleared first.
    void Heat_Start_Milltime(int32_t tick);
    int32_t Heat_Start_Time() const { return m_Heat_Start_Time; }
    void Lap_Count(int16_t value) { m_Lap_Count = value; }
    void Goal_offset(int16_t value) { m_Goal_offset = value; }
    void Split_offset(int16_t value) { m_Split_offset = value; }
    void model_Frame(int32_t value) { m_model_Frame = value; }
    int32_t Get_model_frame() const { return m_model_Frame; }
    // Heat start tick, local time of day (now), goal and split offsets into the record.
    void Write_timeStamp();
    // Capture tick and frame tick (now) into the record, and the first-boat mark.
    void Write_Extra_Timestamps();
    // Places the record into the staging frame at g_DV_Extra_Offset with the hit mark,
    // the store choice and the lap count. An offset that leaves no room for the record in
    // a frame raises "Subscript out of range".
    void Insert_DV_Extra();
    void Mark_Hit_Detected() { m_Hit = 1; }
    void Is_Firstboat() { m_Is_Firstboat = true; }
    void Pelu_Camera(int16_t camera);
    int16_t Pelu_Position() const { return m_Pelu_Position; }
    void Pelu_Position(int16_t value) { m_Pelu_Position = value; }
    int16_t Golf_Camera_Position() const { return m_Golf_Camera_Position; }
    void Golf_Camera_Position(int16_t value) { m_Golf_Camera_Position = value; }
    // Read-side members of the sibling products, on the read copy of the record.
    void Get_Weight_Record();
    bool Hit_Detected() const;
    int16_t Weight_low() const;
    int16_t Weight_Quadrant(int16_t quadrant) const;
    int16_t Weight_percent() const { return 0; }
    // The record as the object writes it into frames, and the copy read back from one.
    const DV_Extra_Data_Composite& Write_Record() const { return m_Write_DV_Extra; }
    const DV_Extra_Data_Composite& Read_Record() const { return m_Read_DV_Extra; }

    // ---- Frame stores (cls_Capture_stores.cpp) ----
    bool Post_linear() const { return m_Post_linear; }
    // Chooses the linear store; True also empties it.
    void Post_linear(bool value);
    int32_t MaxFrames() const { return m_Circular.MaxFrames; }
    // Makes the circular store anew with `value` slots.
    void MaxFrames(int32_t value);
    // Stores the staging frame with its capture record into the chosen store.
    void Store_Buffer();
    // Frame n (from 1) of the stores: the circular slots first, then the linear store. A
    // number the stores do not hold raises "Subscript out of range".
    std::span<const uint8_t> get_Buffaddr(int32_t n) override;
    // The frame received last (the staging frame).
    std::span<const uint8_t> Get_last_Buffaddr() const;
    // The frames that can be read back: Highest_Object + the linear store's length.
    int32_t Buff_num() override;
    int32_t num_Buffers_stored() const { return m_Circular.slot_counter; }
    int32_t Highest_Object() const { return m_Circular.Highest; }
    int16_t Highest_Video_object() const;
    void Highest_Video_object(int16_t value) { m_Circular.Highest = value; }
    int32_t Oldest_video_object() const { return m_Circular.Oldest; }
    void Oldest_video_object(int32_t value) { m_Circular.Oldest = value; }
    bool Buffer_Filled() const { return m_Circular.Buffer_Filled; }
    void Buffer_Filled(bool value) { m_Circular.Buffer_Filled = value; }
    int32_t Video_array_num() const { return m_Circular.MaxFrames; }
    int32_t Video_Array_Len() const;
    std::span<const uint8_t> Video_Array_Adress() const { return m_Circular.block; }
    int32_t Video_Buff_len() const { return 0; }
    int32_t Linear_Length() const { return static_cast<int32_t>(m_Linear.size()); }
    // The frames of the linear store in order, shared: they outlive the store's next
    // emptying for as long as the caller holds them (a release being written).
    std::vector<std::shared_ptr<const CVideobuff>> Linear_Frames() const {
        return {m_Linear.begin(), m_Linear.end()};
    }
    void Clear_Buffers();
    void Clear_Linear_Buffer();
    void Clear_Collections();
    // Frame and field of a field number, kept for the field display.
    void Calculate_field(int16_t field_number);
    int32_t Calculated_Frame() const { return m_Field_Frame; }
    int16_t Calculated_Field() const { return m_Field_Number; }
    // Copies the record of the frame returned last by get_Buffaddr into the read copy.
    void Extract_DV_extra_data();
    // Raises "Subscript out of range" when a slot lies outside the circular store.
    void Validate_Array() const;
    void Copy_Circular_Buffer();
    void Restore_Circular_Buffer();
    // Asks element n of the frame object array to take a frame; its only element is
    // never made, so this fails.
    void Copy_Into_Buffer(int32_t buffer, std::span<const uint8_t> frame);
    void Test_Add_buffers();
    void Test_Empty_collection();

    // ---- Live display (cls_Capture_display.cpp) ----
    // Clears the box and draws the monitor arm from its centre: pointing up at monitor
    // step 0 and turning clockwise one turn per 100 steps, its tip on the ellipse through
    // the box's edge midpoints. The colour comes back red (255) while frames are kept in
    // the linear store, else blue (0xFF0000).
    void Draw_Running_Arm_2(Picture_Box& box, int32_t& colour);
    // The fill-level arm over what the box shows (line width 4): the circular store's slot
    // counter, or while frames are kept the linear store's length (then red), as a share
    // of MaxFrames of a turn from the top; pointing up when MaxFrames is 0.
    void Draw_Running_Arm(Picture_Box& box, int32_t& colour);
    // "Filling buffer" and the slot counter in white over a button-face rectangle.
    void Display_Fill_Mess(Picture_Box& box);
    // Paints a frame into the box. Mode 3: the frame received last (force_last) or the
    // circular slot written last; mode 4: the oldest circular slot; any other mode: field
    // `field_number` of the stores, turned a quarter turn and painted in its own size at
    // x_offset. Modes 3 and 4 paint the whole picture (full_frame) or the display
    // rectangle (0 sizes: the box's) stretched over the box, mirrored with flip; rotated,
    // X_margin columns are cut off left and right first, the picture line-doubled
    // (line_double) and turned a quarter turn. Nothing before the first frame event, nor
    // (without force_last) before the circular store was first written; with Display_half
    // every second call paints nothing. A frame the decoder refuses leaves the box as it
    // was.
    void Display_frame2(Picture_Box& box, int32_t mode, bool force_last, int32_t field_number,
                        bool rotate, bool full_frame, bool line_double, bool one_shot,
                        int16_t x_offset);
    void Set_Display_Rect(int16_t bottom, int16_t left, int16_t right, int16_t top);
    void Clear_display_rect() { m_Rect = {}; }
    int16_t Width() const { return static_cast<int16_t>(m_Rect.x2 - m_Rect.x1); }
    int16_t Height() const { return static_cast<int16_t>(m_Rect.y2 - m_Rect.y1); }
    int16_t Rect_x1() const { return static_cast<int16_t>(m_Rect.x1); }
    int16_t Rect_y1() const { return static_cast<int16_t>(m_Rect.y1); }
    int16_t Rect_x2() const { return static_cast<int16_t>(m_Rect.x2); }
    int16_t Rect_y2() const { return static_cast<int16_t>(m_Rect.y2); }
    bool flip() const { return m_flip; }
    void flip(bool value) { m_flip = value; }
    bool Display_half() const { return m_Display_half; }
    void Display_half(bool value) { m_Display_half = value; }
    void X_margin(int16_t value) { m_X_margin = value; }
    void Preview_Factor(int16_t value) { m_Preview_Factor = value; }
    // Frames decoded by the field display (a frame shown again is not decoded again).
    int32_t Field_Decodes() const { return m_Field_Decodes; }

    // ---- Frame events (cls_Capture_run.cpp) ----
    void OnDVEvent(const platform::capture_device::Capture_Event& event) override;
    void OnRGBEvent(const platform::capture_device::Capture_Event& event) override;
    void OnaudioEvent(const platform::capture_device::Capture_Event&) override {}

  private:
    platform::capture_device::Video_Capture& component();
    void Get_Camera_Position();
    void Component_Text(const char* property, std::string& value, const char* procedure);
    // A whole-number property of the component; 0 when it cannot tell.
    int32_t Component_Count(const char* property, const char* procedure);
    void End_Steps();
    // The stamping of a frame event with the clock values of its arrival.
    void Write_timeStamp(int32_t local_time);
    void Write_Extra_Timestamps(int32_t tick);
    void Dispatch(const platform::capture_device::Capture_Event& event);
    void Frame_Event(const platform::capture_device::Capture_Event& event, int32_t& line);
    void Advance_Monitor();

    std::unique_ptr<platform::capture_device::Video_Capture> m_Component;
    int32_t m_Cookie = 0;
    bool m_Counted = false;  // this object is in Cls_Capture_Counter
    bool m_Ended = false;    // the end steps ran

    int16_t m_Source = 0;
    bool m_Found_source = false;
    std::string m_Last_Error;
    std::string m_sourceId;
    bool m_Camera_Position_Read = false;
    int16_t m_Camera_position = 0;
    bool m_rotated = false;

    bool m_Running = false;
    bool m_Paused = false;
    int32_t m_DV_events = 0;
    int32_t m_DV_time = 0;
    int16_t m_Monitor_Step = 0;
    bool m_One_Shot = false;
    bool m_One_Shot_Taken = false;
    int16_t m_Event_Target = 0;
    int16_t m_Index = 0;
    std::string m_ID_string;
    int16_t m_my_Player = 0;
    bool m_Store_by_Default = false;
    int32_t m_Frame_time = 0;
    bool m_Do_log_time = false;
    bool m_Raise_DV_events = false;
    bool m_Follow_me = false;
    bool m_Weight_Linear = false;
    std::string m_Exp_time;

    std::vector<uint8_t> m_Staging = std::vector<uint8_t>(Staging_Size);

    DV_Extra_Data_Composite m_Write_DV_Extra;
    DV_Extra_Data_Composite m_Read_DV_Extra;
    bool m_Is_Firstboat = false;
    int16_t m_Hit = 0;
    int32_t m_Heat_Start_Time = 0;
    int16_t m_Lap_Count = 0;
    int16_t m_Goal_offset = 0;
    int16_t m_Split_offset = 0;
    int32_t m_model_Frame = 0;
    int16_t m_Pelu_Position = 0;
    int16_t m_Golf_Camera_Position = 0;

    Capture_Circular_Store m_Circular;
    std::deque<std::shared_ptr<CVideobuff>> m_Linear;
    std::vector<std::unique_ptr<CVideobuff>> m_Video_Objects;  // index 0, never made
    bool m_Post_linear = false;
    std::span<const uint8_t> m_Last_Returned;  // the frame get_Buffaddr returned last
    int32_t m_Record_Position = 0;             // of "ZKCD" in a stored frame, 0 unknown
    int32_t m_Field_Frame = 0;
    int16_t m_Field_Number = 0;

    // The live display (cls_Capture_display.cpp).
    struct Display_Rect {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Display_State;
    Display_State& display();
    std::shared_ptr<Display_State> m_Display;
    Display_Rect m_Rect;
    bool m_flip = false;
    bool m_Display_half = false;
    bool m_Half_Toggle = false;
    int16_t m_X_margin = 0;
    int16_t m_Preview_Factor = 0;
    int32_t m_Last_Decoded_Frame = 0;
    int32_t m_Field_Decodes = 0;
};
