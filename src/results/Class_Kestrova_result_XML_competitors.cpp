// The competitor entries of the result document, and the two older entry forms.
#include <pugixml.hpp>

#include <string>

#include "core/Helper_Trap.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "results/Class_Kestrova_result_XML.h"
#include "results/Result_XML_Nodes.h"

using namespace result_xml;

namespace {

// Shared by reading, overriding and deleting. It can match several entries, since
// Create_Competitor_Node does not test for duplicates.
constexpr const char* Competitor_Query = "//result[@id=$heat]/competitor[@nbr=$nbr]";

// The first child element of that name, or null.
pugi::xml_node Child_Or_Null(pugi::xml_node entry, const char* name) {
    // A null entry passes through as a null child, so Read_Competitor_node needs no branch for a
    // missing competitor.
    return entry ? entry.child(name) : pugi::xml_node();
}

// A child of the entry that must exist; Object variable not set (91) when it does not.
pugi::xml_node Required_Child(pugi::xml_node entry, const char* name) {
    // Raising here is what stops Override_Competitor_Node at the missing child and leads to its
    // message.
    const pugi::xml_node child = entry.child(name);
    if (!child) platform::raise_error(platform::vb_err::Object_variable_not_set);
    return child;
}

// A frame number text as the viewer's field label writes it; 0 for any text that is no
// whole number within 32 bits.
int32_t Frame_Number(const std::string& text) {
    // Only conversion errors become 0: "abc" does, and so does 3000000000, which exceeds 32 bits.
    // Other exceptions pass on.
    try {
        return vb::CLng(text);
    } catch (const platform::VbError&) {
        return 0;
    }
}

}  // namespace

// Changes the document in memory only; saving is left to the caller. The elapsed time is written
// even when empty, while the four values after it get an element only when they hold text.
void Class_Kestrova_result_XML::Create_Competitor_Node(
    std::string_view HeatID, std::string_view Competitor, std::string_view Elapsed_Time,
    std::string_view Delta_Time, std::string_view Place, std::string_view Video_file,
    std::string_view Video_frame) {
    // The heat's result element first: without it nothing is added.
    pugi::xml_node result = Select_Node(*doc_, "//result[@id=$heat]", {{"heat", HeatID}});
    // The break is a node of its own in front of the entry, which is why it remains when the entry
    // is deleted.
    Append_Line_Break(result);
    pugi::xml_node competitor = result.append_child("competitor");
    Set_Attribute(competitor, "nbr", Competitor);
    Append_Element(competitor, "elapsed_time", Elapsed_Time);
    if (!Delta_Time.empty()) Append_Element(competitor, "delta_time", Delta_Time);
    if (!Place.empty()) Append_Element(competitor, "place", Place);
    // An entry made without a video file or frame lacks that child. Read_Competitor_node then
    // gives "" or 0, but Override_Competitor_Node fails on it.
    if (!Video_file.empty()) Append_Element(competitor, "video_file", Video_file);
    if (!Video_frame.empty()) Append_Element(competitor, "video_frame", Video_frame);
}

void Class_Kestrova_result_XML::Read_Competitor_node(std::string_view HeatID,
                                                     std::string_view Competitor,
                                                     std::string& Video_file,
                                                     int32_t& Video_frame) const {
    // No match gives an empty set here and not an error, so an unknown heat or competitor is an
    // ordinary result.
    const pugi::xpath_node_set entries =
        Select_All(*doc_, Competitor_Query, {{"heat", HeatID}, {"nbr", Competitor}});
    // Of several matches, first() gives the one that comes first in the document.
    const pugi::xml_node entry = entries.empty() ? pugi::xml_node() : entries.first().node();
    const pugi::xml_node file = Child_Or_Null(entry, "video_file");
    const pugi::xml_node frame = Child_Or_Null(entry, "video_frame");
    // Both outputs are assigned in every case, so no value from an earlier call survives in the
    // caller's variables.
    Video_file = file ? Text_Of(file) : std::string();
    Video_frame = frame ? Frame_Number(Text_Of(frame)) : 0;
}

