// The golf-swing members of the recording object: on an own container whose header has the
// golf section (made by the header document with its golf switch), on an AVI recording
// with a golf header chunk, and on the header this program makes, which has no golf
// section.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

// A header as the golf program makes it (the golf section, no race section) with fixed
// facts, changed by `edit`.
std::string golf_header(const std::function<void(Cls_XML_header&)>& edit = {}) {
    // The two switches come before Create_Header, since the golf section is made while the header
    // is built. The optional edit runs last, just before the text is taken, so it can replace
    // anything set here, the frame count of 2 included.
    Cls_XML_header header;
    // Fixed facts make two calls give the same text, whatever computer and day the test runs on.
    header.Use_Build_Facts([] {
        Header_Build_Facts f;
        f.computer_name = "RANGE-PC";
        f.program_name = "Kestrova, Full version";
        f.creation_date = "13-03-04 09:05:07";
        return f;
    });
    header.Golfing(true);
    header.Kestrova(false);
    header.Create_Header();
    header.Frames_no(2);
    // An empty std::function tests as false, so a call without an argument skips the edit. Calling
    // it unchecked would throw std::bad_function_call.
    if (edit) edit(header);
    return header.XML_string();
}

// Turns a Boolean into the text the case table compares, so members of every type fit one string
// column.
std::string Yes_No(bool value) {
    return value ? "True" : "False";
}

