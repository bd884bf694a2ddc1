// The default document of a new recording, checked byte for byte against the layout the
// stations and the sibling applications read, and with xmllint.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "header_test_support.h"
#include "platform/clock.h"
#include "support/xmllint.h"

namespace {

using header_test::error_of;
using header_test::fixed_facts;

const std::string CRLF = "\r\n";

// An empty text gives the short form, so el("specapp1", "") is <specapp1/>, while a single space
// counts as text and gives <graded_at> </graded_at>. Nothing is escaped, so names and texts must
// hold no markup characters, and no line end is added.
std::string el(const std::string& name, const std::string& text) {
    return text.empty() ? "<" + name + "/>" : "<" + name + ">" + text + "</" + name + ">";
}

// Elements each followed by CR LF.
std::string lines(const std::vector<std::pair<std::string, std::string>>& elements) {
    std::string out;
    for (const auto& [name, text] : elements) out += el(name, text) + CRLF;
    return out;
}

// Gives the start tag alone, such as <trace id="3"> for open("trace", 3). The caller adds the line
// break, where the layout has one, and the end tag.
std::string open(const std::string& name, int id) {
    return "<" + name + " id=\"" + std::to_string(id) + "\">";
}

// No CR LF follows the end tag, so the caller decides what comes next. In file_data the second
// stream header starts right behind the first one's end tag.
std::string expected_stream_header(int id) {
    std::string s =
        open("stream_header", id) + CRLF +
        lines({{"b_stream_active", "f"},     {"b_stream_rotated", "f"}, {"stream_type", "xxx"},
               {"offset_fields", "000"},     {"sel_start", "000"},      {"sel_end", "000"},
               {"camera_pos", "xxxxx"},      {"b_model_active", "f"},   {"model_filename", "xxx"},
               {"model_speed", "999"},       {"selrect_top", "000"},    {"selrect_bottom", "000"},
               {"selrect_left", "000"},      {"selrect_right", "000"},  {"model_file", "000"},
               {"b_model_flipped", "f"},     {"model_x_offset", "000"}, {"model_y_offset", "000"},
               {"model_size_factor", "000"}, {"camera_ID", "000"}});
    for (int i = 1; i <= 5; ++i) s += lines({{"stream_spare" + std::to_string(i), "000"}});
    return s + "</stream_header>";
}

// The date, computer name and versions can be spelled out here because the fixture installs fixed
// build facts; otherwise they would change with the machine and the time of the run. The
// os_version text is one version written twice, "6.01" and "6.01", a form the test of the running
// program's facts checks too.
std::string expected_file_data() {
    std::string s = "<file_data>" + CRLF +
                    lines({{"update_program", "program name"},
                           {"creation_date", "13-03-04 09:05:07"},
                           {"update_date", "not updated"},
                           {"last_capture_time", ""},
                           {"num_streams", "1"},
                           {"frame_header_size", "000"},
                           {"num_frames", "000"},
                           {"timing_bias", "000"},
                           {"b_rotated", "f"},
                           {"comp_name", "FINISH-PC"},
                           {"prog_id", "Kestrova, Full version"},
                           {"prog_version", "Compiled"},
                           {"prog_major", "3"},
                           {"prog_minor", "0"},
                           {"prog_revision", "25"},
                           {"os_version", "6.016.01"},
                           {"subject_name", "0000"}});
    for (int i = 1; i <= 5; ++i) s += lines({{"file_comment" + std::to_string(i), "0000"}});
    s += lines({{"specapp1", ""}, {"specapp2", ""}});
    for (int i = 1; i <= 5; ++i) s += lines({{"hdr_spare" + std::to_string(i), "0000"}});
    // Two stream headers are written whatever num_streams says, and they close the section: the
    // xmllint test finds id 2 on the last child of file_data.
    return s + expected_stream_header(1) + expected_stream_header(2) + "</file_data>";
}

// The line breaks are uneven on purpose of the comparison: the two times share one line, a blank
// line follows, and goal_field stands on its own line. Since the whole document is compared byte
// for byte, tidying this up would break the match.
std::string expected_lane_record(int lane) {
    return open("lane_record", lane) + CRLF + el("heat_time_mill", "000") +
           el("click_time_mill", "000") + CRLF + CRLF + el("goal_field", "000") + CRLF +
           "</lane_record>";
}

// The record holds heat_comment twice, empty near the top and "nnn" as its last child. A lookup by
// name that takes the first match therefore gets the empty one. The added CR LF after the first
// group leaves a blank line before the lanes.
std::string expected_heat_record(int heat) {
    std::string s = open("heat_record", heat) + CRLF +
                    lines({{"heat_ID", ""},
                           {"heat_comment", ""},
                           {"start_local_mill", "000"},
                           {"start_pc_mill", "000"},
                           {"heat_correction_mill", "000"}}) +
                    CRLF;
    // Lane ids run from 0 to 15, unlike heats, traces and boxes, which count from 1.
    for (int lane = 0; lane <= 15; ++lane) s += expected_lane_record(lane) + CRLF;
    return s + lines({{"heat_comment", "nnn"}}) + "</heat_record>";
}

// The section has room for 16 lanes, 30 marathon classes and 5 heats from the start. num_heats
// says "5" to match the heat records, while num_lanes is "0" although the lane slots are present.
std::string expected_race_section() {
    std::string s =
        "<kestrova>" + CRLF +
        lines({{"goal_x_1", "000"}, {"goal_y_1", "000"}, {"goal_x_2", "000"}, {"goal_y_2", "000"}});
    for (int lane = 0; lane <= 15; ++lane) {
        s += lines(
            {{"lane_x_" + std::to_string(lane), "000"}, {"lane_y_" + std::to_string(lane), "000"}});
    }
    for (int c = 1; c <= 30; ++c) {
        // Name and start share the line of the start tag, and no break follows the end tag, so the
        // next class begins on the same line as the end of the one before.
        s += open("marathonclass", c) + "<class_name/><class_start/>" + CRLF + "</marathonclass>";
    }
    s += lines({{"event_name", "nnn"},
                {"b_lanes_visible", "t"},
                {"b_lanes_flipped", "f"},
                {"b_lanes_locked", "f"},
                {"b_lanes_reversed", "f"},
                {"num_lanes", "0"},
                {"b_show_goalline", "f"},
                {"num_heats", "5"},
                {"start_lane", "1"}});
    // The number of heats here and the num_heats text above belong together; change both or
    // neither.
    for (int heat = 1; heat <= 5; ++heat) s += expected_heat_record(heat) + CRLF;
    return s + "</kestrova>";
}

// The first child follows <traces> without a line break, unlike in most sections here. The ten
// traces must agree with the num_traces text.
std::string expected_traces() {
    std::string s = "<traces>" + lines({{"num_traces", "10"}});
    for (int t = 1; t <= 10; ++t) {
        s += open("trace", t) + CRLF +
             lines({{"trace_active", "f"},
                    {"trace_length", "000"},
                    {"trace_color", "0"},
                    {"trace_bezier", "f"},
                    {"trace_thickness", "1"},
                    {"trace_name", "noname"}}) +
             "</trace>" + CRLF;
    }
    return s + "</traces>";
}

std::string expected_golf() {
    std::string s =
        "<golf>" + CRLF +
        lines({{"player_name", "xxx"}, {"venue_name", "xxx"}, {"player_comment", "xxx"}});
    // graded_at is built with el and not with lines because no line break follows it: slice_grade
    // starts on the same line. Its text is one space, which has to survive as text and not turn
    // into <graded_at/>.
    s += "<grade_record>" + lines({{"b_grade_active", "f"}}) + el("graded_at", " ") +
         lines({{"slice_grade", "99"},
                {"direction_grade", "99"},
                {"top_grade", "99"},
                {"toe_grade", "99"},
                {"club_used", "xx"},
                {"grade_comment", "xxx"}}) +
         "</grade_record>" + CRLF;
    s += lines({{"impact_field", "000"},
                {"top_field", "000"},
                {"b_has_weightdata", "f"},
                {"trimmed_start_field", "000"},
                {"trimmed_end_field", "000"}}) +
         CRLF + CRLF;
    // From here to the first graph object the text runs on without a break: the two file fields,
    // 150 empty anp_line elements, the end tag and the start of graph_objects.
    s += "<animated_file>" + el("anp_file_name", "000") + el("anp_file_lines", "000");
    for (int i = 1; i <= 150; ++i) s += "<anp_line id=\"" + std::to_string(i) + "\"/>";
    s += "</animated_file><graph_objects>";
    for (int i = 1; i <= 25; ++i) {
        s += open("graph_object", i) + CRLF +
             lines({{"obj_type", "000"},
                    {"layer", "0"},
                    {"filled", "f"},
                    {"color", "00000"},
                    {"linetype", "0"},
                    {"linewidth", "0"}});
        // Six points of x and y plus two spares give 14 elements for each graph object, written in
        // this order after the six drawing properties.
        for (const char* p : {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4", "x5", "y5", "x6",
                              "y6", "spare1", "spare2"})
            s += lines({{p, "000"}});
        s += "</graph_object>";
    }
    return s + "</graph_objects></golf>";
}

// Several defaults are words, not numbers: pelu_start_local_mill, for one, holds its own name as
// text. Code that reads these fields from a new header must be ready for text that is no number.
std::string expected_dog_racing() {
    std::string s = "<pelumbra>" + lines({{"pelu_event", "Pelu event name"},
                                          {"pelu_heat_ID", "Pelu heat ID"},
                                          {"pelu_heat_name", "Pelu heat name"},
                                          {"pelu_heat_length", "000"},
                                          {"pelu_goal_finish", "Pelu goal finish"},
                                          {"pelu_goal_split", "Pelu goal split"},
                                          {"pelu_start_datetime", "pelu start date time"},
                                          {"pelu_start_local_mill", "pelu_start_local_mill"},
                                          {"pelu_start_PC_mill", "pelu_start_PC_mill"},
                                          {"pelu_goal_time_offset", "0000"},
                                          {"pelu_split_time_offset", "0000"},
                                          {"pelu_box_delay", "0000"},
                                          {"pelu_split_firewire_ID", "000"},
                                          {"pelu_goal_firewire_ID", "000"},
                                          {"pelu_ph_serial", "000"}});
    for (int b = 1; b <= 8; ++b) {
        // The text before each box already ends in CR LF, so the three added here make three blank
        // lines in front of each box, the first included.
        s += CRLF + CRLF + CRLF + open("box", b) +
             lines({{"dog_name", "dog name"},
                    {"dog_weight", "dog weight"},
                    {"dog_heat_time", "000000"},
                    {"dog_heat_click_time", "000000"},
                    {"dog_heat_frame", "000000"},
                    {"dog_split_time", "000000"},
                    {"dog_split_click_time", "000000"},
                    {"dog_split_frame", "000000"},
                    {"dog_heat_rank", "00"},
                    {"dog_split_rank", "00"},
                    {"dog_dead_heat", "f"},
                    {"dog_heat_spare1", "00000"},
                    {"dog_heat_spare2", "00000"}}) +
             "</box>" + CRLF;
    }
    return s + "</pelumbra>";
}

// The document test needs this at the very start of the text, and the xmllint test compares it
// with the first bytes of the saved file.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

// Puts the sections in their fixed order: file data, golf, race, dog racing, traces. Golf starts
// right behind </file_data>, and its own CR LF plus the one before the race section leave a blank
// line after </golf>. Without golf, that same CR LF simply ends the file_data line. The race
// section is always included here, so a header without it has to be checked by searching the text.
std::string expected_document(bool golf, bool dog_racing) {
    std::string root = "<Vek_header>" + CRLF + expected_file_data();
    if (golf) root += expected_golf() + CRLF;
    root += CRLF + expected_race_section() + CRLF;
    if (dog_racing) root += expected_dog_racing() + CRLF;
    root += expected_traces() + CRLF + "</Vek_header>";
    return declaration + CRLF + "<!--XML file containing Vek DV header-->" + CRLF + root + CRLF;
}

// Error reports are collected in a list, so a test can look at what a failed build reported and
// how often. The fixed build facts make the result the same on each machine.
class Create_Header_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        header.Use_Build_Facts(fixed_facts);
        // The reporter is shared by the program and this function holds a pointer to the fixture,
        // so TearDown must take it out again before the fixture is destroyed. Otherwise a later
        // report would write to a dead object.
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }
    void TearDown() override {
        Set_Error_Reporter({});
        Temp_Home_Test::TearDown();
    }
    Cls_XML_header header;
    std::vector<Error_Report_Call> reports;
};

