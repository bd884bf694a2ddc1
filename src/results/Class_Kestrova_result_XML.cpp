// Building the result document: the default tree, the race information, comments, heats
// and result elements.
#include "results/Class_Kestrova_result_XML.h"

#include <pugixml.hpp>

#include "core/Non_dependant_times.h"
#include "core/vb_conversions.h"
#include "results/Result_XML_Nodes.h"

using namespace result_xml;

// The document exists from the start but is empty; the fields the setters fill come with
// Initialize_DOM or a loaded file.
Class_Kestrova_result_XML::Class_Kestrova_result_XML()
    : doc_(std::make_unique<pugi::xml_document>()) {}

// Defined here because the header only declares pugi::xml_document, and unique_ptr needs the
// complete type to delete it.
Class_Kestrova_result_XML::~Class_Kestrova_result_XML() = default;

void Class_Kestrova_result_XML::Initialize_DOM() {
    // A new document takes the place of the old one, so nodes still held from the old one are no
    // longer valid.
    doc_ = std::make_unique<pugi::xml_document>();

    pugi::xml_node declaration = doc_->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";

    pugi::xml_node race = doc_->append_child("race");
    pugi::xml_node raceinfo = race.append_child("raceinfo");
    Append_Line_Break(raceinfo);
    // The time of each field is taken anew.
    for (const char* name :
         {"initiated_at", "videofile_initiated_at", "heat_started_at", "last_capture_at"})
        Append_Element(raceinfo, name, Non_dependant::Now_Stamp());
    Append_Line_Break(raceinfo);
    // Starts as "false" until lastFile replaces it. The fields without a value yet hold a single
    // space.
    Append_Element(raceinfo, "lastfile", "false");
    Append_Element(raceinfo, "event", " ");
    Append_Line_Break(raceinfo);
    for (const char* name : {"racetype", "capturehost", "backofficehost"})
        Append_Element(raceinfo, name, " ");
    Append_Line_Break(raceinfo);
    // Both containers have to exist before Create_Heat_node and Create_Result_Node, which look
    // them up and append to them.
    race.append_child("heats");
    race.append_child("results");
}

// The element is looked up by name in the whole tree, not only below raceinfo. The setters that
// follow work the same way.
void Class_Kestrova_result_XML::Capture_Host(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//capturehost"), text);
}

void Class_Kestrova_result_XML::Video_Initiated(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//videofile_initiated_at"), text);
}

void Class_Kestrova_result_XML::Heat_Started(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//heat_started_at"), text);
}

void Class_Kestrova_result_XML::Last_Capture(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//last_capture_at"), text);
}

void Class_Kestrova_result_XML::Backoffice_Host(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//backofficehost"), text);
}

void Class_Kestrova_result_XML::RaceType(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//racetype"), text);
}

void Class_Kestrova_result_XML::lastFile(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//lastfile"), text);
}

void Class_Kestrova_result_XML::EventName(std::string_view text) {
    Set_Text(Select_Node(*doc_, "//event"), text);
}

// Nothing is replaced: a second call adds a second comment.
void Class_Kestrova_result_XML::Set_Comment(std::string_view text) {
    doc_->append_child(pugi::node_comment).set_value(Xml_Text(text).c_str());
}

// Only the identifier decides: a repeated call with another name or start time changes nothing.
void Class_Kestrova_result_XML::Create_Heat_node(std::string_view ID, std::string_view Name,
                                                 std::string_view Start_Time) {
    if (!Select_All(*doc_, "//heat[@id=$id]", {{"id", ID}}).empty()) return;
    pugi::xml_node heats = Select_Node(*doc_, "//heats");
    pugi::xml_node heat = heats.append_child("heat");
    Set_Attribute(heat, "id", ID);
    Set_Attribute(heat, "name", Name);
    Set_Attribute(heat, "start_time", Start_Time);
    // The break goes into heats, behind the new heat, and not into the heat itself.
    Append_Line_Break(heats);
}

// Has to run before Create_Competitor_Node for the same heat. Whether a heat with this identifier
// exists is not tested.
void Class_Kestrova_result_XML::Create_Result_Node(std::string_view ID) {
    if (!Select_All(*doc_, "//result[@id=$id]", {{"id", ID}}).empty()) return;
    pugi::xml_node results = Select_Node(*doc_, "//results");
    Set_Attribute(results.append_child("result"), "id", ID);
}

// Counts entries, not different competitors: number 7 in two heats counts twice. The older "item"
// elements are not included.
int16_t Class_Kestrova_result_XML::Count_Competitor_Nodes() const {
    return vb::To_Int16(static_cast<int64_t>(Select_All(*doc_, "//competitor").size()));
}
