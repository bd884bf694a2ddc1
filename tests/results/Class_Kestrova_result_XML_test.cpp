// The result XML document in memory: the default tree, the race information, heats,
// result elements and competitor entries with their lookups, overrides and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "result_xml_test_support.h"
#include "results/Class_Kestrova_result_XML.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"

namespace {

using namespace result_xml_test;
using Strings = std::vector<std::string>;

// Checks the tree that Class_Kestrova_result_XML builds in memory, by comparing its text and by
// querying the pugixml document behind it. Initialize_DOM or a load has to come first, since the
// setters and additions need the race, heats and results elements to hang their nodes on. A result
// element must exist before its competitors can be added, while a heat entry is not required for
// that. Reads, overrides and counts then work on the same tree, with entries found by heat and
// competitor number together.
class Result_XML_Document_Test : public Result_XML_Test {};

TEST_F(Result_XML_Document_Test, A_new_document_holds_exactly_the_default_tree) {
    Class_Kestrova_result_XML xml;
    EXPECT_EQ(xml.XML(), "");  // empty until built
    xml.Initialize_DOM();

    // All four time fields are filled from the same fixed clock text. Event, race type and the two
    // hosts hold a single space rather than nothing, so each has a text node from the start.
    const std::string t = Fixed_Now;
    EXPECT_EQ(xml.XML(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<race><raceinfo>\r\n<initiated_at>" +
                  t + "</initiated_at><videofile_initiated_at>" + t +
                  "</videofile_initiated_at><heat_started_at>" + t +
                  "</heat_started_at><last_capture_at>" + t +
                  "</last_capture_at>\r\n<lastfile>false</lastfile><event> </event>\r\n"
                  "<racetype> </racetype><capturehost> </capturehost>"
                  "<backofficehost> </backofficehost>\r\n</raceinfo><heats/><results/></race>"
                  "\r\n");
    const pugi::xml_node race = xml.Document().document_element();
    // The comparison of children includes whitespace nodes by their text, so it pins where the
    // line breaks stand: four in raceinfo and none directly under race.
    EXPECT_EQ(child_names(race), (Strings{"raceinfo", "heats", "results"}));
    EXPECT_EQ(child_names(race.child("raceinfo")),
              (Strings{"\r\n", "initiated_at", "videofile_initiated_at", "heat_started_at",
                       "last_capture_at", "\r\n", "lastfile", "event", "\r\n", "racetype",
                       "capturehost", "backofficehost", "\r\n"}));
}

TEST_F(Result_XML_Document_Test, Initialising_again_drops_everything_built_before) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    xml.Initialize_DOM();
    EXPECT_EQ(count_at(xml, "//heat"), 0u);
    EXPECT_EQ(xml.Count_Competitor_Nodes(), 0);
    // The field is back to the single space of the default tree, so the course's event name is
    // gone and not merely hidden behind a second raceinfo.
    EXPECT_EQ(text_at(xml, "//event"), " ");
}

TEST_F(Result_XML_Document_Test, Each_race_information_setter_replaces_its_own_field) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    struct Field {
        const char* element;
        std::string text;
    };
    // A setter that wrote into a neighbouring field would show as two wrong values here. The
    // expected initiated_at is the time of building, unlike the other times, which come from the
    // course.
    for (const Field& f :
         {Field{"capturehost", "FINISH-PC"}, Field{"backofficehost", "OFFICE-PC"},
          Field{"event", "Spring Regatta"}, Field{"racetype", "course"},
          Field{"videofile_initiated_at", "2013-06-09 14:30:00"},
          Field{"heat_started_at", "14:35:12"}, Field{"last_capture_at", "13-06-09 14:38:40"},
          Field{"lastfile", "True"}, Field{"initiated_at", Fixed_Now}}) {
        EXPECT_EQ(text_at(xml, std::string("/race/raceinfo/") + f.element), f.text) << f.element;
    }
    xml.EventName("");  // an empty text empties the field
    // The element must stay when its text goes, because a later EventName call needs it as its
    // target.
    EXPECT_EQ(count_at(xml, "/race/raceinfo/event"), 1u);
    EXPECT_EQ(text_at(xml, "/race/raceinfo/event"), "");
}

