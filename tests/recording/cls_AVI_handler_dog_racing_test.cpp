// The dog-racing members of the recording object, on a header made by this program (no
// dog-racing section) and on one with the section: what they read, what they write, which
// failures they report themselves and which go to the caller; and the two values taken
// from the capture record of the frame read last.
#include <gtest/gtest.h>

#include <functional>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "header/Header_Emergency_Stop.h"
#include "platform/vb_error.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::write_file;

// A pattern frame whose capture record holds a goal offset and a camera number.
Frame Dog_Racing_Frame(int16_t goal_offset, int16_t camera) {
    Frame bytes = pattern_frames()[0];
    DV_Extra_Data_Composite record = DV_Extra_Data_Composite::Fresh();
    record.set_int16(DV_Extra_Data_Composite::Goal_Offset, goal_offset);
    record.set_int16(DV_Extra_Data_Composite::Camera, camera);
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + 12'000);
    return bytes;
}

// A default header with the dog-racing section.
std::string Dog_Racing_Header(const std::function<void(Cls_XML_header&)>& edit = {}) {
    Cls_XML_header header;
    header.Pelumbra(true);
    header.Create_Header();
    header.Frames_no(1);
    if (edit) edit(header);
    return header.XML_string();
}

int32_t Dog_Error_Of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Dog_Racing_Test : public Recording_Test {
  protected:
    // Opens an own container of one frame with the header text and reads the frame.
    void Open(cls_AVI_handler& rec, const std::string& header, const Frame& frame) {
        const std::string file = path("dogs" + std::to_string(++files_) + ".ve2");
        write_file(file, container_bytes(header, {frame}));
        ASSERT_TRUE(rec.Open_File(file));
        rec.Read_Frame(1, 1);
    }
    void Open_Kestrova(cls_AVI_handler& rec, const Frame& frame) {
        Open(rec, header_text([](Cls_XML_header& h) { h.Frames_no(1); }), frame);
    }

  private:
    int files_ = 0;
};

TEST_F(Dog_Racing_Test, WithoutTheSectionTrappingGettersReportAndGiveZero) {
    cls_AVI_handler rec;
    Open_Kestrova(rec, Dog_Racing_Frame(0, 0));
    EXPECT_EQ(rec.Pelu_start_PC_mill(), 0);
    EXPECT_EQ(rec.Pelu_Heat_time(1, false), 0);
    EXPECT_EQ(rec.Pelu_Heat_time(1, true), 0);
    EXPECT_EQ(rec.Pelu_heat_frame(2), 0);
    EXPECT_EQ(report_locations(),
              (std::vector<std::string>{"Pelu_start_PC_mill of Class Module cls_AVI_handler",
                                        "Pelu_Heat_time of Class Module cls_AVI_handler",
                                        "Pelu_Heat_time of Class Module cls_AVI_handler",
                                        "Pelu_heat_frame of Class Module cls_AVI_handler"}));
    reports.clear();

    // Getters with a value of their own for a missing element report nothing.
    EXPECT_EQ(rec.Pelu_Box_delay(), "0");
    EXPECT_EQ(rec.Pelu_Goal_compensation(), "0");
    EXPECT_EQ(rec.Pelu_Split_compensation(), "0");
    EXPECT_FALSE(rec.Pelu_dead_heat(1));
    EXPECT_EQ(rec.Pelu_Heat_Click_Time(1), 0);
    EXPECT_EQ(rec.Pelu_Heat_Length(), "");
    EXPECT_NO_THROW(rec.Pelu_Box_delay("5"));
    EXPECT_NO_THROW(rec.Pelu_dead_heat(1, true));
    EXPECT_NO_THROW(rec.Pelu_Heat_Click_Time(1, 5));
    EXPECT_TRUE(reports.empty());

    // The others let the missing element through to the caller.
    const std::vector<std::pair<const char*, std::function<void()>>> raising = {
        {"Pelu_start_PC_mill set", [&] { rec.Pelu_start_PC_mill(1); }},
        {"Pelu_Goal_compensation set", [&] { rec.Pelu_Goal_compensation("1"); }},
        {"Pelu_Split_compensation set", [&] { rec.Pelu_Split_compensation("1"); }},
        {"Pelu_Heat_time set", [&] { rec.Pelu_Heat_time(1, true, 1); }},
        {"Pelu_heat_frame set", [&] { rec.Pelu_heat_frame(1, 1); }},
        {"Pelu_split_frame", [&] { rec.Pelu_split_frame(1); }},
        {"Pelu_Dog_name", [&] { rec.Pelu_Dog_name(1); }},
        {"Pelu_event", [&] { rec.Pelu_event(); }},
        {"Pelu_Heat_ID", [&] { rec.Pelu_Heat_ID(); }},
        {"Pelu_Heat_Name", [&] { rec.Pelu_Heat_Name(); }},
        {"Pelu_Heat_Length set", [&] { rec.Pelu_Heat_Length("1"); }},
        {"Pelu_split_firewire_ID", [&] { rec.Pelu_split_firewire_ID("1"); }},
        {"Pelu_goal_firewire_ID", [&] { rec.Pelu_goal_firewire_ID("1"); }},
        {"Phidget_serial", [&] { rec.Phidget_serial("1"); }},
        {"Pelu_goal_finish get", [&] { rec.Pelu_goal_finish(); }},
        {"Pelu_start_DateTime", [&] { rec.Pelu_start_DateTime(); }},
    };
    for (const auto& [name, action] : raising) EXPECT_EQ(Dog_Error_Of(action), 91) << name;
    EXPECT_TRUE(reports.empty());
}

