// The header members of the recording object on a newly made heat file: what each reads
// on the default header, what it reads after its set, and whether the set rewrote the
// header in the file at once (a byte comparison of the file before and after).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "support/dv_fixtures.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

// Gives Booleans as text, so that two of them, or one and a number, can be joined in one expected
// value such as "False1".
std::string B(bool value) {
    return value ? "True" : "False";
}

class Header_Members_Test : public Recording_Test {
  protected:
    // The header states two frames and two are stored. The rest of the header keeps its defaults,
    // which the tables below expect.
    void SetUp() override {
        Recording_Test::SetUp();
        file = path("heat.ve2");
        const std::vector<Frame>& frames = pattern_frames();
        write_file(file, container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(2); }),
                                         {frames[0], frames[1]}));
    }

    // The error number of what `action` raises, or 0.
    static int32_t error_of(const std::function<void()>& action) {
        // Catches VbError only, so an exception of another type ends the test as a failure instead
        // of counting as a number.
        try {
            action();
        } catch (const platform::VbError& e) {
            return e.number();
        }
        return 0;
    }

    std::string file;
};

// One member: its value read as text, the set (or method) to run, whether that writes
// the file at once, and the value read afterwards.
struct Member_Case {
    const char* name;
    std::function<std::string(cls_AVI_handler&)> get;
    std::string default_value;
    // May do more than one call: some rows first store values so that the method under test has
    // something to clear.
    std::function<void(cls_AVI_handler&)> set;
    bool writes_file;
    std::string value_after;
    // Has a default, so only the last rows give it. False makes the loop skip the reopening, since
    // a new object starts with its own switches.
    bool in_header = true;  // False for the object's own values, which no file keeps
};

std::string goal_line(cls_AVI_handler& r) {
    // Starts at -1, so a coordinate the call left alone would read -1 and not pass for the default
    // 0.
    int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    r.Get_Goalline(x1, y1, x2, y2);
    return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2);
}

std::string lane_pos(cls_AVI_handler& r, int16_t lane) {
    // Reads both coordinates through the lane getters, so a mix-up of X and Y shows: lane 5 set to
    // 300 and 400 must read "300,400".
    return std::to_string(r.LaneX(lane)) + "," + std::to_string(r.LaneY(lane));
}