TEST_F(Result_XML_Document_Test, Setters_and_additions_fail_on_a_document_of_another_layout) {
    Class_Kestrova_result_XML xml;  // neither built nor loaded
    // Each of the four calls looks for a parent element that an empty document does not have. They
    // must fail with a VbError and leave the document empty rather than create the missing
    // parents.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { xml.EventName("x"); }, [&] { xml.Create_Heat_node("1", "a", "b"); },
             [&] { xml.Create_Result_Node("1"); },
             [&] { xml.Create_Competitor_Node("1", "2", "3", "", "", "", ""); }}) {
        try {
            change();
            // ADD_FAILURE records the problem without ending the test, so the remaining calls are
            // still tried.
            ADD_FAILURE() << "no failure";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::Object_variable_not_set);
        }
    }
    EXPECT_EQ(xml.XML(), "");
}

TEST_F(Result_XML_Document_Test, A_heat_keeps_the_values_of_its_first_addition) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Create_Heat_node("7", "Final A", "10:00:00");
    // An id that is already there makes the call do nothing, so name and start time stay "Final A"
    // and 10:00:00. An empty start time, as for heat 8, still gives the attribute.
    xml.Create_Heat_node("7", "Final B", "11:00:00");
    xml.Create_Heat_node("8", "Final C", "");
    EXPECT_EQ(count_at(xml, "//heat"), 2u);
    EXPECT_EQ(text_at(xml, "//heat[@id='7']/@name"), "Final A");
    EXPECT_EQ(text_at(xml, "//heat[@id='7']/@start_time"), "10:00:00");
    // Attributes in the order id, name, start_time; a line break after each heat.
    EXPECT_NE(xml.XML().find("<heats><heat id=\"7\" name=\"Final A\" start_time=\"10:00:00\"/>"
                             "\r\n<heat id=\"8\" name=\"Final C\" start_time=\"\"/>\r\n</heats>"),
              std::string::npos);
}

TEST_F(Result_XML_Document_Test, A_result_element_is_added_once_per_heat) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Create_Result_Node("7");
    xml.Create_Result_Node("7");
    EXPECT_EQ(count_at(xml, "//result[@id='7']"), 1u);
    // Unlike a heat, a result element brings no line break of its own. The breaks inside it come
    // later, one with each competitor.
    EXPECT_NE(xml.XML().find("<results><result id=\"7\"/></results>"), std::string::npos);
}

TEST_F(Result_XML_Document_Test, A_competitor_holds_its_time_always_and_other_values_when_given) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    xml.Create_Result_Node("M3");
    xml.Create_Competitor_Node("M3", "112", "1:02:03,45", "", "", "/data/heat3.ve2", "1234");
    // An empty time still gives an elapsed_time element, whereas an empty delta time, place, video
    // file or frame gives no element at all. Readers of the file therefore have to expect those
    // four to be absent.
    xml.Create_Competitor_Node("M3", "113", "", "", "", "", "");
    EXPECT_EQ(child_names(xml.Document().select_node("//competitor[@nbr='1']").node()),
              (Strings{"elapsed_time", "delta_time", "place"}));
    EXPECT_EQ(child_names(xml.Document().select_node("//competitor[@nbr='3']").node()),
              (Strings{"elapsed_time", "place"}));
    EXPECT_EQ(child_names(xml.Document().select_node("//competitor[@nbr='5']").node()),
              (Strings{"elapsed_time"}));
    EXPECT_EQ(child_names(xml.Document().select_node("//competitor[@nbr='112']").node()),
              (Strings{"elapsed_time", "video_file", "video_frame"}));
    EXPECT_EQ(child_names(xml.Document().select_node("//competitor[@nbr='113']").node()),
              (Strings{"elapsed_time"}));
    EXPECT_EQ(text_at(xml, "//competitor[@nbr='113']/elapsed_time"), "");
    // Each entry preceded by a line break inside its result element.
    EXPECT_EQ(child_names(xml.Document().select_node("//result[@id='A1']").node()),
              (Strings{"\r\n", "competitor", "\r\n", "competitor", "\r\n", "competitor"}));
    // The count runs over all result elements: three competitors in A1 and two in M3.
    EXPECT_EQ(xml.Count_Competitor_Nodes(), 5);
}