TEST_F(Dog_Racing_Test, GoalCompensationFallsBackOnTheCaptureRecordsGoalOffset) {
    {
        cls_AVI_handler rec;
        Open_Kestrova(rec, Dog_Racing_Frame(120, 0));
        EXPECT_EQ(rec.Pelu_Goal_compensation(), "120");
    }
    {
        cls_AVI_handler rec;
        Open_Kestrova(rec, Dog_Racing_Frame(0, 0));
        EXPECT_EQ(rec.Pelu_Goal_compensation(), "0");
    }
    {
        // The header's own offset wins when it is not 0; "0000" counts as 0.
        cls_AVI_handler rec;
        Open(rec, Dog_Racing_Header(), Dog_Racing_Frame(120, 0));
        EXPECT_EQ(rec.Pelu_Goal_compensation(), "120");
        rec.Pelu_Goal_compensation("35");
        EXPECT_EQ(rec.Pelu_Goal_compensation(), "35");
        rec.Pelu_Goal_compensation("late");
        EXPECT_EQ(rec.Pelu_Goal_compensation(), "120");
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Dog_Racing_Test, CameraNumberComesFromTheFrameReadLast) {
    cls_AVI_handler rec;
    EXPECT_EQ(rec.Pelu_Camera(), 0);
    Open_Kestrova(rec, Dog_Racing_Frame(0, 3));
    EXPECT_EQ(rec.Pelu_Camera(), 3);
}

TEST_F(Dog_Racing_Test, MembersReadAndWriteTheSection) {
    cls_AVI_handler rec;
    Open(rec, Dog_Racing_Header(), Dog_Racing_Frame(0, 0));
    // The section's default start text is no number: reported, 0.
    EXPECT_EQ(rec.Pelu_start_PC_mill(), 0);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Pelu_start_PC_mill of Class Module cls_AVI_handler"});
    rec.Pelu_start_PC_mill(-123'456);
    EXPECT_EQ(rec.Pelu_start_PC_mill(), -123'456);
    EXPECT_EQ(rec.Pelu_heat_start_PC_mill(), "-123456");

    rec.Pelu_Heat_time(3, false, 31'200);
    rec.Pelu_Heat_time(3, true, 15'100);
    EXPECT_EQ(rec.Pelu_Heat_time(3, false), 31'200);
    EXPECT_EQ(rec.Pelu_Heat_time(3, true), 15'100);
    rec.Pelu_heat_frame(3, 812);
    rec.Pelu_split_frame(3, 400);
    EXPECT_EQ(rec.Pelu_heat_frame(3), 812);
    EXPECT_EQ(rec.Pelu_split_frame(3), 400);
    rec.Pelu_dead_heat(3, true);
    EXPECT_TRUE(rec.Pelu_dead_heat(3));
    rec.Pelu_Split_compensation("-20");
    EXPECT_EQ(rec.Pelu_Split_compensation(), "-20");
    rec.Phidget_serial("98765");
    EXPECT_NE(rec.XML_Header_string().find("<pelu_ph_serial>98765</pelu_ph_serial>"),
              std::string::npos);
    // A box beyond the eight.
    EXPECT_EQ(rec.Pelu_heat_frame(9), 0);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Dog_Racing_Test, CameraSettersThatCannotWriteRunTheEmergencyStop) {
    int stops = 0;
    header_emergency_stop::Set_Handler([&] { ++stops; });
    cls_AVI_handler rec;
    Open_Kestrova(rec, Dog_Racing_Frame(0, 0));
    EXPECT_NO_THROW(rec.Pelu_goal_finish("cam 1"));
    EXPECT_NO_THROW(rec.Pelu_goal_split("cam 2"));
    EXPECT_EQ(stops, 2);
    header_emergency_stop::Set_Handler({});
}

}  // namespace