const std::vector<Member_Case>& Member_Cases() {
    using R = cls_AVI_handler;
    // Built at the first call and kept, so the returned reference stays valid. The functions take
    // the recording as a parameter and hold no state, which lets one table serve many objects.
    static const std::vector<Member_Case> cases = {
        // Display and lane settings
        {"Show_goalline", [](R& r) { return B(r.Show_goalline()); }, "False",
         [](R& r) { r.Show_goalline(true); }, false, "True"},
        {"Lanes_Visible", [](R& r) { return B(r.Lanes_Visible()); }, "False",
         [](R& r) { r.Lanes_Visible(true); }, false, "True"},
        {"Lanes_flipped", [](R& r) { return B(r.Lanes_flipped()); }, "False",
         [](R& r) { r.Lanes_flipped(true); }, false, "True"},
        {"Lanes_reversed", [](R& r) { return B(r.Lanes_reversed()); }, "False",
         [](R& r) { r.Lanes_reversed(true); }, false, "True"},
        {"Lanes_locked", [](R& r) { return B(r.Lanes_locked()); }, "False",
         [](R& r) { r.Lanes_locked(true); }, true, "True"},
        {"Start_Lane_Zero",
         [](R& r) { return B(r.Start_Lane_Zero()) + std::to_string(r.Start_lane()); }, "False1",
         [](R& r) { r.Start_Lane_Zero(true); }, false, "True0"},
        {"Num_Lanes", [](R& r) { return std::to_string(r.Lane_count()); }, "0",
         [](R& r) { r.Num_Lanes(8); }, false, "8"},
        {"Lane_count", [](R& r) { return std::to_string(r.Lane_count()); }, "0",
         [](R& r) { r.Lane_count(6); }, true, "6"},
        // The get keeps the rotation found at opening; the element changes.
        {"rotated", [](R& r) { return B(r.rotated()) + B(r.Stream_rotated(1)); }, "FalseFalse",
         [](R& r) { r.rotated(true); }, true, "FalseTrue"},
        {"Stream_rotated", [](R& r) { return B(r.Stream_rotated(2)); }, "False",
         [](R& r) { r.Stream_rotated(2, true); }, true, "True"},
        // Lane marks and goal line
        {"File_Lane_Pos", [](R& r) { return lane_pos(r, 5); }, "0,0",
         [](R& r) { r.File_Lane_Pos(5, 300, 400); }, false, "300,400"},
        {"Set_Goal_Line", goal_line, "0,0,0,0", [](R& r) { r.Set_Goal_Line(10, 20, 30, 40); },
         false, "10,20,30,40"},
        {"Fix_Goal_Line", goal_line, "0,0,0,0", [](R& r) { r.Fix_Goal_Line(11, 21, 31, 41); }, true,
         "11,21,31,41"},
        // Heats
        {"Heat_ID", [](R& r) { return r.Heat_ID(2); }, "", [](R& r) { r.Heat_ID(2, "A-12"); },
         false, "A-12"},
        {"Update_Heat_ID", [](R& r) { return r.Heat_ID(3); }, "",
         [](R& r) { r.Update_Heat_ID(3, "Final A"); }, true, "Final A"},
        {"Heat_comment", [](R& r) { return r.Heat_comment(1); }, "",
         [](R& r) { r.Heat_comment(1, "wind"); }, false, "wind"},
        {"Heat_result", [](R& r) { return std::to_string(r.Heat_result(1, 3)); }, "0",
         [](R& r) { r.Heat_result(1, 3, 999'999'999); }, false, "999999999"},
        {"Heat_time", [](R& r) { return std::to_string(r.Heat_time(1, 15)); }, "0",
         [](R& r) { r.Heat_time(1, 15, 61'230); }, false, "61230"},
        {"Heat_Clicktime", [](R& r) { return std::to_string(r.Heat_Clicktime(2, 0)); }, "0",
         [](R& r) { r.Heat_Clicktime(2, 0, -5); }, false, "-5"},
        {"Heat_Goalfield", [](R& r) { return std::to_string(r.Heat_Goalfield(5, 7)); }, "0",
         [](R& r) { r.Heat_Goalfield(5, 7, 40'001); }, false, "40001"},
        {"Start_local_mill", [](R& r) { return std::to_string(r.Start_local_Mill_Time(1)); }, "0",
         [](R& r) { r.Start_local_mill(1, 36'000'000); }, false, "36000000"},
        {"Start_PC_mill", [](R& r) { return std::to_string(r.Start_PC_Mill_time(1)); }, "0",
         [](R& r) { r.Start_PC_mill(1, 77); }, false, "77"},
        {"Start_PC_Mill_time", [](R& r) { return std::to_string(r.Start_PC_Mill_time(4)); }, "0",
         [](R& r) { r.Start_PC_Mill_time(4, 78); }, false, "78"},
        {"Heat_Start_Correction", [](R& r) { return std::to_string(r.Heat_Start_Correction(1)); },
         "0", [](R& r) { r.Heat_Start_Correction(1, -250); }, true, "-250"},
        {"Set_Multi_Start",
         [](R& r) {
             // The expected text comes from the fake clock the test sets: 10:00:00 is 10 x
             // 3,600,000 = 36,000,000 ms of the day, and 123456 is its tick count.
             return std::to_string(r.Start_local_Mill_Time(2)) + "/" +
                    std::to_string(r.Start_PC_Mill_time(2));
         },
         "0/0", [](R& r) { r.Set_Multi_Start(2); }, true, "36000000/123456"},
        {"Clear_Multi_Start",
         [](R& r) {
             return std::to_string(r.Start_local_Mill_Time(2)) + "/" +
                    std::to_string(r.Start_PC_Mill_time(2));
         },
         "0/0",
         [](R& r) {
             // Stores 5 and 6 first, since clearing values that are already 0 would prove nothing.
             // The times end as they began, yet the file must differ, because the rewrite also
             // records an update time.
             r.Start_local_mill(2, 5);
             r.Start_PC_mill(2, 6);
             r.Clear_Multi_Start(2);
         },
         true, "0/0"},
        {"Clear_Heats",
         [](R& r) {
             return std::to_string(r.Start_local_Mill_Time(3)) + "/" +
                    std::to_string(r.Start_PC_Mill_time(3));
         },
         "0/0",
         [](R& r) {
             // The expected "0/6" shows that Clear_Heats resets the local start time and leaves
             // the PC start time. It changes the header in memory and not the file.
             r.Start_local_mill(3, 5);
             r.Start_PC_mill(3, 6);
             r.Clear_Heats();
         },
         false, "0/6"},
        {"xSet_Time", [](R& r) { return std::to_string(r.Heat_time(1, 1)); }, "0",
         [](R& r) { r.xSet_Time(1, 5000); }, false, "0"},
        // Event, dates, marathon classes
        {"Event_name", [](R& r) { return r.Event_name(); }, "nnn",
         [](R& r) { r.Event_name("Regatta 2024"); }, true, "Regatta 2024"},
        {"Creation_Date", [](R& r) { return r.Creation_Date(); }, "13-03-04 09:05:07",
         [](R& r) { r.Creation_Date("24-05-01 10:00:00"); }, false, "24-05-01 10:00:00"},
        {"Last_Capture_time", [](R& r) { return r.Last_Capture_time(); }, "",
         [](R& r) { r.Last_Capture_time("10:02:03"); }, false, "10:02:03"},
        {"Kestrova_Marathon_Class_Name", [](R& r) { return r.Kestrova_Marathon_Class_Name(30); },
         "", [](R& r) { r.Kestrova_Marathon_Class_Name(30, "K1 men"); }, false, "K1 men"},
        {"Kestrova_Marathon_Class_Start", [](R& r) { return r.Kestrova_Marathon_Class_Start(1); },
         "", [](R& r) { r.Kestrova_Marathon_Class_Start(1, "10:30"); }, false, "10:30"},
        // Streams
        {"Camera_pos", [](R& r) { return std::to_string(r.Camera_pos(1)); }, "0",
         [](R& r) { r.Camera_pos(1, 7); }, false, "7"},
        {"Stream_Offset", [](R& r) { return std::to_string(r.Stream_Offset(2)); }, "0",
         [](R& r) { r.Stream_Offset(2, 12); }, false, "12"},
        // Stream 1 sits at camera position 0 (the default text reads 0).
        {"Set_stream_active",
         [](R& r) { return B(r.pos_Active(0)) + std::to_string(r.Active_Streams()); }, "False0",
         [](R& r) { r.Set_stream_active(0, true); }, true, "True1"},
        {"Set_stream_active without a stream there", [](R& r) { return B(r.pos_Active(0)); },
         "False", [](R& r) { r.Set_stream_active(4, true); }, false, "False"},
        // The object's own switches
        {"Read_only", [](R& r) { return B(r.Read_only()); }, "False",
         [](R& r) { r.Read_only(true); }, false, "True", false},
        {"flip", [](R& r) { return B(r.flip()); }, "False", [](R& r) { r.flip(true); }, false,
         "True", false},
        {"Player_index", [](R& r) { return std::to_string(r.p_index()); }, "0",
         [](R& r) { r.Player_index(3); }, false, "3", false},
        {"Owner", [](R&) { return std::string(); }, "", [](R& r) { r.Owner("Frm_kanot_2"); }, false,
         "", false},
    };
    return cases;
}

TEST_F(Header_Members_Test, EverySetReadsBackAndOnlyTheFileSettersWriteAtOnce) {
    // Set before the first recording is opened, because Set_Multi_Start takes its two numbers from
    // this clock.
    platform::clock::use_fake(123'456, {2024, 5, 1, 10, 0, 0, 0});
    const std::string original = read_file(file);
    for (const Member_Case& c : Member_Cases()) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before wrote, so the order of the table does not matter.
        write_file(file, original);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file));
        EXPECT_EQ(c.get(rec), c.default_value);

        // Read again after the opening, so that the comparison below covers the set alone.
        const std::string before = read_file(file);
        c.set(rec);
        const std::string after = read_file(file);
        EXPECT_EQ(after != before, c.writes_file);
        // A rewritten header takes exactly the room of the old one, even when "Regatta 2024"
        // replaces "nnn". A header that grew would move the frames behind it.
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(c.get(rec), c.value_after);

        // What the file holds now: the change for a setter that wrote, the default
        // header for one that did not.
        rec.Close_File();
        // The object's own switches are not in the header, so a reopened recording has nothing to
        // compare.
        if (!c.in_header) continue;
        cls_AVI_handler reopened;
        ASSERT_TRUE(reopened.Open_File(file));
        if (c.writes_file) {
            // For a writing setter this checks that the stored header was marked as updated, not
            // the value. Some getters read differently after a reopening, as rotated does;
            // FileSettersStoreTheirValue checks stored values.
            Cls_XML_header stored;
            stored.XML_string(stored_header(after));
            EXPECT_NE(stored.Update_Time(), "not updated");
        } else {
            // Closing must not save a change that was made in memory only.
            EXPECT_EQ(c.get(reopened), c.default_value);
        }
    }
    // Puts the real clock back, so that tests run later do not see the fixed time.
    platform::clock::use_real();
    EXPECT_TRUE(reports.empty());
}

TEST_F(Header_Members_Test, FileSettersStoreTheirValue) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // Six writing setters on one open recording. Each rewrite has to carry the changes made before
    // it, so the reopened file must show all six values and not just the last.
    rec.Lanes_locked(true);
    rec.Lane_count(9);
    rec.rotated(true);
    rec.Event_name("Nationals");
    rec.Heat_Start_Correction(1, 120);
    rec.Fix_Goal_Line(100, 200, 300, 400);
    rec.Close_File();

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    EXPECT_TRUE(reopened.Lanes_locked());
    EXPECT_EQ(reopened.Lane_count(), 9);
    EXPECT_TRUE(reopened.rotated());  // read from the header at this opening
    EXPECT_EQ(reopened.Event_name(), "Nationals");
    EXPECT_EQ(reopened.Heat_Start_Correction(1), 120);
    EXPECT_EQ(goal_line(reopened), "100,200,300,400");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Header_Members_Test, StateOfTheOpenRecording) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_TRUE(rec.Has_XML_header());
    EXPECT_TRUE(rec.Has_DV_Header());
    EXPECT_TRUE(rec.is_DV());
    EXPECT_TRUE(rec.is_Kestrova());
    EXPECT_EQ(rec.num_frames(), 2);
    // Two frames of two fields each give four. The gross count is the same here.
    EXPECT_EQ(rec.Num_fields(), 4);
    EXPECT_EQ(rec.num_Fields_Gross(), 4);
    EXPECT_EQ(rec.File_size(), static_cast<int64_t>(read_file(file).size()));
    EXPECT_EQ(rec.Current_File_Suffix(), "ve2");
    EXPECT_FALSE(rec.Is_Deinterlaced());
    EXPECT_EQ(rec.Percentage(), 0);
    EXPECT_EQ(rec.xField_To_Show(), 0);
    EXPECT_EQ(rec.Hash_atype(), "");
    EXPECT_EQ(rec.Computer_name(), "FINISH-PC");
    EXPECT_EQ(rec.Program_ID(), "Kestrova, Full version");
    EXPECT_EQ(rec.Program_Major(), "3");
    EXPECT_EQ(rec.Program_Minor(), "0");
    EXPECT_EQ(rec.Program_Revision(), "25");
    EXPECT_EQ(rec.Active_Streams(), 0);
    EXPECT_FALSE(rec.Pos_In_File(2));
    // A position outside the range raises 9, unlike the 91 that missing header elements raise.
    // Position 2 is in range and simply not in the file.
    EXPECT_EQ(error_of([&] { rec.Pos_In_File(7); }), 9);
    // The test pattern is a 4:3 picture; the test reads frame 1 first.
    EXPECT_FALSE(rec.Wide_Screen());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Header_Members_Test, SuffixDecidesTheHeaderKind) {
    cls_AVI_handler rec;
    // Only a name is given and no file is opened, so the answers can come from the suffix alone.
    // The capitals show that its case does not matter.
    rec.File_name(path("HEAT.VE2"));
    EXPECT_TRUE(rec.Has_XML_header());
    EXPECT_TRUE(rec.Has_DV_Header());
    rec.File_name(path("clip.dv"));
    EXPECT_FALSE(rec.Has_XML_header());
    EXPECT_FALSE(rec.Has_DV_Header());
    EXPECT_FALSE(rec.Wide_Screen());  // not a DV recording: nothing is read
    // The third combination: a DV header without an XML header. The two questions therefore need
    // separate answers; neither follows from the other.
    rec.File_name(path("old.sdv"));
    EXPECT_FALSE(rec.Has_XML_header());
    EXPECT_TRUE(rec.Has_DV_Header());
}

// The frame start of a real 16:9 camcorder recording (header, subcode and VAUX blocks
// with display mode 7) on the test pattern's frames.
TEST_F(Header_Members_Test, WideScreenFlagOfACamcorderRecording) {
    const auto sample = test_support::dv_fixtures::camera_sample("exiftool_DV_pal_partial.dv");
    // The sample is optional. Without it the test is reported as skipped and ends here, before the
    // empty path is read.
    if (sample.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
    // A DV frame starts with one header block, two subcode blocks and three VAUX blocks of 80
    // bytes: 6 x 80 = 480.
    const std::string head = read_file(sample.string()).substr(0, 480);
    std::vector<Frame> frames = {pattern_frames()[0], pattern_frames()[1]};
    // Replaces just the start of both frames, so the picture data after it is still the test
    // pattern's. Wide_Screen gives false for the untouched pattern, so the true below comes from
    // these bytes.
    for (Frame& f : frames) std::copy(head.begin(), head.end(), f.begin());
    write_file(file,
               container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(2); }), frames));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_TRUE(rec.Wide_Screen());
    EXPECT_TRUE(reports.empty());
}