TEST_F(Result_XML_Document_Test, A_competitor_of_a_heat_without_result_element_is_refused) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    const std::string before = xml.XML();
    // Heat B2 has no result element. The unchanged text afterwards shows that the refusal comes
    // before any node or line break is added.
    EXPECT_THROW(xml.Create_Competitor_Node("B2", "1", "00:40,00", "", "1", "", ""),
                 platform::VbError);
    EXPECT_EQ(xml.XML(), before);
}

TEST_F(Result_XML_Document_Test, The_same_competitor_twice_gives_two_entries_and_reads_the_first) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Create_Result_Node("4");
    // Additions do not look for an existing entry, so a repeated number gives a second one, and a
    // read then returns the first in document order. The frame text "0100" is read as decimal 100,
    // its leading zero carrying no meaning.
    xml.Create_Competitor_Node("4", "17", "0:12:00,00", "", "", "/data/first.ve2", "0100");
    xml.Create_Competitor_Node("4", "17", "0:12:30,00", "", "", "/data/second.ve2", "0200");
    EXPECT_EQ(xml.Count_Competitor_Nodes(), 2);
    std::string file = "stale";
    int32_t frame = -1;
    xml.Read_Competitor_node("4", "17", file, frame);
    EXPECT_EQ(file, "/data/first.ve2");
    EXPECT_EQ(frame, 100);
}

TEST_F(Result_XML_Document_Test,
       Reading_a_competitor_that_is_not_there_or_has_no_video_gives_nothing) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    for (const char* heat : {"4", "5"}) xml.Create_Result_Node(heat);
    xml.Create_Competitor_Node("4", "17", "0:12:00,00", "", "", "/data/h4.ve2", "40000");
    xml.Create_Competitor_Node("5", "18", "0:13:00,00", "", "", "", "");
    // The frame text does not start with a number, so it reads as 0 while the file name is still
    // returned. A caller cannot tell this from a stored frame 0.
    xml.Create_Competitor_Node("5", "19", "0:13:10,00", "", "", "/data/h5.ve2", "frame 9");
    struct Case {
        const char* heat;
        const char* competitor;
        std::string file;
        int32_t frame;
    };
    for (const Case& c : {Case{"4", "17", "/data/h4.ve2", 40'000},  // beyond 16 bits
                          Case{"5", "17", "", 0},                   // only in another heat
                          Case{"5", "18", "", 0},                   // no video children
                          Case{"5", "19", "/data/h5.ve2", 0},       // no number
                          Case{"9", "1", "", 0}}) {                 // no such heat
        // Values no case expects, so a read that finds nothing must actively set "" and 0 to pass.
        std::string file = "stale";
        int32_t frame = -1;
        xml.Read_Competitor_node(c.heat, c.competitor, file, frame);
        EXPECT_EQ(file, c.file) << c.heat << "/" << c.competitor;
        EXPECT_EQ(frame, c.frame) << c.heat << "/" << c.competitor;
    }
}

TEST_F(Result_XML_Document_Test, Identifiers_with_apostrophes_and_quotes_are_matched_as_they_are) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    // The override further down saves by itself and would return false without a file name.
    xml.XML_Filename(path("marathon.xml"));
    // This text has both kinds of quotes, and an XPath 1.0 string literal can hold only one of
    // them, so it cannot simply be put between quotes in an expression.
    const std::string heat = "O'Brien's \"heat\"";
    const std::string competitor = "7']|//*|x['";
    xml.Create_Heat_node(heat, "name", "10:00");
    xml.Create_Heat_node(heat, "other", "11:00");
    xml.Create_Result_Node(heat);
    xml.Create_Result_Node(heat);
    xml.Create_Competitor_Node(heat, competitor, "0:10:00,00", "", "", "/data/a.ve2", "0010");
    xml.Create_Competitor_Node(heat, "7", "0:11:00,00", "", "", "/data/b.ve2", "0020");
    EXPECT_EQ(count_at(xml, "//heat"), 1u);
    EXPECT_EQ(count_at(xml, "//result"), 1u);
    std::string file;
    int32_t frame = 0;
    xml.Read_Competitor_node(heat, competitor, file, frame);
    EXPECT_EQ(file, "/data/a.ve2");
    EXPECT_TRUE(xml.Override_Competitor_Node(heat, competitor, "0:10:05,00", "", "", "/data/c.ve2",
                                             "0011"));
    xml.Read_Competitor_node(heat, "7", file, frame);
    EXPECT_EQ(file, "/data/b.ve2");  // the other entry is untouched
    EXPECT_EQ(frame, 20);
}

