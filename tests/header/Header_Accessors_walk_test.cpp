// Every typed member of the header document, walked on a new header: the value read is the
// layout's default, a value set reads back, and the serialised text changes at that one
// element only. The sibling sections' members are walked on a header built with their
// switches on.
#include <gtest/gtest.h>

#include "support/shown_text.h"

#include <map>
#include <set>
#include <span>
#include <vector>

#include "header/Cls_XML_header.h"
#include "header/Header_Field_Access.h"
#include "header_test_support.h"

namespace {

using header_test::fixed_facts;

// How a test reaches one member through its real signature, values as texts.
struct Invoker {
    // The span holds the member's index arguments in call order, and is empty for a member that
    // takes none. The function itself stays empty when the member cannot be read.
    std::function<std::string(const Cls_XML_header&, std::span<const int16_t>)> get;
    // The last argument is the new value as text, converted to the member's own type inside. Empty
    // when the member cannot be written.
    std::function<void(Cls_XML_header&, std::span<const int16_t>, const std::string&)> let;
};

using test_support::shown;

// The way back from shown: turns a table text into the type that a let takes. The type is chosen
// at compile time, so each use contains one branch only.
template <class T>
T parsed(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>) {
        // Only the exact spelling "True" gives true; "true", "t" or an empty text all give false.
        return text == "True";
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        // The view points into the caller's string and copies nothing, so that string must outlive
        // the let call. The table text passed through WALK_LET does.
        return text;
    } else {
        // stoll throws on a text that does not start with a number, and the cast does no range
        // check, so each number in the table has to fit the member's type.
        return static_cast<T>(std::stoll(text));
    }
}

