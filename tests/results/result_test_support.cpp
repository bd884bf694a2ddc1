/*
 * Gives each result test a known starting state and real recording files to work on. The globals
 * and hooks are process-wide, so they are reset both before and after a test. Recordings are
 * written below the fixture's home and opened through its handler, while the free functions fill
 * the lane table, read back the ranking and extract a stored header. The base fixture is set up
 * first and torn down last, around everything done here.
 */
#include "result_test_support.h"

#include "recording/obj_AVI.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_Display_Hooks.h"
#include "support/temp_home.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace results_test {

void Result_Test::SetUp() {
    Recording_Test::SetUp();
    Module_canoe::Reset_Result_Globals();
    Module_canoe::Reset_Lane_Globals();
    Result_Display_Hooks::Install({});
    Viewer_Open_Hooks::Install({});
}

void Result_Test::TearDown() {
    // The file is closed and the handler released before the base fixture, which was set up first,
    // is torn down.
    obj_AVI.Close_File();
    Module_recording::Release_obj_AVI();
    Result_Display_Hooks::Install({});
    Viewer_Open_Hooks::Install({});
    Module_canoe::Reset_Lane_Globals();
    Module_canoe::Reset_Result_Globals();
    Module_canoe::Reset_Print_Globals();
    Recording_Test::TearDown();
}

std::string Result_Test::write_recording(const std::function<void(Cls_XML_header&)>& edit,
                                         const std::string& name) {
    const std::string file = path(name);
    test_support::write_file(file,
                             recording_test::container_bytes(recording_test::header_text(edit),
                                                             recording_test::pattern_frames(2)));
    return file;
}

std::string Result_Test::open_recording(const std::function<void(Cls_XML_header&)>& edit) {
    const std::string file = write_recording(edit);
    // A failed open marks the test as failed but doesn't stop it; the path is returned either way.
    EXPECT_TRUE(obj_AVI.Open_File(file));
    return file;
}

void Result_Test::record_displays() {
    // Each hook keeps a pointer to this fixture, so TearDown must install empty hooks before the
    // fixture is destroyed. The name is kept as a bare pointer, which holds because string
    // literals outlive the test.
    auto note = [this](const char* name) { return [this, name] { displays.push_back(name); }; };
    Result_Display_Hooks::Install({.Display_Compensate_Mill = note("Display_Compensate_Mill"),
                                   .Clear_Results = note("Clear_Results"),
                                   .Fill_Results = note("Fill_Results"),
                                   .New_graphics = note("New_graphics"),
                                   .Slider_play_Scroll = note("Slider_play_Scroll")});
}

std::vector<int32_t> Result_Test::report_numbers() const {
    std::vector<int32_t> numbers;
    for (const auto& r : reports) numbers.push_back(r.errnum);
    return numbers;
}

std::string file_header(const std::string& path) {
    return recording_test::stored_header(test_support::read_file(path));
}

void set_lane(int16_t lane, int32_t time, int32_t click_time, int32_t goal_field) {
    // The lane is both index and stored value, so it must lie within the table. The ranking in the
    // active heat's table isn't touched.
    Module_canoe::Lane_all_Heats_Array[lane] = {lane, time, click_time, goal_field};
}

std::vector<int16_t> ranked_lanes() {
    std::vector<int16_t> lanes;
    // Empty places are not filtered out, so the result is as long as the table.
    for (const Lane_Result& r : Module_canoe::Lane_Active_Heat_Array) lanes.push_back(r.lane);
    return lanes;
}

}  // namespace results_test