TEST_F(Result_XML_Document_Test, A_comment_goes_after_the_race_element_in_call_order) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Set_Comment("first");
    xml.Set_Comment("second -- with dashes");
    const std::string text = xml.XML();
    // The search stops at "second" because the double hyphen that follows cannot stand in an XML
    // comment as given. Each comment has a line break before it, and the first one keeps its place
    // ahead of the second.
    EXPECT_NE(text.find("</race>\r\n<!--first-->\r\n<!--second"), std::string::npos);
    EXPECT_EQ(xml.Document().last_child().type(), pugi::node_comment);
    EXPECT_EQ(count_at(xml, "/race/comment()"), 0u);
}

TEST_F(Result_XML_Document_Test, Counting_beyond_16_bits_is_an_overflow) {
    std::string file = "<race><heats/><results><result id=\"1\">";
    // 32,768 entries are one more than a signed 16-bit integer can hold (32,767). The count must
    // then fail with Overflow instead of wrapping to a negative number.
    for (int i = 0; i < 32'768; ++i) file += "<competitor nbr=\"1\"><elapsed_time/></competitor>";
    file += "</result></results></race>";
    test_support::write_file(path("big.xml"), file);
    Class_Kestrova_result_XML xml;
    xml.Load_Existing_XML(path("big.xml"));
    try {
        xml.Count_Competitor_Nodes();
        FAIL() << "no overflow";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Overflow);
    }
}

// ---- The older item forms ----

TEST_F(Result_XML_Document_Test, The_older_lane_item_is_refused_for_a_lane_that_has_one) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.Create_Result_Node("2");
    xml.xCreate_lane_Node("2", 4, 1, "00:40,00", "");
    expect_messages(1);
    // Lane 4 already has an item in heat 2, so this call shows a message and adds nothing. The
    // place stays "1" from the first call, not "2".
    xml.xCreate_lane_Node("2", 4, 2, "00:41,00", "0,10");
    EXPECT_EQ(prompts->messages_shown(), Strings{"Heat/competitor already assigned!"});
    EXPECT_EQ(count_at(xml, "//item"), 1u);
    // The older form writes all five children even when no value was given: the delta time was
    // empty and the frame holds a single space. Competitor entries leave such children out.
    EXPECT_EQ(child_names(xml.Document().select_node("//item[@nbr='4']").node()),
              (Strings{"elapsed_time", "delta_time", "place", "video_file", "video_frame"}));
    EXPECT_EQ(text_at(xml, "//item[@nbr='4']/place"), "1");
    EXPECT_EQ(text_at(xml, "//item[@nbr='4']/video_frame"), " ");

    // The fourth argument is taken but not stored, so no delta_time appears among the children.
    // The frame 40,000 lies beyond the 16-bit range and must be written in full.
    xml.xCreate_Participant_Node("2", 112, "1:00:00,00", "unused", "/data/x.ve2", 40'000);
    EXPECT_EQ(child_names(xml.Document().select_node("//item[@nbr='112']").node()),
              (Strings{"elapsed_time", "video_file", "video_frame"}));
    EXPECT_EQ(text_at(xml, "//item[@nbr='112']/video_frame"), "40000");
    EXPECT_EQ(xml.Count_Competitor_Nodes(), 0);  // items are no competitors
}

}  // namespace
