// The lane results kept in heat 1 of a real own-container recording's header: the rebuild
// that loads and ranks them and refreshes the displays, storing them back into the file,
// and clearing them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/obj_AVI.h"
#include "result_test_support.h"
#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_results.h"
#include "results/Result_Display_Hooks.h"
#include "results/Viewer_Results.h"
#include "support/temp_home.h"

namespace {

using namespace results_test;
using Module_canoe::Lane_Active_Heat_Array;
using Module_canoe::Lane_all_Heats_Array;

// Compared as a whole vector, so the order of the calls and their number are checked as well as
// the names.
const std::vector<std::string> all_displays = {"Display_Compensate_Mill", "Clear_Results",
                                               "Fill_Results", "New_graphics",
                                               "Slider_play_Scroll"};

// A heat of four results and a start correction of 250 ms.
void Four_results(Cls_XML_header& h) {
    // The arguments are heat, lane and value. Ranked, these lanes give 2, 1, 6, 3: lanes 1 and 2
    // tie on time and lane 2 has the lower tick, and the disqualified lane follows every timed
    // one.
    h.Heat_result(1, 1, 61'230);
    h.Heat_Click_time(1, 1, 500);
    h.Heat_Goal_Field(1, 1, 3'062);
    h.Heat_result(1, 2, 61'230);  // the same time, attached earlier
    h.Heat_Click_time(1, 2, 400);
    h.Heat_Goal_Field(1, 2, 3'061);
    // This lane gets a click time but no goal field, so its field is expected back as 0.
    h.Heat_result(1, 3, Time_DSQ);
    h.Heat_Click_time(1, 3, 600);
    h.Heat_result(1, 6, 700'000);  // beyond 16 bits of fields: field 35,001
    h.Heat_Click_time(1, 6, 700);
    h.Heat_Goal_Field(1, 6, 35'001);
    h.Heat_Correction_mill(1, 250);
}

class Lane_Results_Header_Test : public Result_Test {};

TEST_F(Lane_Results_Header_Test, A_rebuild_loads_heat_1_ranks_it_and_refreshes_every_display) {
    open_recording(Four_results);
    // Filled inside the Fill_Results hook, because the table as it stands after the rebuild could
    // not show whether ranking came before the displays.
    std::vector<Lane_Result> ranking_seen_by_fill;
    record_displays();
    // Taken after record_displays(), so that the hook wrapped below is the recording one and the
    // call still lands in displays.
    Result_Display_Hooks::Hooks hooks = Result_Display_Hooks::Current();
    // The earlier hook is captured by value under the name fill. Calling hooks.Fill_Results from
    // inside its own replacement would not reach it.
    hooks.Fill_Results = [&, fill = hooks.Fill_Results] {
        fill();
        ranking_seen_by_fill.assign(Lane_Active_Heat_Array.begin(), Lane_Active_Heat_Array.end());
    };
    Result_Display_Hooks::Install(hooks);

    Viewer_Results::Complete_Result_Array(obj_AVI);

    EXPECT_EQ(displays, all_displays);
    EXPECT_EQ(Module_canoe::g_Start_Correction, 250);
    // The lane table as the header holds it; a stored 0 reads as empty.
    EXPECT_EQ(Lane_all_Heats_Array[0], (Lane_Result{0, Time_Empty, 0, 0}));
    EXPECT_EQ(Lane_all_Heats_Array[1], (Lane_Result{1, 61'230, 500, 3'062}));
    EXPECT_EQ(Lane_all_Heats_Array[6], (Lane_Result{6, 700'000, 700, 35'001}));
    // Ranked before the displays are filled.
    ASSERT_EQ(ranking_seen_by_fill.size(), 16u);
    // The vector counts from 0, so index 0 is place 1 of the table.
    EXPECT_EQ(ranking_seen_by_fill[0], (Lane_Result{2, 61'230, 400, 3'061}));
    EXPECT_EQ(ranking_seen_by_fill[1], (Lane_Result{1, 61'230, 500, 3'062}));
    EXPECT_EQ(ranking_seen_by_fill[2], (Lane_Result{6, 700'000, 700, 35'001}));
    EXPECT_EQ(ranking_seen_by_fill[3], (Lane_Result{3, Time_DSQ, 600, 0}));
    // Lane 0 has no result and is the lowest of the empty lanes, so it heads them at place 5.
    EXPECT_EQ(ranking_seen_by_fill[4].lane, 0);
    EXPECT_EQ(Module_canoe::Lane_To_Place(2), 1);
    EXPECT_EQ(Module_canoe::Lane_To_Place(3), 0);
    // Lane 6 stands at place 3, behind the two tied lanes, and that place leads to its field.
    EXPECT_EQ(Module_canoe::Go_to_Goal_field(Module_canoe::Lane_To_Place(6)), 35'001);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lane_Results_Header_Test, Results_stored_into_the_file_come_back_in_a_new_opening) {
    // A result in heat 2 serves as a marker: storing the table must leave it as it is.
    const std::string file = open_recording([](Cls_XML_header& h) { h.Heat_result(2, 0, 12'345); });
    const std::string before = test_support::read_file(file);
    // The lanes are set in the table only; the file changes when Update_File_from_Array runs.
    set_lane(0, 55'000, 1'000, 2'750);
    set_lane(1, Time_DNS, 1'100, 0);
    set_lane(2, Time_Empty, 0, 0);
    set_lane(5, 54'990, 1'200, 2'749);

    Module_canoe::Update_File_from_Array(obj_AVI);

    // The header in the file holds them; the frames and the header end mark are untouched.
    const std::string after = test_support::read_file(file);
    // The header is rewritten in place. A change of length would shift the frames behind it, so
    // the size must match and the bytes from offset 99'999 on must be identical.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(99'999), before.substr(99'999));
    // Parsed from the bytes in the file, so a change held only in obj_AVI's memory would not pass.
    Cls_XML_header stored;
    stored.XML_string(file_header(file));
    ASSERT_TRUE(stored.Parsed());
    EXPECT_EQ(stored.Heat_result(1, 0), 55'000);
    EXPECT_EQ(stored.Heat_Click_time(1, 0), 1'000);
    EXPECT_EQ(stored.Heat_Goal_Field(1, 0), 2'750);
    EXPECT_EQ(stored.Heat_result(1, 1), Time_DNS);
    // Lane 2 was set to Time_Empty and is stored as that value, while the untouched lane 3 is
    // stored as 0. Both read back as Time_Empty further down.
    EXPECT_EQ(stored.Heat_result(1, 2), Time_Empty);
    EXPECT_EQ(stored.Heat_result(1, 3), 0);       // a lane the table holds as cleared
    EXPECT_EQ(stored.Heat_result(2, 0), 12'345);  // other heats are not written

    // A second handler and reset globals make sure that the values checked next come from the file
    // and not from what the first opening left in memory.
    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    Module_canoe::Reset_Result_Globals();
    Viewer_Results::Complete_Result_Array(reopened);
    const std::vector<int16_t> lanes = ranked_lanes();
    // Lane 5 with 54'990 beats lane 0 with 55'000, and lane 1 follows with its DNS code.
    EXPECT_EQ(std::vector<int16_t>(lanes.begin(), lanes.begin() + 3),
              (std::vector<int16_t>{5, 0, 1}));
    EXPECT_EQ(Lane_all_Heats_Array[2].time, Time_Empty);
    EXPECT_EQ(Lane_all_Heats_Array[3].time, Time_Empty);
    reopened.Close_File();
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lane_Results_Header_Test, Clearing_an_open_recording_empties_every_lane_in_the_file_too) {
    const std::string file = open_recording(Four_results);
    Viewer_Results::Complete_Result_Array(obj_AVI);
    // Recording starts after the first rebuild, so displays holds just the refreshes that clearing
    // causes.
    record_displays();

    Module_canoe::Clear_All_Results(obj_AVI);

    Cls_XML_header stored;
    stored.XML_string(file_header(file));
    // The two sides differ in how they hold an empty lane: the file has 0 as its result, the table
    // has Time_Empty.
    for (int16_t lane = 0; lane <= 15; ++lane) {
        EXPECT_EQ(stored.Heat_result(1, lane), 0);
        EXPECT_EQ(stored.Heat_Click_time(1, lane), 0);
        EXPECT_EQ(stored.Heat_Goal_Field(1, lane), 0);
        EXPECT_EQ(Lane_all_Heats_Array[lane], (Lane_Result{lane, Time_Empty, 0, 0}));
        EXPECT_EQ(Module_canoe::Lane_To_Place(lane), 0);
    }
    EXPECT_EQ(stored.Heat_Correction_mill(1), 250);  // the correction is no result
    EXPECT_EQ(displays, all_displays);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lane_Results_Header_Test, Clearing_after_the_recording_was_closed_writes_nothing) {
    const std::string file = open_recording(Four_results);
    Viewer_Results::Complete_Result_Array(obj_AVI);
    // The viewer's Close: the file closed and its name blanked.
    obj_AVI.Close_File();
    obj_AVI.File_name("");
    // Read after the close, so that the comparison covers the clearing alone.
    const std::string before = test_support::read_file(file);
    record_displays();

    Module_canoe::Clear_All_Results(obj_AVI);

    EXPECT_EQ(test_support::read_file(file), before);
    // Without a file the ranked table is still emptied, and the displays are refreshed as usual.
    for (const Lane_Result& place : Lane_Active_Heat_Array) EXPECT_EQ(place.time, Time_Empty);
    EXPECT_EQ(displays, all_displays);
    EXPECT_TRUE(reports.empty());
}

// A header whose heat 1 lacks the record of lane 5.
std::string Header_without_lane_5() {
    const std::string text = recording_test::header_text(Four_results);
    pugi::xml_document doc;
    // These flags keep whitespace, comments and the declaration as nodes, so that saving gives
    // back the rest of the header along with them.
    EXPECT_TRUE(
        doc.load_buffer(text.data(), text.size(), pugi::parse_full | pugi::parse_ws_pcdata));
    pugi::xml_node lane_5 = doc.select_node("//heat_record[@id='1']/lane_record[@id='5']").node();
    EXPECT_TRUE(lane_5);
    // In pugixml a node is removed through its parent.
    lane_5.parent().remove_child(lane_5);
    std::string out;
    // pugixml hands its output to the writer in pieces, so write() appends to the string and never
    // replaces it.
    struct Writer : pugi::xml_writer {
        std::string* out;
        void write(const void* data, size_t size) override {
            out->append(static_cast<const char*>(data), size);
        }
    } writer;
    writer.out = &out;
    // Raw format adds no indentation or line breaks of its own, and Latin-1 writes one byte for
    // each character.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_latin1);
    return out;
}

TEST_F(Lane_Results_Header_Test, A_missing_lane_record_ends_the_load_and_the_rebuild_goes_on) {
    const std::string file = path("RegattaHeatB2 2013_06_09.ve2");
    test_support::write_file(file, recording_test::container_bytes(
                                       Header_without_lane_5(), recording_test::pattern_frames(2)));
    ASSERT_TRUE(obj_AVI.Open_File(file));
    // Values that the header does not contain show afterwards which lanes the load reached.
    for (int16_t lane = 0; lane <= 15; ++lane) set_lane(lane, 77'000, 77, 77);  // earlier contents
    record_displays();

    Viewer_Results::Complete_Result_Array(obj_AVI);

    // Exactly one report is expected: the load stops at the first missing record and does not go
    // on to report later lanes.
    ASSERT_EQ(report_locations(),
              std::vector<std::string>{"Load_All_Heats_Array_from_File of Form Frm_kanot_2"});
    EXPECT_EQ(report_numbers(), std::vector<int32_t>{platform::vb_err::Object_variable_not_set});
    // Lanes before the gap hold the header's values. Lane 6 has a record with 700'000, but it
    // comes after lane 5, so its 77'000 from before stays.
    EXPECT_EQ(Lane_all_Heats_Array[1], (Lane_Result{1, 61'230, 500, 3'062}));
    EXPECT_EQ(Lane_all_Heats_Array[4], (Lane_Result{4, Time_Empty, 0, 0}));
    EXPECT_EQ(Lane_all_Heats_Array[6], (Lane_Result{6, 77'000, 77, 77}));
    // The start correction arrives even though the lane load was cut short.
    EXPECT_EQ(Module_canoe::g_Start_Correction, 250);
    EXPECT_EQ(displays, all_displays);

    // Storing into such a header fails to the caller, which reports it.
    EXPECT_THROW(Module_canoe::Update_File_from_Array(obj_AVI), platform::VbError);
}

TEST_F(Lane_Results_Header_Test, The_forms_without_a_recording_object_use_the_viewers) {
    const std::string file = write_recording(Four_results);
    // The recording is opened on the viewer's own object, which the calls without an argument are
    // expected to pick up.
    ASSERT_TRUE(Module_recording::obj_AVI().Open_File(file));
    Viewer_Results::Complete_Result_Array();
    EXPECT_EQ(ranked_lanes().front(), 2);
    EXPECT_EQ(Module_canoe::g_Start_Correction, 250);

    Module_canoe::Clear_All_Results();
    Cls_XML_header stored;
    stored.XML_string(file_header(file));
    // Lane 2 held the winning time, so 0 in the file shows that the clearing reached this
    // recording.
    EXPECT_EQ(stored.Heat_result(1, 2), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lane_Results_Header_Test, Without_display_hooks_a_rebuild_still_ranks) {
    // record_displays() is left out here, so the rebuild has to load and rank with no display hook
    // to call.
    open_recording(Four_results);
    Viewer_Results::Complete_Result_Array(obj_AVI);
    EXPECT_EQ(ranked_lanes().front(), 2);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