// The error number of what `action` raises, or 0.
int32_t golf_error_of(const std::function<void()>& action) {
    // Only VbError is turned into a number. Another exception type passes through and fails the
    // test, so it cannot be mistaken for an expected error or for 0.
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Golf_Test : public Recording_Test {
  protected:
    // The base set-up runs before path() is asked for a name. The file gets two frames because
    // golf_header() states a frame count of 2; change both together.
    void SetUp() override {
        Recording_Test::SetUp();
        file = path("swing.ve2");
        write_file(file,
                   container_bytes(golf_header(), {pattern_frames()[0], pattern_frames()[1]}));
    }

    // The golf header read back from the file.
    std::string stored_text() const { return stored_header(read_file(file)); }

    std::string file;
};

// One member: its value as text, what to run, whether that rewrote the file.
struct Golf_Case {
    const char* name;
    // Takes the recording as a parameter, not by capture, so the same function can read the object
    // that was changed and later the reopened one.
    std::function<std::string(cls_AVI_handler&)> get;
    std::string default_value;
    // Left empty for a member without a set. The loop then just reads it twice, and value_after
    // must equal default_value.
    std::function<void(cls_AVI_handler&)> set;
    bool writes_file;
    // Read from the object that ran the set. If writes_file is false, this value lives in memory
    // and a reopened file gives default_value again.
    std::string value_after;
};

// Each case goes through the same steps: restore the file, open, read the default, run the set,
// compare the file's bytes, read again, close, reopen and read once more. The reopening tells a
// value that was stored from one that was merely held in memory.
TEST_F(Golf_Test, MembersReadTheGolfSectionAndOnlyTheFileMembersWriteAtOnce) {
    using R = cls_AVI_handler;
    const std::vector<Golf_Case> cases = {
        {"Has_weight_data",
         [](R& r) { return Yes_No(r.Has_weight_data()); },
         "False",
         {},
         false,
         "False"},
        {"Venue", [](R& r) { return r.Venue(); }, "xxx", [](R& r) { r.Venue("St Andrews"); }, false,
         "St Andrews"},
        {"Graded_at", [](R& r) { return r.Graded_at(); }, " ", [](R& r) { r.Graded_at("10:05"); },
         false, "10:05"},
        {"Graded_active", [](R& r) { return Yes_No(r.Graded_active()); }, "False",
         [](R& r) { r.Graded_active(true); }, false, "True"},
        {"Grade_slice", [](R& r) { return r.Grade_slice(); }, "99",
         [](R& r) { r.Grade_slice("3"); }, false, "3"},
        {"Grade_direction", [](R& r) { return r.Grade_direction(); }, "99",
         [](R& r) { r.Grade_direction("4"); }, false, "4"},
        {"Grade_top", [](R& r) { return r.Grade_top(); }, "99", [](R& r) { r.Grade_top("5"); },
         false, "5"},
        {"Grade_toe", [](R& r) { return r.Grade_toe(); }, "99", [](R& r) { r.Grade_toe("6"); },
         false, "6"},
        {"Grade_club", [](R& r) { return r.Grade_club(); }, "xx",
         [](R& r) { r.Grade_club("7 iron"); }, false, "7 iron"},
        {"Grade_comment", [](R& r) { return r.Grade_comment(); }, "xxx",
         [](R& r) { r.Grade_comment("late"); }, false, "late"},
        {"anp_filename", [](R& r) { return r.anp_filename(); }, "000",
         [](R& r) { r.anp_filename("swing.anp"); }, false, "swing.anp"},
        {"anp_file_lines", [](R& r) { return std::to_string(r.anp_file_lines()); }, "0",
         [](R& r) { r.anp_file_lines(150); }, false, "150"},
        {"anp_line", [](R& r) { return r.anp_line(150); }, "",
         [](R& r) { r.anp_line(150, "M 1 2"); }, false, "M 1 2"},
        {"comment", [](R& r) { return r.comment(5); }, "0000", [](R& r) { r.comment(5, "wind"); },
         false, "wind"},
        {"Subject_name", [](R& r) { return r.Subject_name(); }, "0000",
         [](R& r) { r.Subject_name("Ann"); }, false, "Ann"},
        {"SpecApp", [](R& r) { return r.SpecApp(); }, "None", [](R& r) { r.SpecApp("GOLF"); },
         false, "GOLF"},
        {"Camera_ID", [](R& r) { return r.Camera_ID(2); }, "000",
         [](R& r) { r.Camera_ID(2, "DV-7"); }, false, "DV-7"},
        {"model of stream 1",
         [](R& r) {
             // Joins four getters that have no set in this table into one text. std::to_string
             // prints a floating-point number with six decimals, hence "0.000000" for the size
             // factor.
             return std::to_string(r.model_size_factor()) + "/" +
                    std::to_string(r.model_X_offset()) + "/" + std::to_string(r.model_Y_offset()) +
                    "/" + r.Model_FileName();
         },
         "0.000000/0/0/xxx",
         {},
         false,
         "0.000000/0/0/xxx"},
        {"Player_Comment", [](R& r) { return r.Player_Comment(); }, "xxx",
         [](R& r) { r.Player_Comment("in memory"); }, false, "in memory"},
        {"Update_Player_Comment", [](R& r) { return r.Player_Comment(); }, "xxx",
         [](R& r) { r.Update_Player_Comment("ignored.ve2", "good tempo"); }, true, "good tempo"},
        {"Set_Specific_Top_Frame", [](R& r) { return std::to_string(r.Top_field()); }, "0",
         [](R& r) { r.Set_Specific_Top_Frame(33); }, true, "33"},
        {"Set_Specific_Impact_Field", [](R& r) { return std::to_string(r.Impact_field()); }, "0",
         [](R& r) { r.Set_Specific_Impact_Field(120); }, true, "120"},
    };
    const std::string original = read_file(file);
    for (const Golf_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back before every case, because the writing members change the file and the next
        // case would otherwise start from their values instead of the defaults.
        write_file(file, original);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file));
        EXPECT_EQ(c.get(rec), c.default_value);
        if (c.set) c.set(rec);
        // Compared while the recording is still open, so a write delayed until closing would not
        // count. Update_Player_Comment is given the name "ignored.ve2", yet the change is expected
        // here, in the open recording's file.
        EXPECT_EQ(read_file(file) != original, c.writes_file);
        EXPECT_EQ(c.get(rec), c.value_after);
        rec.Close_File();

        cls_AVI_handler reopened;
        ASSERT_TRUE(reopened.Open_File(file));
        // Closing must not save pending changes. Venue reads "St Andrews" before closing and "xxx"
        // after reopening, while the top field set to 33 reads "33" both times.
        EXPECT_EQ(c.get(reopened), c.writes_file ? c.value_after : c.default_value);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Golf_Test, ImpactOfAnOwnContainerIsTheFieldDrawnLast) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // Field 3 is the first field of frame 2, so the impact value 3 below shows that fields are
    // counted here and not frames. No device is passed: the test needs the position, not a
    // picture.
    rec.Draw_field_3(3, nullptr, false, 1, false);
    rec.Set_This_Impact_Frame();
    EXPECT_EQ(rec.Impact_field(), 3);
    // Replaces the 3 stored just before. Two frames have four fields, so the 120 expected in the
    // file also shows that the value is not limited to the recording's length.
    rec.Set_Specific_Impact_Field(120);
    rec.Set_Specific_Top_Frame(2);
    rec.Close_File();

    // Reads the stored header with a header document of its own, so the check rests on the file's
    // bytes and not on values a recording object may still hold.
    Cls_XML_header stored;
    stored.XML_string(stored_text());
    EXPECT_EQ(stored.Impact_field(), 120);
    EXPECT_EQ(stored.Top_field(), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Golf_Test, ImpactOfAnAviRecordingIsTheFrameDrawnLast) {
    fs::copy_file(dv_avi("pal", 3), path("swing.avi"));
    {
        // The inner block ends this object's life before the same file is opened again below.
        cls_AVI_handler maker;
        ASSERT_TRUE(maker.Open_File(path("swing.avi")));
        // The recording first gets a header of its own. The golf text then replaces that header in
        // memory, and Write_XML_header puts it into the file.
        maker.Append_XML_header();
        // The golf program's header in place of this program's.
        maker.XML_Header_string(golf_header());
        maker.Write_XML_header();
    }
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("swing.avi")));
    ASSERT_TRUE(rec.Has_XML_header());
    int32_t frame = 37;  // beyond the last frame: the last one is read, 37 is kept
    rec.Draw_Frame(frame, nullptr, false, 1, nullptr, false);
    // In an AVI recording the impact is the frame drawn last, whatever number is passed: 120 goes
    // in and 37 is read back. Set_Specific_Top_Frame does keep its argument, 12, though the file
    // has three frames.
    rec.Set_Specific_Impact_Field(120);
    EXPECT_EQ(rec.Impact_field(), 37);
    rec.Set_Specific_Top_Frame(12);
    EXPECT_EQ(rec.Top_field(), 12);
    frame = 2;
    rec.Draw_Frame(frame, nullptr, false, 1, nullptr, false);
    // Frame 2 was drawn last, so 2 replaces the 37 stored earlier. The reopened file must show it,
    // which proves the second store reached the disk as well.
    rec.Set_This_Impact_Frame();
    rec.Close_File();

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(path("swing.avi")));
    EXPECT_EQ(reopened.Impact_field(), 2);
    EXPECT_EQ(reopened.Top_field(), 12);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Golf_Test, OtherKindsKeepTheirImpactAndTopButTheWriteStillRuns) {
    fs::copy_file(test_support::dv_fixtures::pal_test_pattern(), path("swing.dv"));
    const std::string before = read_file(path("swing.dv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("swing.dv")));
    // This header exists in memory only. Its 4 and 5 differ from the drawn field 7 and from the 9
    // and 10 passed below, so a store that slipped through would be seen.
    rec.XML_Header_string(golf_header([](Cls_XML_header& h) {
        h.Impact_field(4);
        h.Top_field(5);
    }));
    rec.Draw_field_3(7, nullptr, false, 1, false);
    // Each store into the header says that the recording has none of its own.
    for (int i = 0; i < 3; ++i) prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    rec.Set_This_Impact_Frame();
    rec.Set_Specific_Impact_Field(9);
    rec.Set_Specific_Top_Frame(10);
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>(
                  3, "This recording has no header of its own: nothing is stored in it."));
    // A refused store leaves the header in memory as it was, not just the file.
    EXPECT_EQ(rec.Impact_field(), 4);
    EXPECT_EQ(rec.Top_field(), 5);
    EXPECT_EQ(read_file(path("swing.dv")), before);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Golf_Test, DrawingObjectsRoundTripAndFilledTextsRead) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // Nearly every argument has a value of its own, so two swapped fields would show up in the
    // comparison below. The colour needs more than 16 bits and is therefore checked apart.
    rec.Save_Graph_object(25, 2, 1, 0x00FF8040, 3, 4, true, 10, 20, 30, 40, 50, 60, 70, 80);
    int16_t type = 0, layer = 0, line_type = 0, line_width = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    int32_t colour = 0;
    bool filled = false;
    // Captures the variables by reference, so they keep what an earlier load put there. The
    // failure cases below rely on this to see which values a broken load still reached.
    const auto load = [&](int16_t object) {
        rec.Load_Graph_object(object, type, layer, colour, line_type, line_width, filled, x1, y1,
                              x2, y2, x3, y3, x4, y4);
    };
    load(25);
    EXPECT_EQ(
        (std::vector<int>{type, layer, line_type, line_width, x1, y1, x2, y2, x3, y3, x4, y4}),
        (std::vector<int>{2, 1, 3, 4, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(colour, 0x00FF8040);
    EXPECT_TRUE(filled);
    EXPECT_NE(rec.XML_Header_string().find("<filled>True</filled>"), std::string::npos);

    // The default "f" of a golf header reads False.
    load(1);
    // Object 1 was not saved, so this load must replace the true and the 10 left over from object
    // 25.
    EXPECT_FALSE(filled);
    EXPECT_EQ(x1, 0);

    // Texts of other programs: a Boolean text or a number; anything else fails there, the
    // values before it read, those after it as they were.
    struct Case {
        const char* text;
        int32_t error;
        bool filled;
    };
    // A number counts as true unless it is 0, so "5" gives true. A text that is neither a Boolean
    // nor a number raises 13, and filled keeps the true set before the load.
    for (const Case& c : {Case{"False", 0, false}, Case{"5", 0, true}, Case{"0", 0, false},
                          Case{"t", 13, true}, Case{"yes", 13, true}}) {
        SCOPED_TRACE(c.text);
        std::string text = golf_header();
        const std::string at = "<filled>f</filled>";
        // find() returns the first match, which belongs to object 1, the one loaded below.
        text.replace(text.find(at), at.size(), std::string("<filled>") + c.text + "</filled>");
        rec.XML_Header_string(text);
        // Start values that a successful load would replace. After "yes", type is 0 because it was
        // read first, while colour is still -1: it is read after the filled element, although it
        // stands before it in the parameter list.
        type = -1;
        colour = -1;
        filled = true;
        EXPECT_EQ(golf_error_of([&] { load(1); }), c.error);
        EXPECT_EQ(type, 0);  // read before the filled element
        EXPECT_EQ(colour, c.error == 0 ? 0 : -1);
        EXPECT_EQ(filled, c.filled);
    }
    // Object 25 was saved and loaded above; 26 is past the last one.
    EXPECT_EQ(golf_error_of([&] { load(26); }), 91);
}

// A header made by this program has no golf section: the golf members fail there (a few
// give their empty value), and a member that would rewrite the file writes nothing.
TEST_F(Golf_Test, HeaderWithoutTheGolfSection) {
    write_file(file, container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(2); }),
                                     {pattern_frames()[0], pattern_frames()[1]}));
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // Draws a field first, so that Set_This_Impact_Frame has a position to store and its failure
    // comes from the missing section.
    rec.Draw_field_3(1, nullptr, false, 1, false);
    EXPECT_EQ(golf_error_of([&] { rec.Impact_field(); }), 91);
    EXPECT_EQ(golf_error_of([&] { rec.Venue(); }), 91);
    EXPECT_EQ(golf_error_of([&] { rec.anp_file_lines(); }), 91);
    EXPECT_EQ(golf_error_of([&] { rec.Set_This_Impact_Frame(); }), 91);
    EXPECT_EQ(golf_error_of([&] { rec.Set_Specific_Top_Frame(3); }), 91);
    EXPECT_EQ(golf_error_of([&] { rec.Update_Player_Comment("", "x"); }), 91);
    EXPECT_EQ(golf_error_of(
                  [&] { rec.Save_Graph_object(1, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0); }),
              91);
    // These two give an empty text where Venue and the others raise 91.
    EXPECT_EQ(rec.Grade_slice(), "");
    EXPECT_EQ(rec.Grade_direction(), "");
    // Camera identifiers: streams 1 to 3 are asked, the header has streams 1 and 2.
    EXPECT_EQ(rec.Camera_ID(0), "");
    EXPECT_EQ(rec.Camera_ID(4), "");
    // Stream 3 passes the range check and then finds no element, which raises 91. Numbers 0 and 4
    // fail the range check and give an empty text instead.
    EXPECT_EQ(golf_error_of([&] { rec.Camera_ID(3); }), 91);
    EXPECT_EQ(read_file(file), before);
    EXPECT_TRUE(reports.empty());

    // A golf header that was not parsed gives impact and top 0 without a query.
    cls_AVI_handler fresh;
    // No file was opened here, so there is no header at all, and these two getters still return 0
    // where the parsed header above made Impact_field raise 91.
    EXPECT_EQ(fresh.Impact_field(), 0);
    EXPECT_EQ(fresh.Top_field(), 0);
}