// An existing delta_time or place keeps its old text, even though the elapsed time it belongs to
// changes.
bool Class_Kestrova_result_XML::Override_Competitor_Node(
    std::string_view HeatID, std::string_view Competitor, std::string_view Elapsed_Time,
    std::string_view /*Delta_Time*/, std::string_view /*Place*/, std::string_view Video_file,
    std::string_view Video_frame) {
    return Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            const pugi::xml_node entry =
                Select_Node(*doc_, Competitor_Query, {{"heat", HeatID}, {"nbr", Competitor}});
            // Each child is looked up just before it is set. If video_file is missing, the new
            // elapsed time is already in the document, unsaved, and goes out with the next
            // successful save.
            Set_Text(Required_Child(entry, "elapsed_time"), Elapsed_Time);
            Set_Text(Required_Child(entry, "video_file"), Video_file);
            Set_Text(Required_Child(entry, "video_frame"), Video_frame);
            // Save passes its failure on, so it ends in the message below and not in the report
            // that Serialize makes.
            Save();
        },
        [](const Helper_Trap::Failure&) { return std::string("Override failed!"); });
}

// Removes one entry per call, so a duplicate of it stays. The entry is gone from memory even when
// the save after it fails.
void Class_Kestrova_result_XML::Delete_Competitor_Node(std::string_view HeatID,
                                                       std::string_view Competitor) {
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            pugi::xml_node entry =
                Select_Node(*doc_, Competitor_Query, {{"heat", HeatID}, {"nbr", Competitor}});
            // In pugixml a node is removed through its parent; the entry handle must not be used
            // afterwards.
            entry.parent().remove_child(entry);
            Save();
        },
        [](const Helper_Trap::Failure&) { return std::string("Delete failed!"); });
}

// Unlike Create_Competitor_Node, this tests for an existing entry, and does so before any change,
// so a refusal leaves the document as it was.
void Class_Kestrova_result_XML::xCreate_lane_Node(std::string_view ID, int16_t Lane, int16_t Place,
                                                  std::string_view Elapsed_Time,
                                                  std::string_view Delta_Time) {
    // The number is matched as text, in the form the attribute is written: lane 4 looks for "4".
    const std::string lane = std::to_string(Lane);
    if (!Select_All(*doc_, "//result[@id=$heat]/item[@nbr=$nbr]", {{"heat", ID}, {"nbr", lane}})
             .empty()) {
        platform::prompts::message_box("Heat/competitor already assigned!");
        return;
    }
    pugi::xml_node result = Select_Node(*doc_, "//result[@id=$heat]", {{"heat", ID}});
    Append_Line_Break(result);
    pugi::xml_node item = result.append_child("item");
    Set_Attribute(item, "nbr", lane);
    Append_Element(item, "elapsed_time", Elapsed_Time);
    // Written even when empty, where Create_Competitor_Node would leave the element out.
    Append_Element(item, "delta_time", Delta_Time);
    Append_Element(item, "place", std::to_string(Place));
    // Single spaces hold the place of the video fields, for which this form takes no values.
    Append_Element(item, "video_file", " ");
    Append_Element(item, "video_frame", " ");
}

// Adds without testing for an existing item, and writes neither delta_time nor place.
// Competitor_Query looks for "competitor" elements, so it does not find these items.
void Class_Kestrova_result_XML::xCreate_Participant_Node(std::string_view ID, int16_t participant,
                                                         std::string_view Elapsed_Time,
                                                         std::string_view /*Delta_Time*/,
                                                         std::string_view VideoFile,
                                                         int32_t VideoFrame) {
    pugi::xml_node result = Select_Node(*doc_, "//result[@id=$heat]", {{"heat", ID}});
    Append_Line_Break(result);
    pugi::xml_node item = result.append_child("item");
    Set_Attribute(item, "nbr", std::to_string(participant));
    Append_Element(item, "elapsed_time", Elapsed_Time);
    Append_Element(item, "video_file", VideoFile);
    Append_Element(item, "video_frame", std::to_string(VideoFrame));
}
