// What the header members do when they cannot do their work: a missing element (91), a
// text that is not a number (13), a number beyond the member's width (6), and the members
// that give a fixed value, read another element or end without writing instead.
#include <gtest/gtest.h>

#include "support/shown_text.h"

#include <functional>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "header/Header_Emergency_Stop.h"
#include "header_test_support.h"

namespace {

using header_test::outcome;

// Default is a header straight from Create_Header, Sections is one built with the golf and
// dog-racing switches on and then reloaded from its own text, and Text is the row's own string
// loaded without any Create_Header.
enum class Doc { Default, Sections, Text };

// The call gives back a text whatever the member's own type is, so numbers, flags, strings and
// errors can all be compared in one table.
struct Case {
    const char* what;
    Doc doc;
    // A plain pointer, so the characters must live as long as the table. The rows pass either
    // literals or c_str() of the constant strings below, which are never changed.
    const char* text;  // the loaded header for Doc::Text
    std::function<std::string(Cls_XML_header&)> call;
    const char* expected;  // the value given, "error N", or "unchanged" for a let
};

using test_support::shown;

// Runs a let and tells whether the document changed.
std::function<std::string(Cls_XML_header&)> let(std::function<void(Cls_XML_header&)> call) {
    // The returned function keeps its own copy of the call, because the argument is gone by the
    // time a case runs. If the call throws, the comparison is skipped and the exception goes on to
    // outcome, so "unchanged" also means that the let returned normally.
    return [call](Cls_XML_header& h) {
        const std::string before = h.Get_DOM_string();
        call(h);
        return h.Get_DOM_string() == before ? std::string("unchanged") : std::string("changed");
    };
}

// The argument is pasted after "h.", so it has to be a member call. Its commas sit inside the
// call's own parentheses and therefore do not split the macro argument.
#define GET(expr) [](Cls_XML_header& h) { return shown(h.expr); }
// Where a member has both forms, the additional last argument selects the let: Heat_result(1, 16)
// reads and Heat_result(1, 16, 5) writes.
#define LET(expr) let([](Cls_XML_header& h) { h.expr; })

// The inner text goes in unescaped, so callers pass finished markup.
std::string with(const std::string& inner) {
    return "<Vek_header>" + inner + "</Vek_header>";
}

// One lane with three kinds of text: letters for error 13, 2147483648 for error 6 because it is
// one above the 32-bit maximum of 2147483647, and 12.5 between blanks, which rounds to the even
// neighbour 12.
const std::string lane_text = with(
    "<kestrova><heat_record id=\"1\"><lane_record id=\"0\"><heat_time_mill>abc</heat_time_mill>"
    "<click_time_mill>2147483648</click_time_mill><goal_field> 12.5 </goal_field></lane_record>"
    "</heat_record></kestrova>");
// Camera positions are read by their leading number. 40000xyz gives 40000, which is above the
// 16-bit maximum of 32767 and so ends in error 6, while -12.5 followed by letters gives -12. The
// empty stream count and the xxx texts serve the error 13 rows, except sel_start, whose get is
// expected to give 0.
const std::string stream_text = with(
    "<file_data><num_streams></num_streams><num_frames>xxx</num_frames><stream_header id=\"1\">"
    "<selrect_top>40000</selrect_top><selrect_left>xxx</selrect_left><sel_start>xxx</sel_start>"
    "<camera_pos>40000xyz</camera_pos></stream_header><stream_header id=\"2\"><camera_pos> -12.5 "
    "ab</camera_pos></stream_header></file_data>");
// An empty lane count is expected to fail as not a number, whereas the letters in b_lanes_visible
// are expected to read as False without an error.
const std::string race_text = with(
    "<kestrova><num_lanes></num_lanes><start_lane>40000</start_lane><b_lanes_visible>xxx"
    "</b_lanes_visible><goal_x_1>3000000000</goal_x_1></kestrova>");
// The same number can pass or fail depending on the member: 40000 is read in full as a dog's heat
// frame, but gives 0 as a trace thickness. 32768 is one above the 16-bit maximum. The lower-case
// true is there because the flag is expected to read as False for it.
const std::string sibling_text = with(
    "<golf><anp_file_lines>32768</anp_file_lines></golf><pelumbra><pelu_goal_time_offset>abc"
    "</pelu_goal_time_offset><pelu_split_time_offset></pelu_split_time_offset><box id=\"1\">"
    "<dog_heat_click_time>12a</dog_heat_click_time><dog_heat_frame>40000</dog_heat_frame>"
    "<dog_split_frame>2147483648</dog_split_frame></box></pelumbra><traces><trace id=\"1\">"
    "<trace_thickness>40000</trace_thickness><trace_bezier>true</trace_bezier></trace></traces>");

const std::vector<Case>& cases() {
    // Built on the first call, which comes from a test body, so the document strings above already
    // exist when their c_str() pointers are stored.
    static const std::vector<Case> all = {
        // a missing element: 91
        {"heat 6", Doc::Default, "", GET(Heat_result(6, 0)), "error 91"},
        {"lane 16", Doc::Default, "", GET(Heat_result(1, 16)), "error 91"},
        {"let of lane 16", Doc::Default, "", LET(Heat_result(1, 16, 5)), "error 91"},
        {"heat 0 start", Doc::Default, "", GET(Start_local_mill(0)), "error 91"},
        {"stream 3", Doc::Default, "", GET(Stream_Active(3)), "error 91"},
        {"camera ID of stream 3", Doc::Default, "", GET(Camera_ID(3)), "error 91"},
        {"comment let 6", Doc::Default, "", LET(comment(6, "x")), "error 91"},
        {"marathon class 31", Doc::Default, "", GET(Kestrova_Marathon_Class_Name(31)), "error 91"},
        {"lane mark 16", Doc::Default, "", GET(Lane_pos_X(16)), "error 91"},
        {"lane mark -1", Doc::Default, "", LET(Lane_pos(-1, 1, 2)), "error 91"},
        {"golf on a header of this system", Doc::Default, "", GET(Venue()), "error 91"},
        {"golf let on a header of this system", Doc::Default, "", LET(Player_name("x")),
         "error 91"},
        {"dog racing on a header of this system", Doc::Default, "", GET(Pelu_event()), "error 91"},
        {"box 9", Doc::Sections, "", GET(Pelu_Dog_name(9)), "error 91"},
        {"animation line 151", Doc::Sections, "", GET(anp_line(151)), "error 91"},
        {"trace name let 12", Doc::Default, "", LET(Trace_Name(12, "x")), "error 91"},
        {"trace curve let 11", Doc::Default, "", LET(Trace_Bezier(11, true)), "error 91"},
        {"side T", Doc::Default, "", GET(Selection_Rectangle(1, "T")), "error 91"},
        {"empty side", Doc::Default, "", LET(Selection_Rectangle(1, "", 4)), "error 91"},
        {"flag of another program's header", Doc::Text, "<Vek_header><kestrova/></Vek_header>",
         GET(Lanes_flipped()), "error 91"},
        {"capture time without creation date", Doc::Text, "<Vek_header/>", GET(Last_Capture_time()),
         "error 91"},
        {"document that failed to parse", Doc::Text, "<Vek_header>", GET(Event_name()), "error 91"},
        // a text that is not a number: 13
        {"empty count", Doc::Text, race_text.c_str(), GET(Num_Lanes()), "error 13"},
        {"empty stream count", Doc::Text, stream_text.c_str(), GET(Streams_no()), "error 13"},
        {"placeholder frame count", Doc::Text, stream_text.c_str(), GET(Frames_no()), "error 13"},
        {"lane time of letters", Doc::Text, lane_text.c_str(), GET(Heat_result(1, 0)), "error 13"},
        {"side of letters", Doc::Text, stream_text.c_str(), GET(Selection_Rectangle(1, "l")),
         "error 13"},
        // a number beyond the width: 6
        {"16-bit first lane 40000", Doc::Text, race_text.c_str(), GET(Start_lane()), "error 6"},
        {"16-bit side 40000", Doc::Text, stream_text.c_str(), GET(Selection_Rectangle(1, "t")),
         "error 6"},
        {"camera position 40000", Doc::Text, stream_text.c_str(), GET(Stream_CameraPos(1)),
         "error 6"},
        {"animation lines 32768", Doc::Text, sibling_text.c_str(), GET(anp_numlines()), "error 6"},
        {"32-bit click time 2^31", Doc::Text, lane_text.c_str(), GET(Heat_Click_time(1, 0)),
         "error 6"},
        {"32-bit split frame 2^31", Doc::Text, sibling_text.c_str(), GET(Pelu_split_frame(1)),
         "error 6"},
        {"goal line beyond 32 bits", Doc::Text, race_text.c_str(),
         [](Cls_XML_header& h) {
             // All four targets are passed by reference. goal_x_1 is the one goal line coordinate
             // in race_text, and its 3000000000 does not fit in 32 bits, so the expected error
             // comes from the first of them.
             int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
             h.Get_Goalline(x1, y1, x2, y2);
             // Reached only when nothing was thrown. The word matches no expected value, so a call
             // that succeeds by mistake fails the case.
             return std::string("read");
         },
         "error 6"},
        // numbers as the run time reads them
        {"blanks and a half to even", Doc::Text, lane_text.c_str(), GET(Heat_Goal_Field(1, 0)),
         "12"},
        {"frame number above 16 bits", Doc::Text, sibling_text.c_str(), GET(Pelu_heat_frame(1)),
         "40000"},
        {"leading number with blanks and sign", Doc::Text, stream_text.c_str(),
         GET(Stream_CameraPos(2)), "-12"},
        {"leading number of the default", Doc::Default, "", GET(Stream_CameraPos(1)), "0"},
        // fixed values and other elements instead of a failure
        {"timing bias missing", Doc::Text, "<Vek_header/>", GET(Timing_Bias()), "0"},
        {"system version missing", Doc::Text, "<Vek_header/>", GET(OS_version()), ""},
        {"selection start missing", Doc::Default, "", GET(Selection_start(3)), "0"},
        {"selection start of letters", Doc::Text, stream_text.c_str(), GET(Selection_start(1)),
         "0"},
        {"selection end missing", Doc::Default, "", GET(Selection_end(9)), "0"},
        {"comment 6", Doc::Default, "", GET(comment(6)), ""},
        {"subject missing", Doc::Text, "<Vek_header/>", GET(Subject_name()), ""},
        {"mark missing", Doc::Text, "<Vek_header/>", GET(SpecApp()), "None"},
        {"capture time missing", Doc::Text,
         "<Vek_header><creation_date>13-03-04 09:05:07</creation_date></Vek_header>",
         GET(Last_Capture_time()), "13-03-04 09:05:07"},
        {"camera ID of stream 0", Doc::Default, "", GET(Camera_ID(0)), ""},
        {"camera ID of stream 4 with no document", Doc::Text, "<", GET(Camera_ID(4)), ""},
        {"lanes visible missing", Doc::Text, "<Vek_header/>", GET(Lanes_Visible()), "True"},
        {"lanes visible of letters", Doc::Text, race_text.c_str(), GET(Lanes_Visible()), "False"},
        {"box delay missing", Doc::Default, "", GET(Pelu_Box_delay()), "0"},
        {"box delay let missing", Doc::Default, "", LET(Pelu_Box_delay("5")), "unchanged"},
        {"dead heat missing", Doc::Default, "", GET(Pelu_dead_heat(1)), "False"},
        {"dead heat let missing", Doc::Default, "", LET(Pelu_dead_heat(1, true)), "unchanged"},
        {"click time of 12a", Doc::Text, sibling_text.c_str(), GET(Pelu_Heat_Click_Time(1)), "0"},
        {"click time let box 9", Doc::Sections, "", LET(Pelu_Heat_Click_Time(9, 5)), "unchanged"},
        {"compensation of letters", Doc::Text, sibling_text.c_str(), GET(Goal_Compensation()), "0"},
        {"compensation empty", Doc::Text, sibling_text.c_str(), GET(Split_Compensation()), "0"},
        {"compensation missing", Doc::Default, "", GET(Goal_Compensation()), "0"},
        {"compensation let missing", Doc::Default, "", LET(Split_Compensation("1")), "error 91"},
        {"race length missing", Doc::Default, "", GET(Pelu_Heat_Length()), ""},
        {"race length let missing", Doc::Default, "", LET(Pelu_Heat_Length("1")), "error 91"},
        {"slice grade missing", Doc::Default, "", GET(Grade_slice()), ""},
        {"direction grade missing", Doc::Default, "", GET(Grade_direction()), ""},
        {"slice grade let missing", Doc::Default, "", LET(Grade_slice("1")), "error 91"},
        {"trace name of channel 0", Doc::Default, "", GET(Trace_Name(0)), ""},
        {"trace colour of channel 11", Doc::Default, "", GET(Trace_Color(11)), ""},
        {"trace colour let 12", Doc::Default, "", LET(Trace_Color(12, "9")), "unchanged"},
        {"trace curve of channel 11", Doc::Default, "", GET(Trace_Bezier(11)), "False"},
        {"trace curve of lower-case true", Doc::Text, sibling_text.c_str(), GET(Trace_Bezier(1)),
         "False"},
        {"trace width of channel 12", Doc::Default, "", GET(Trace_Thickness(12)), "0"},
        {"trace width 40000", Doc::Text, sibling_text.c_str(), GET(Trace_Thickness(1)), "0"},
        {"trace width let 12", Doc::Default, "", LET(Trace_Thickness(12, 3)), "unchanged"},
        {"impact never loaded", Doc::Default, "", GET(Impact_field()), "0"},
        {"top field never loaded", Doc::Default, "", GET(Top_field()), "0"},
        {"impact loaded without golf", Doc::Text, "<Vek_header/>", GET(Impact_field()), "error 91"},
        {"impact let never loaded", Doc::Default, "", LET(Impact_field(4)), "error 91"},
        {"unused lane result", Doc::Default, "", LET(Lane_result(1, 3, 100, 200, 300)),
         "unchanged"},
    };
    return all;
}

class Header_Accessor_Failures_Test : public test_support::Temp_Home_Test {};

// Runs every row against a document of its own and compares the resulting text. SCOPED_TRACE puts
// the row's name into a failure message, which otherwise would show only the two values.
TEST_F(Header_Accessor_Failures_Test, EachFailureKind) {
    Module_vek_Globals::b_Compiled = true;  // a text that fails to parse shows no message
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // A new header for each row, so a let in one row cannot alter what a later row reads.
        Cls_XML_header header;
        header.Use_Build_Facts(header_test::fixed_facts);
        switch (c.doc) {
            case Doc::Default:
                // No text is loaded here. The rows named "never loaded" depend on that, so a
                // reload must not be added to this branch.
                header.Create_Header();
                break;
            case Doc::Sections:
                // Both switches have to be set before Create_Header, which lays out the sections
                // according to them.
                header.Golfing(true);
                header.Pelumbra(true);
                header.Create_Header();
                // Writes the document out and reads it back, so the rows for this kind meet a
                // header that has been through loading.
                header.XML_string(header.XML_string());
                break;
            case Doc::Text:
                // Some rows give text that is not well formed, such as an opening tag with no end.
                // Loading it must not throw, because this line stands outside outcome; the failure
                // is expected only when a member is called.
                header.XML_string(c.text);
                break;
        }
        // The call is handed over as a lambda so that it runs inside outcome, which turns an error
        // into the "error N" text that the table compares with.
        EXPECT_EQ(outcome([&] { return c.call(header); }), c.expected);
    }
}