// clang-format off
#define WALK_ARGS_Fixed
// One macro for each shape in the field table, giving the index arguments of a get. Fixed expands
// to nothing, Heat_Lane takes two numbers, and the others take one. A new shape needs an entry
// both here and in the WALK_LEAD group.
#define WALK_ARGS_Stream n[0]
#define WALK_ARGS_Heat n[0]
#define WALK_ARGS_Heat_Lane n[0], n[1]
#define WALK_ARGS_Lane n[0]
#define WALK_ARGS_Number n[0]
#define WALK_ARGS_Class n[0]
#define WALK_ARGS_Box n[0]
#define WALK_ARGS_Channel n[0]
#define WALK_ARGS_Line n[0]
#define WALK_ARGS_Object n[0]
#define WALK_LEAD_Fixed
// The same indices for a let, each with a trailing comma so that the value can follow. For
// Heat_Lane the call becomes h.Name(n[0], n[1], value), and for Fixed it is h.Name(value) with no
// stray comma.
#define WALK_LEAD_Stream n[0],
#define WALK_LEAD_Heat n[0],
#define WALK_LEAD_Heat_Lane n[0], n[1],
#define WALK_LEAD_Lane n[0],
#define WALK_LEAD_Number n[0],
#define WALK_LEAD_Class n[0],
#define WALK_LEAD_Box n[0],
#define WALK_LEAD_Channel n[0],
#define WALK_LEAD_Line n[0],
#define WALK_LEAD_Object n[0],
// Taking the header as const proves that the get can be called on a constant header. The span is
// marked as possibly unused because the Fixed shape never touches it.
#define WALK_GET(Name, Kind, Shape)                                                        \
    [](const Cls_XML_header& h, [[maybe_unused]] std::span<const int16_t> n) {             \
        return shown(h.Name(WALK_ARGS_##Shape));                                           \
    }
// The Kind column determines the type of the value through KESTROVA_HDR_LET_TYPE, so the text is
// converted to the type named by the field table and not to one repeated here.
#define WALK_LET(Name, Kind, Shape)                                                        \
    [](Cls_XML_header& h, [[maybe_unused]] std::span<const int16_t> n, const std::string& v) { \
        h.Name(WALK_LEAD_##Shape parsed<KESTROVA_HDR_LET_TYPE(Kind)>(v));                  \
    }
// The member's name as text becomes the map key. The comma at the end separates this entry from
// the next one when the whole table is expanded.
#define WALK_Get_Let(Name, Kind, Shape) {#Name, Invoker{WALK_GET(Name, Kind, Shape), WALK_LET(Name, Kind, Shape)}},
// The nullptr leaves the let function empty, which walk later tests as false.
#define WALK_Get(Name, Kind, Shape) {#Name, Invoker{WALK_GET(Name, Kind, Shape), nullptr}},
#define WALK_Let(Name, Kind, Shape) {#Name, Invoker{nullptr, WALK_LET(Name, Kind, Shape)}},
// Expands to nothing, so such a field gets no map entry and the completeness test does not ask for
// it.
#define WALK_None(Name, Kind, Shape)
// The Members column is pasted onto WALK_ to choose one of the four macros above. Any further
// columns of the field table are swallowed by the dots.
#define WALK_INVOKER(Name, Kind, Shape, Members, ...) WALK_##Members(Name, Kind, Shape)
// clang-format on

const std::map<std::string, Invoker>& invokers() {
    // Expands the field table into the initialiser list, so a field added there with a get or a
    // let appears here without further work, and then needs a row in walks() as well.
    static const std::map<std::string, Invoker> all = {KESTROVA_HEADER_FIELDS(WALK_INVOKER)};
    return all;
}

// Which switch the header must be built with for the element to exist. Always means that neither
// is needed.
enum class Section { Always, Golf, Dog_Racing };
// Stated by hand in each row and compared with the field table, so a member that gains or loses
// its get or let is noticed.
enum class Has { Get_Let, Get, Let };

// One member as the layout describes it.
struct Walk {
    const char* member;
    Has has;
    // In the order of the member's parameters: {1, 3} for Heat_result is heat 1, lane 3. Too few
    // numbers would make the macros read past the end of the span.
    std::vector<int16_t> numbers;
    // The two sources can differ: Timing_Bias is compared through its get, while a let-only member
    // such as Pelu_ph_serial is compared with the raw text of its element.
    const char* default_value;     // as the get gives it (or the element holds, for a let only)
    const char* new_value;         // nullptr for a get only
    // An XPath expression. The first match counts, so it has to be narrow enough to pick the right
    // element, with the id for repeated records.
    const char* element;           // the element it reaches
    // Needed where the document spells a value differently from the get: Stream_Active is set to
    // True and reads back as True, but its element holds t.
    const char* stored = nullptr;  // the element's text after the let, when not new_value
    Section section = Section::Always;
};

const std::vector<Walk>& walks() {
    using S = Section;
    using H = Has;
    // clang-format off
    static const std::vector<Walk> all = {
        // file data
        {"Update_Time", H::Get_Let, {}, "not updated", "14-05-06 07:08:09", "//update_date"},
        {"Update_Program", H::Let, {}, "program name", "Kestrova, Full version", "//update_program"},
        {"Streams_no", H::Get_Let, {}, "1", "2", "//num_streams"},
        {"Comp_name", H::Get, {}, "FINISH-PC", nullptr, "//comp_name"},
        {"prog_id", H::Get, {}, "Kestrova, Full version", nullptr, "//prog_id"},
        {"Timing_Bias", H::Get_Let, {}, "000", "12", "//timing_bias"},
        {"Prog_Major", H::Get, {}, "3", nullptr, "//prog_major"},
        {"Prog_Minor", H::Get, {}, "0", nullptr, "//prog_minor"},
        {"Prog_Revision", H::Get, {}, "25", nullptr, "//prog_revision"},
        {"OS_version", H::Get, {}, "6.016.01", nullptr, "//os_version"},
        {"Creation_Date", H::Get_Let, {}, "13-03-04 09:05:07", "13-03-05 10:00:00", "//creation_date"},
        {"Last_Capture_time", H::Get_Let, {}, "", "13-03-04 10:11:12", "//last_capture_time"},
        {"Frames_no", H::Get_Let, {}, "0", "40000", "//num_frames"},
        {"comment", H::Get_Let, {1}, "0000", "first", "//file_comment1"},
        {"comment", H::Get_Let, {5}, "0000", "Ärger", "//file_comment5"},
        {"Subject_name", H::Get_Let, {}, "0000", "Crew 4", "//subject_name"},
        {"SpecApp", H::Get, {}, "None", nullptr, "//specapp1"},
        // stream headers
        {"Camera_pos", H::Get_Let, {1}, "xxxxx", "12ab", "//stream_header[@id='1']/camera_pos"},
        {"Stream_Active", H::Get_Let, {1}, "False", "True", "//stream_header[@id='1']/b_stream_active", "t"},
        {"Stream_Active", H::Get_Let, {2}, "False", "True", "//stream_header[@id='2']/b_stream_active", "t"},
        {"Stream_rotated", H::Get_Let, {1}, "False", "True", "//stream_header[@id='1']/b_stream_rotated", "t"},
        {"Stream_rotated", H::Get_Let, {2}, "False", "True", "//stream_header[@id='2']/b_stream_rotated", "t"},
        {"Stream_CameraPos", H::Get_Let, {2}, "0", "7", "//stream_header[@id='2']/camera_pos"},
        {"Selection_start", H::Get_Let, {1}, "0", "100000", "//stream_header[@id='1']/sel_start"},
        {"Selection_end", H::Get_Let, {2}, "0", "-5", "//stream_header[@id='2']/sel_end"},
        {"model_size_factor", H::Get_Let, {1}, "0", "3", "//stream_header[@id='1']/model_size_factor"},
        {"Model_FileName", H::Get_Let, {2}, "xxx", "boat.mdl", "//stream_header[@id='2']/model_filename"},
        {"model_X_offset", H::Get_Let, {1}, "0", "-12", "//stream_header[@id='1']/model_x_offset"},
        {"model_Y_offset", H::Get_Let, {2}, "0", "34", "//stream_header[@id='2']/model_y_offset"},
        {"Offset_fields", H::Get_Let, {1}, "0", "50000", "//stream_header[@id='1']/offset_fields"},
        {"Camera_ID", H::Get_Let, {1}, "000", "CAM-A", "//stream_header[@id='1']/camera_ID"},
        {"Camera_ID", H::Get_Let, {2}, "000", "CAM-B", "//stream_header[@id='2']/camera_ID"},
        // race section
        {"Start_lane", H::Get_Let, {}, "1", "0", "//start_lane"},
        {"Lanes_Visible", H::Get_Let, {}, "False", "True", "//b_lanes_visible"},
        {"Lanes_flipped", H::Get_Let, {}, "False", "True", "//b_lanes_flipped"},
        {"Lanes_locked", H::Get_Let, {}, "False", "True", "//b_lanes_locked"},
        {"Lanes_reversed", H::Get_Let, {}, "False", "True", "//b_lanes_reversed"},
        {"Num_Lanes", H::Get_Let, {}, "0", "9", "//num_lanes"},
        {"heats_num", H::Get_Let, {}, "5", "3", "//num_heats"},
        {"Show_goalline", H::Get_Let, {}, "False", "True", "//b_show_goalline"},
        {"Event_name", H::Get_Let, {}, "nnn", "Régatta Ås € Ž", "//kestrova/event_name"},
        {"Lane_pos_X", H::Get, {0}, "0", nullptr, "//lane_x_0"},
        {"Lane_pos_X", H::Get, {15}, "0", nullptr, "//lane_x_15"},
        {"Lane_pos_Y", H::Get, {7}, "0", nullptr, "//lane_y_7"},
        {"Kestrova_Marathon_Class_Name", H::Get_Let, {1}, "", "Juniors", "//marathonclass[@id='1']/class_name"},
        {"Kestrova_Marathon_Class_Name", H::Get_Let, {30}, "", "Masters", "//marathonclass[@id='30']/class_name"},
        {"Kestrova_Marathon_Class_Start", H::Get_Let, {12}, "", "10:00", "//marathonclass[@id='12']/class_start"},
        {"Start_local_mill", H::Get_Let, {1}, "0", "38793000", "//heat_record[@id='1']/start_local_mill"},
        {"Start_local_mill", H::Get_Let, {5}, "0", "0", "//heat_record[@id='5']/start_local_mill"},
        {"Start_PC_mill", H::Get_Let, {2}, "0", "-2000000000", "//heat_record[@id='2']/start_pc_mill"},
        {"Heat_Correction_mill", H::Get_Let, {3}, "0", "-150", "//heat_record[@id='3']/heat_correction_mill"},
        {"Heat_ID", H::Get_Let, {1}, "", "h99", "//heat_record[@id='1']/heat_ID"},
        {"Heat_ID", H::Get_Let, {5}, "", "final A", "//heat_record[@id='5']/heat_ID"},
        {"Heat_comment", H::Get_Let, {2}, "", "windy", "//heat_record[@id='2']/heat_comment[1]"},
        {"Heat_result", H::Get_Let, {1, 3}, "0", "999999999", "//heat_record[@id='1']/lane_record[@id='3']/heat_time_mill"},
        {"Heat_result", H::Get_Let, {5, 15}, "0", "61234", "//heat_record[@id='5']/lane_record[@id='15']/heat_time_mill"},
        {"Heat_Click_time", H::Get_Let, {1, 0}, "0", "123456", "//heat_record[@id='1']/lane_record[@id='0']/click_time_mill"},
        {"Heat_Goal_Field", H::Get_Let, {2, 7}, "0", "70000", "//heat_record[@id='2']/lane_record[@id='7']/goal_field"},
        // trace channels
        {"Trace_Name", H::Get_Let, {1}, "noname", "club head", "//trace[@id='1']/trace_name"},
        {"Trace_Name", H::Get_Let, {10}, "noname", "hands", "//trace[@id='10']/trace_name"},
        {"Trace_Color", H::Get_Let, {3}, "0", "255", "//trace[@id='3']/trace_color"},
        {"Trace_Bezier", H::Get_Let, {3}, "False", "True", "//trace[@id='3']/trace_bezier"},
        {"Trace_Thickness", H::Get_Let, {3}, "1", "4", "//trace[@id='3']/trace_thickness"},
        // dog-racing section
        {"Pelu_goal_finish", H::Get_Let, {}, "Pelu goal finish", "cam 2", "//pelu_goal_finish", nullptr, S::Dog_Racing},
        {"Pelu_goal_split", H::Get_Let, {}, "Pelu goal split", "cam 3", "//pelu_goal_split", nullptr, S::Dog_Racing},
        {"Pelu_split_firewire_ID", H::Let, {}, "000", "0x1234", "//pelu_split_firewire_ID", nullptr, S::Dog_Racing},
        {"Pelu_goal_firewire_ID", H::Let, {}, "000", "0x5678", "//pelu_goal_firewire_ID", nullptr, S::Dog_Racing},
        {"Pelu_ph_serial", H::Let, {}, "000", "12345", "//pelu_ph_serial", nullptr, S::Dog_Racing},
        {"Pelu_start_DateTime", H::Get_Let, {}, "pelu start date time", "2013-05-06 19:30", "//pelu_start_datetime", nullptr, S::Dog_Racing},
        {"Pelu_heat_start_local_mill", H::Let, {}, "pelu_start_local_mill", "1234", "//pelu_start_local_mill", nullptr, S::Dog_Racing},
        {"Pelu_heat_start_PC_mill", H::Get_Let, {}, "pelu_start_PC_mill", "5678", "//pelu_start_PC_mill", nullptr, S::Dog_Racing},
        {"Goal_Compensation", H::Get_Let, {}, "0000", "-40", "//pelu_goal_time_offset", nullptr, S::Dog_Racing},
        {"Split_Compensation", H::Get_Let, {}, "0000", "15", "//pelu_split_time_offset", nullptr, S::Dog_Racing},
        {"Pelu_Box_delay", H::Get_Let, {}, "0000", "250", "//pelu_box_delay", nullptr, S::Dog_Racing},
        {"Pelu_event", H::Get_Let, {}, "Pelu event name", "Derby", "//pelu_event", nullptr, S::Dog_Racing},
        {"Pelu_Heat_ID", H::Get_Let, {}, "Pelu heat ID", "R4", "//pelu_heat_ID", nullptr, S::Dog_Racing},
        {"Pelu_Heat_Name", H::Get_Let, {}, "Pelu heat name", "Sprint", "//pelu_heat_name", nullptr, S::Dog_Racing},
        {"Pelu_Heat_Length", H::Get_Let, {}, "000", "480", "//pelu_heat_length", nullptr, S::Dog_Racing},
        {"Pelu_dead_heat", H::Get_Let, {1}, "False", "True", "//box[@id='1']/dog_dead_heat", nullptr, S::Dog_Racing},
        {"Pelu_dead_heat", H::Get_Let, {8}, "False", "True", "//box[@id='8']/dog_dead_heat", nullptr, S::Dog_Racing},
        {"Pelu_Heat_Click_Time", H::Get_Let, {3}, "0", "654321", "//box[@id='3']/dog_heat_click_time", nullptr, S::Dog_Racing},
        {"Pelu_heat_frame", H::Get_Let, {4}, "0", "1200", "//box[@id='4']/dog_heat_frame", nullptr, S::Dog_Racing},
        {"Pelu_split_frame", H::Get_Let, {4}, "0", "600", "//box[@id='4']/dog_split_frame", nullptr, S::Dog_Racing},
        {"Pelu_Dog_name", H::Get_Let, {8}, "dog name", "Rex", "//box[@id='8']/dog_name", nullptr, S::Dog_Racing},
        // golf section
        {"Player_name", H::Get_Let, {}, "xxx", "Jo", "//player_name", nullptr, S::Golf},
        {"Player_Comment", H::Get_Let, {}, "xxx", "fade", "//player_comment", nullptr, S::Golf},
        {"Impact_field", H::Get_Let, {}, "0", "123", "//golf/impact_field", nullptr, S::Golf},
        {"Top_field", H::Get_Let, {}, "0", "98", "//golf/top_field", nullptr, S::Golf},
        {"Has_weight_data", H::Get_Let, {}, "False", "True", "//b_has_weightdata", nullptr, S::Golf},
        {"trimmed_Start_Field", H::Get_Let, {}, "0", "40", "//golf/trimmed_start_field", nullptr, S::Golf},
        {"trimmed_End_Field", H::Get_Let, {}, "0", "400", "//golf/trimmed_end_field", nullptr, S::Golf},
        {"Graded_at", H::Get_Let, {}, " ", "2013-05-06", "//graded_at", nullptr, S::Golf},
        {"Graded_active", H::Get_Let, {}, "False", "True", "//b_grade_active", nullptr, S::Golf},
        {"Grade_slice", H::Get_Let, {}, "99", "3", "//slice_grade", nullptr, S::Golf},
        {"Grade_direction", H::Get_Let, {}, "99", "4", "//direction_grade", nullptr, S::Golf},
        {"Grade_top", H::Get_Let, {}, "99", "5", "//top_grade", nullptr, S::Golf},
        {"Grade_toe", H::Get_Let, {}, "99", "6", "//toe_grade", nullptr, S::Golf},
        {"Grade_club", H::Get_Let, {}, "xx", "7i", "//club_used", nullptr, S::Golf},
        {"Grade_comment", H::Get_Let, {}, "xxx", "ok", "//grade_comment", nullptr, S::Golf},
        {"Venue", H::Get_Let, {}, "xxx", "St Andrews", "//venue_name", nullptr, S::Golf},
        {"anp_filename", H::Get_Let, {}, "000", "swing.anp", "//anp_file_name", nullptr, S::Golf},
        {"anp_numlines", H::Get_Let, {}, "0", "150", "//anp_file_lines", nullptr, S::Golf},
        {"anp_line", H::Get_Let, {1}, "", "1,2,3", "//anp_line[@id='1']", nullptr, S::Golf},
        {"anp_line", H::Get_Let, {150}, "", "9,8,7", "//anp_line[@id='150']", nullptr, S::Golf},
    };
    // clang-format on
    return all;
}

std::string element_text(const Cls_XML_header& header, const char* xpath) {
    const pugi::xpath_node found = header.Document().select_node(xpath);
    // An XPath without a match gives a text that names the path. The comparison then fails with a
    // readable message, and no empty node is read.
    return found ? header_fields::Text_Content(found.node())
                 : "<missing " + std::string(xpath) + ">";
}

class Header_Accessors_Walk_Test : public test_support::Temp_Home_Test {
  protected:
    // A new header, loaded from its own text as a recording's header is.
    void build(bool golf, bool dog_racing) {
        // Has to come before Create_Header, because defaults in the table such as the creation
        // date 13-03-04 09:05:07 come from these fixed facts and not from the clock or the
        // machine.
        header.Use_Build_Facts(fixed_facts);
        // The two switches are also set before Create_Header, since they decide which sections it
        // lays out.
        header.Golfing(golf);
        header.Pelumbra(dog_racing);
        header.Create_Header();
        header.XML_string(header.XML_string());
        // Without a parsed document each row would fail for the same reason, so this is checked
        // once here.
        ASSERT_TRUE(header.Parsed());
    }

    // Takes one row through its stages: find the member, compare its get and let with the row,
    // check the default, set the new value, then check the read-back, the stored text and the
    // place of the change. A failed ASSERT leaves only this row, and the caller's loop goes on to
    // the next.
    void walk(const Walk& w) {
        // Several rows share a member name, so the numbers are added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(w.member) + " " + ::testing::PrintToString(w.numbers));
        const auto found = invokers().find(w.member);
        // Catches a row whose name is misspelt or no longer in the field table, before the
        // iterator is used.
        ASSERT_NE(found, invokers().end()) << "no such member";
        const Invoker& member = found->second;
        // An empty function converts to false, so this compares what the field table offers with
        // what the row claims, and the calls below never meet an empty function.
        ASSERT_EQ(bool(member.get), w.has != Has::Let) << "get";
        ASSERT_EQ(bool(member.let), w.has != Has::Get) << "let";
        const std::span<const int16_t> numbers(w.numbers);

        if (member.get) {
            // Must run before the let, while the element still holds its default.
            EXPECT_EQ(member.get(header, numbers), w.default_value);
        } else {
            // A let-only member has no get to ask, so the element is read directly.
            EXPECT_EQ(element_text(header, w.element), w.default_value);
        }
        // Rows for a get only end here. Their new_value is a null pointer and must not reach the
        // code below.
        if (!member.let) return;

        // Taken after the default has been read, so the comparison covers the let and the
        // read-back that follows it.
        const std::string before = header.Get_DOM_string();
        member.let(header, numbers, w.new_value);
        if (member.get) {
            EXPECT_EQ(member.get(header, numbers), w.new_value);
        }
        // Looks at the document itself, because a get and a let that both used the same wrong
        // element would still agree with each other.
        EXPECT_EQ(element_text(header, w.element), w.stored ? w.stored : w.new_value);
        const std::string after = header.Get_DOM_string();
        // Turns the row's XPath into the form in which changed_elements names its results, so the
        // two can be compared.
        const std::string path =
            header_test::node_path(header.Document().select_node(w.element).node());
        if (before != after) {
            // Exactly one entry is allowed, so a let that also touches a neighbouring element
            // fails even when its own value is right.
            EXPECT_EQ(header_test::changed_elements(before, after), std::vector<std::string>{path});
        } else {
            // An unchanged document is right only if the row sets the value that was already
            // there. Start_local_mill for heat 5 does so, with 0 as both default and new value; in
            // any other row this reports a let without effect.
            EXPECT_STREQ(w.default_value, w.new_value) << "the let changed nothing";
        }
    }

    // Shared by all rows of one test, so changes add up while the table is walked. Each test gets
    // a new fixture object and with it a new header.
    Cls_XML_header header;
};

TEST_F(Header_Accessors_Walk_Test, EveryMemberOnADefaultHeader) {
    build(false, false);
    for (const Walk& w : walks()) {
        // The rows of the sibling sections are left out, because their elements do not exist when
        // both switches are off.
        if (w.section == Section::Always) walk(w);
    }
}

TEST_F(Header_Accessors_Walk_Test, EveryMemberWithTheSiblingSectionsSwitchedOn) {
    build(true, true);
    // The rows marked Always run again here, which shows that their members still reach the right
    // elements when the document also holds the golf and dog-racing sections.
    for (const Walk& w : walks()) walk(w);
}

// Guards the table against gaps: a field that is added without a row fails here. The opposite
// case, a row without a field, is caught in walk.
TEST_F(Header_Accessors_Walk_Test, TheWalkReachesEveryMemberOfTheTable) {
    // A set, because members with several rows, such as comment 1 and comment 5, count once.
    std::set<std::string> walked;
    for (const Walk& w : walks()) walked.insert(w.member);
    for (const auto& [name, member] : invokers()) {
        // EXPECT and not ASSERT, so one run lists all the names that have no row.
        EXPECT_TRUE(walked.count(name)) << name << " is not walked";
    }
}

}  // namespace
