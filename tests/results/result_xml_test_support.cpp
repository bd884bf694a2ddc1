/*
 * Builds a small course result document through the exporter's own calls and reads it back by
 * XPath, so that tests can compare names, texts and counts. The fixture also fixes the clock and
 * queues answers for message boxes before the code under test raises them.
 */
#include "result_xml_test_support.h"

#include "platform/clock.h"
#include "support/scripted_prompts.h"

namespace result_xml_test {

void Result_XML_Test::SetUp() {
    Recording_Test::SetUp();
    // With the clock faked, texts made from the current time are the same on every run.
    platform::clock::use_fake(1, {2013, 6, 9, 14, 39, 5, 0});
}

void Result_XML_Test::build_course(Class_Kestrova_result_XML& xml) const {
    xml.Initialize_DOM();
    xml.Set_Comment("XML file containing Kestrova result data for course race.");
    xml.XML_Filename(path("QJ_Result_HeatA1 2013.xml"));
    xml.Backoffice_Host("OFFICE-PC");
    xml.Capture_Host("FINISH-PC");
    xml.EventName("Spring Regatta");
    xml.RaceType("course");
    xml.Video_Initiated("2013-06-09 14:30:00");
    xml.Heat_Started("14:35:12");
    xml.Last_Capture("13-06-09 14:38:40");
    xml.lastFile("True");
    // The heat comes first, then its result node, then the competitors, who refer to the heat by
    // A1. The second competitor's gap is 41,70 - 41,22 = 0,48; the disqualified one has neither
    // gap nor place.
    xml.Create_Heat_node("A1", "K1 200 m", "14:35:12,40");
    xml.Create_Result_Node("A1");
    xml.Create_Competitor_Node("A1", "3", "00:41,22", "", "1", "", "");
    xml.Create_Competitor_Node("A1", "1", "00:41,70", "0,48", "2", "", "");
    xml.Create_Competitor_Node("A1", "5", "DSQ", "", "", "", "");
}

void Result_XML_Test::expect_messages(int count) const {
    for (int i = 0; i < count; ++i) prompts->answer_message(platform::prompts::Answer::OK);
}

std::vector<std::string> child_names(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children())
        names.push_back(child.type() == pugi::node_pcdata ? child.value() : child.name());
    return names;
}

std::string text_at(const Class_Kestrova_result_XML& xml, const std::string& xpath) {
    // Without a match the text is empty, the same as for an empty node; count_at tells the two
    // apart.
    const pugi::xpath_node found = xml.Document().select_node(xpath.c_str());
    if (found.attribute()) return found.attribute().value();
    return found.node().text().get();
}

std::size_t count_at(const Class_Kestrova_result_XML& xml, const std::string& xpath) {
    return xml.Document().select_nodes(xpath.c_str()).size();
}

}  // namespace result_xml_test