TEST_F(Create_Header_Test, DefaultDocumentIsExactlyTheStationLayout) {
    header.Create_Header();
    const std::string text = header.XML_string();
    EXPECT_EQ(text, expected_document(false, false));
    EXPECT_EQ(header.XML_len(), static_cast<int32_t>(text.size()));
    // The expected text comes from the helpers above, so this gives a second, separate measure: a
    // size between 21,100 and 21,700 bytes.
    EXPECT_NEAR(static_cast<double>(text.size()), 21400.0, 300.0);
}

TEST_F(Create_Header_Test, SiblingSectionsOnlyWithTheirSwitches) {
    // One header serves the three builds. The switches keep their values between builds, and each
    // build starts over from the switches as they stand, so a section switched off is gone from
    // the next document.
    header.Golfing(true);
    header.Create_Header();
    EXPECT_EQ(header.Get_DOM_string(), expected_document(true, false));

    header.Golfing(false);
    header.Pelumbra(true);
    header.Create_Header();
    EXPECT_EQ(header.Get_DOM_string(), expected_document(false, true));

    // Pelumbra is still on from the build before, so this document has golf and dog racing but no
    // race section.
    header.Golfing(true);
    header.Kestrova(false);
    header.Create_Header();
    const std::string text = header.Get_DOM_string();
    EXPECT_EQ(text.find("<kestrova>"), std::string::npos);
    // The CR LF in front of the race section stays even when that section is left out, which is
    // why a blank line separates golf from pelumbra.
    EXPECT_NE(text.find("</golf>\r\n\r\n<pelumbra>"), std::string::npos);
}