// A 16-lane set-up keeps its sixteenth lane in slot 0, which no other lane then uses.
TEST_F(Header_Members_Test, SixteenthLaneUsesSlotZero) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // All lanes are written before any is read. If another lane shared slot 0, its later write or
    // that of lane 16 would spoil a value, and the second loop would find it.
    for (int16_t lane = 1; lane <= 16; ++lane) rec.File_Lane_Pos(lane, 10 * lane, 20 * lane);
    for (int16_t lane = 1; lane <= 16; ++lane) {
        EXPECT_EQ(rec.LaneX(lane), 10 * lane) << lane;
        EXPECT_EQ(rec.LaneY(lane), 20 * lane) << lane;
    }
    // Asks for the slot directly: lane 16 was stored with 10 x 16 = 160.
    EXPECT_EQ(rec.Lane_pos_X(0), 160);
    // Slot 0 takes in lane 16 only. Lane 17 has no slot and raises 91, as does the negative lane
    // below.
    EXPECT_EQ(error_of([&] { rec.LaneX(17); }), 91);
    EXPECT_EQ(error_of([&] { rec.File_Lane_Pos(-1, 1, 1); }), 91);
}

TEST_F(Header_Members_Test, FailuresGoToTheCallerAndAFailedChangeWritesNothing) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    const std::string before = read_file(file);

    // Each number is just past what the header holds: heats go to 5, results of a heat to 15, and
    // there are streams 1 and 2. The getters raise 91 instead of giving a default.
    EXPECT_EQ(error_of([&] { rec.Heat_ID(6); }), 91);
    EXPECT_EQ(error_of([&] { rec.Heat_result(1, 16); }), 91);
    EXPECT_EQ(error_of([&] { rec.Stream_rotated(3); }), 91);
    EXPECT_EQ(error_of([&] { rec.pos_Active(4); }), 91);
    // From here on the calls are setters that would rewrite the file. They fail while changing the
    // header, before the write, so the file compared below keeps its bytes.
    EXPECT_EQ(error_of([&] { rec.Heat_Start_Correction(6, 10); }), 91);
    EXPECT_EQ(error_of([&] { rec.Stream_rotated(3, true); }), 91);
    EXPECT_EQ(error_of([&] { rec.Update_Heat_ID(0, "x"); }), 91);
    EXPECT_EQ(error_of([&] { rec.Set_Multi_Start(9); }), 91);
    EXPECT_EQ(read_file(file), before);

    // Stream numbers beyond 3 are ignored by the offset's set.
    EXPECT_EQ(error_of([&] { rec.Stream_Offset(4, 1); }), 0);

    // The goal line is written 32-bit and read 16-bit.
    rec.Set_Goal_Line(40'000, 1, 2, 3);
    // 40,000 is above the 16-bit limit of 32,767, so the first coordinate raises 6. The -1 still
    // in y1 shows that the read stopped there.
    int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    EXPECT_EQ(error_of([&] { rec.Get_Goalline(x1, y1, x2, y2); }), 6);
    EXPECT_EQ(y1, -1);
    // The same limit for lane marks: storing 70,000 succeeds and reading it raises 6. X and Y are
    // read separately, so the Y of this lane is still available.
    rec.File_Lane_Pos(2, 70'000, 5);
    EXPECT_EQ(error_of([&] { rec.LaneX(2); }), 6);
    EXPECT_EQ(rec.LaneY(2), 5);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Header_Members_Test, HeatIdAndHeatTimesWithoutARecordingName) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // A single space reads as no identifier, while two spaces are an identifier like any other and
    // come back unchanged.
    rec.Heat_ID(1, " ");
    EXPECT_EQ(rec.Heat_ID(1), "");
    rec.Heat_ID(1, "  ");
    EXPECT_EQ(rec.Heat_ID(1), "  ");

    // Values other than 0, so that the zeros read after the name is cleared cannot be the
    // defaults.
    rec.Heat_result(1, 2, 5000);
    rec.Start_local_mill(1, 6000);
    rec.Start_PC_mill(1, 7000);
    rec.Close_File();
    // Cleared after closing; the header object itself is kept in memory.
    rec.File_name("");
    // The header stays; the heat-time getters give 0 without a recording named.
    EXPECT_EQ(rec.Heat_time(1, 2), 0);
    EXPECT_EQ(rec.Start_local_Mill_Time(1), 0);
    EXPECT_EQ(rec.Start_PC_Mill_time(1), 0);
    // Heat_result does not depend on the name. Its 5000 proves that the header is still there, so
    // the zeros above come from the missing name.
    EXPECT_EQ(rec.Heat_result(1, 2), 5000);
}

TEST_F(Header_Members_Test, MembersFailBeforeAnyHeader) {
    // No file is opened, so there is no header to ask. These getters raise 91 instead of returning
    // an empty text or 0.
    cls_AVI_handler rec;
    EXPECT_EQ(error_of([&] { rec.Event_name(); }), 91);
    EXPECT_EQ(error_of([&] { rec.Lane_count(); }), 91);
    EXPECT_EQ(error_of([&] { rec.Camera_pos(1); }), 91);
}

}  // namespace