class Header_Emergency_Stop_Test : public test_support::Temp_Home_Test {
  protected:
    void TearDown() override {
        // The handler set by a test captures that test's local counter by reference, so it must be
        // removed before another test could trigger it. An empty handler also brings back the
        // built-in stop, which the second test relies on.
        header_emergency_stop::Set_Handler({});
        Temp_Home_Test::TearDown();
    }
};

// The two camera setters do not pass their error on to the caller. The test counts the stops
// instead, and checks that the document keeps its text.
TEST_F(Header_Emergency_Stop_Test, CameraSettersThatCannotWriteStopTheCapture) {
    int stops = 0;
    // Takes the place of the built-in stop, so that the number of requests can be counted.
    header_emergency_stop::Set_Handler([&] { ++stops; });
    Cls_XML_header header;
    header.Use_Build_Facts(header_test::fixed_facts);
    header.Create_Header();
    const std::string before = header.Get_DOM_string();
    // Both settings of b_Compiled must give the same result: two setters in each of two rounds
    // make the four stops expected below.
    for (const bool trapping : {false, true}) {
        Module_vek_Globals::b_Compiled = trapping;
        // The header was created without the dog-racing switch, so the element this setter writes
        // to does not exist.
        EXPECT_NO_THROW(header.Pelu_goal_finish("cam 1"));
        EXPECT_NO_THROW(header.Pelu_goal_split("cam 2"));
    }
    EXPECT_EQ(stops, 4);
    EXPECT_EQ(header.Get_DOM_string(), before);

    // With the section there, the setters write and stop nothing.
    header.Pelumbra(true);
    // The document is created again after the switch is set, because the first one was laid out
    // without the section.
    header.Create_Header();
    header.Pelu_goal_finish("cam 1");
    EXPECT_EQ(header.Pelu_goal_finish(), "cam 1");
    // Still four, so a let that succeeds makes no stop request.
    EXPECT_EQ(stops, 4);
}

// No handler is set here, so the failing setter goes through the built-in stop and its effects on
// the global capture state can be checked.
TEST_F(Header_Emergency_Stop_Test, BuiltInStopEndsTheRunningCapture) {
    // Stands in for a running capture and only counts how often it is told to stop.
    struct Capture : Module_canoe::Capture_Object {
        int stopped = 0;
        void Stop_Capture() override { ++stopped; }
    };
    // The test keeps its own shared pointer, so the counter can still be read whatever the stop
    // does with obj_Capture.
    auto capture = std::make_shared<Capture>();
    Module_canoe::obj_Capture = capture;
    // Set to true first, so that the false expected at the end can only come from the stop.
    Module_canoe::b_Capturing = true;
    Cls_XML_header header;
    header.Use_Build_Facts(header_test::fixed_facts);
    header.Create_Header();
    // Triggers the stop: without the dog-racing section there is no element to write to.
    header.Pelu_goal_split("cam 2");
    EXPECT_EQ(capture->stopped, 1);
    EXPECT_FALSE(Module_canoe::b_Capturing);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
}

}  // namespace