// The impact position: where "IMP" stands in the first 1,000 bytes of an AVI file (here
// inside the padding chunk ffmpeg writes in the header list).
TEST_F(Golf_Test, ImpactTimeIsTheImpactPositionInFrameTimes) {
    const std::string avi = read_file(dv_avi("pal", 2));
    // Makes sure the padding begins where the offsets below expect it. With another layout, the
    // marker could overwrite header fields the opening needs.
    ASSERT_EQ(avi.substr(212, 4), "JUNK");
    struct Case {
        std::size_t offset;
        int16_t position;
        int32_t error;
        int16_t time;
    };
    // Positions count from 1, so offset 300 is position 301. A PAL frame lasts 40 ms: 301 x 40 =
    // 12,040 fits 16 bits, but 901 x 40 = 36,040 exceeds 32,767 and raises 6.
    for (const Case c : {Case{300, 301, 0, 12'040}, Case{900, 901, 6, 0}}) {
        std::string bytes = avi;
        // Three bytes replace three, so the file's size and the chunks after the padding stay
        // where they are.
        bytes.replace(c.offset, 3, "IMP");
        write_file(path("imp.avi"), bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("imp.avi")));
        EXPECT_EQ(rec.impact_pos(), c.position);
        int16_t time = 0;
        EXPECT_EQ(golf_error_of([&] { time = rec.Impact_Time(); }), c.error);
        EXPECT_EQ(time, c.time);
    }
    cls_AVI_handler plain;
    ASSERT_TRUE(plain.Open_File(dv_avi("pal", 2).string()));
    // Without the marker the position is 0, and the time is then 0 with no error.
    EXPECT_EQ(plain.impact_pos(), 0);
    EXPECT_EQ(plain.Impact_Time(), 0);
}

TEST_F(Golf_Test, ValuesThisProgramNeverMeasuresAreZero) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // These are 0 even though the file has a golf section, so a caller cannot take 0 for a
    // measured result.
    EXPECT_EQ(rec.Weight_percent(), 0);
    EXPECT_EQ(rec.model_Frame(), 0);
    EXPECT_EQ(rec.Model_frame_at_Impact(), 0);
    EXPECT_EQ(rec.Front_View_Width(), 0);
    EXPECT_EQ(rec.Front_View_Height(), 0);
    EXPECT_EQ(rec.Club_Speed(), 0);
    EXPECT_EQ(rec.coord_x(3), 0);
    EXPECT_EQ(rec.coord_y(3), 0);
    EXPECT_FALSE(rec.Has_Model());
}

}  // namespace