TEST_F(Create_Header_Test, GolfHeaderIsCountedPast16Bits) {
    header.Golfing(true);
    header.Create_Header();
    const std::string text = header.XML_string();
    // 32,767 is the largest signed 16-bit number. The check makes sure that the golf document
    // really is past it, as the length comparison below would otherwise prove nothing about large
    // counts.
    EXPECT_GT(text.size(), 32767u);
    EXPECT_EQ(header.XML_len(), static_cast<int32_t>(text.size()));
}

TEST_F(Create_Header_Test, XmllintReadsTheDefaultHeaderAsTheLayoutSays) {
    // The tool is optional on the machine running the tests; without it the byte comparison in the
    // first test still covers the layout.
    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    header.Create_Header();
    const auto file = header_test::save(header, home() / "header.xml");
    const auto check = test_support::xmllint_check(file);
    // Stops the test when the file is not well-formed, as the queries below would then fail one
    // after another without telling more.
    ASSERT_EQ(check.exit_code, 0) << check.output;

    struct Case {
        const char* xpath;
        const char* value;
    };
    // The counts follow from the nesting: 5 heats of 16 lanes make 80 lane records, and two
    // comments in each of 5 heats make 10. XPath positions start at 1 while lane ids start at 0,
    // so lane_record[16] has id 15. string() takes the first node found, so heat 3's heat_comment
    // reads as empty although its last child holds "nnn".
    for (const Case c : {
             Case{"count(/Vek_header/*)", "3"},
             Case{"name(/Vek_header/*[1])", "file_data"},
             Case{"name(/Vek_header/*[2])", "kestrova"},
             Case{"name(/Vek_header/*[3])", "traces"},
             Case{"count(//golf | //pelumbra)", "0"},
             Case{"count(/Vek_header/file_data/stream_header)", "2"},
             Case{"string(/Vek_header/file_data/*[last()]/@id)", "2"},
             Case{"count(/Vek_header/kestrova/heat_record)", "5"},
             Case{"count(/Vek_header/kestrova/heat_record/lane_record)", "80"},
             Case{"string(//heat_record[5]/lane_record[16]/@id)", "15"},
             Case{"count(/Vek_header/kestrova/marathonclass)", "30"},
             Case{"string(//marathonclass[30]/@id)", "30"},
             Case{"count(/Vek_header/traces/trace)", "10"},
             Case{"string(//num_traces)", "10"},
             Case{"count(//heat_record/heat_comment)", "10"},
             Case{"string(//heat_record[3]/*[last()])", "nnn"},
             Case{"string(//heat_record[@id='3']/heat_comment)", ""},
             Case{"string(/comment())", "XML file containing Vek DV header"},
             Case{"string(//num_heats)", "5"},
             Case{"string(//num_lanes)", "0"},
             Case{"string(//trace[3]/trace_thickness)", "1"},
             Case{"string(//trace[10]/trace_name)", "noname"},
         }) {
        // xmllint ends its output with a newline, which has to go before the comparison. An empty
        // result then equals "".
        auto r = test_support::xmllint_xpath(file, c.xpath);
        while (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
        EXPECT_EQ(r.output, c.value) << c.xpath;
    }
    // The declaration is not part of the tree XPath sees, so it is checked in the raw bytes: its
    // 43 characters and the CR LF behind them.
    EXPECT_EQ(test_support::read_file(file).substr(0, declaration.size() + 2), declaration + CRLF);
}

TEST_F(Create_Header_Test, FactsOfTheRunningProgram) {
    // Takes out the fixture's fixed facts, so the build asks the program's globals and the clock
    // instead.
    header.Use_Build_Facts({});
    Module_vek_Globals::g_Computer_Name = "BOATHOUSE";
    Module_vek_Globals::g_Program_Name = "Kestrova, Full version";
    // With the clock held, the creation date is known in advance: 4 March 2013, 9:05:07 becomes
    // "13-03-04 09:05:07", with a two-digit year and leading zeros.
    platform::clock::use_fake(1, {2013, 3, 4, 9, 5, 7, 0});
    header.Create_Header();
    const pugi::xml_node file_data = header.Document().document_element().child("file_data");
    EXPECT_STREQ(file_data.child_value("creation_date"), "13-03-04 09:05:07");
    EXPECT_STREQ(file_data.child_value("comp_name"), "BOATHOUSE");
    EXPECT_STREQ(file_data.child_value("prog_id"), "Kestrova, Full version");
    EXPECT_STREQ(file_data.child_value("prog_version"), "IDE");
    // The real version depends on the machine, so the test looks at the form alone: an even length
    // and two equal halves, as in "6.016.01".
    const std::string os = file_data.child_value("os_version");
    ASSERT_EQ(os.size() % 2, 0u);
    EXPECT_EQ(os.substr(0, os.size() / 2), os.substr(os.size() / 2));

    // The flag is read at each build, so the same header changes from "IDE" to "Compiled". The
    // node is fetched again from Document() because file_data above belongs to the document before
    // this build.
    Module_vek_Globals::b_Compiled = true;
    header.Create_Header();
    EXPECT_STREQ(
        header.Document().document_element().child("file_data").child_value("prog_version"),
        "Compiled");
}

TEST_F(Create_Header_Test, BuildingReplacesTheDocumentButNotTheLoadedState) {
    header.XML_string("<Vek_header><kestrova>old</kestrova><x/></Vek_header>");
    ASSERT_TRUE(header.is_Kestrova());
    header.Create_Header();
    // A second build in a row must give the same text as a single one, which shows that nothing is
    // appended to the document already there.
    header.Create_Header();
    EXPECT_EQ(header.XML_string(), expected_document(false, false));
    EXPECT_TRUE(header.Parsed());
    EXPECT_TRUE(header.is_Kestrova());  // answers for the text last loaded

    // The built document does contain a kestrova section, yet a header that has loaded no text
    // answers false. Code that builds a header and then asks for its product must not rely on
    // these tests.
    Cls_XML_header fresh;
    fresh.Use_Build_Facts(fixed_facts);
    fresh.Create_Header();
    EXPECT_FALSE(fresh.is_Kestrova());
    EXPECT_FALSE(fresh.Parsed());
}

TEST_F(Create_Header_Test, FailedBuildIsReportedAndLeavesNoHeaderToStore) {
    header.Create_Header();
    // Create_Header serialises by itself, as the length is above zero with no call to XML_string.
    // A good build first is what makes the zero after the failure meaningful.
    ASSERT_GT(header.XML_len(), 0);
    header.Use_Build_Facts(
        []() -> Header_Build_Facts { platform::raise_error(platform::vb_err::Out_of_memory); });

    Module_vek_Globals::b_Compiled = true;
    // With b_Compiled set, the error does not reach the caller: it goes to the reporter, and the
    // call returns normally. A caller can tell the failure from XML_len being 0 or from error 91
    // when it asks for the text.
    header.Create_Header();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Create_Header of Class Module Cls_XML_header");
    EXPECT_EQ(reports[0].errnum, 7);
    EXPECT_EQ(header.XML_len(), 0);
    EXPECT_EQ(error_of([&] { header.XML_string(); }), 91);

    // In a development run the failure reaches the caller, with the same state behind it.
    header.Use_Build_Facts(fixed_facts);
    // Fills the header again, so that the empty state checked at the end comes from the second
    // failure and is not left over from the first.
    header.Create_Header();
    header.Use_Build_Facts(
        []() -> Header_Build_Facts { platform::raise_error(platform::vb_err::Out_of_memory); });
    Module_vek_Globals::b_Compiled = false;
    EXPECT_EQ(error_of([&] { header.Create_Header(); }), 7);
    // Still one report: a failure that is thrown to the caller is not sent to the reporter as
    // well.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(header.XML_len(), 0);
    EXPECT_EQ(error_of([&] { header.Get_DOM_string(); }), 91);
}

}  // namespace
