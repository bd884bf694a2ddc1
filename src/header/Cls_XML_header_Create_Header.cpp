// The default document of a new recording. The layout (element order, default texts,
// "id" attributes and the CR LF text nodes between elements) is what the stations and the
// sibling applications read; it is built here node by node in its final order.
#include <cstdio>
#include <string>

#include "core/Get_OS_Version.h"
#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/clock.h"
#include "version.h"

namespace {

// Serialisation uses raw formatting, which adds no line breaks or indents of its own inside the
// root element. Each break there has to be a text node placed by the builders below.
constexpr const char* crlf_text = "\r\n";

// Breaks add up with the one that line() leaves: after a line(), a count of 2 gives two blank
// lines.
void crlf(pugi::xml_node parent, int count = 1) {
    for (int i = 0; i < count; ++i) parent.append_child(pugi::node_pcdata).set_value(crlf_text);
}

// Appends an element holding `text` (no content for an empty text).
pugi::xml_node element(pugi::xml_node parent, const std::string& name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name.c_str());
    // Skipping the text node leaves the element childless, as for last_capture_time. A single
    // blank is not empty and does get a node, as for graded_at.
    if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
    return node;
}

// An element followed by CR LF.
void line(pugi::xml_node parent, const std::string& name, const std::string& text) {
    // Adds two children to the parent, the element and then the break, so the next sibling starts
    // on a new line.
    element(parent, name, text);
    crlf(parent);
}

// Returns the new element with its id but without content. The caller fills it and decides where
// breaks go, inside the record through the returned node or after it through the parent.
pugi::xml_node record(pugi::xml_node parent, const char* name, int id) {
    pugi::xml_node node = parent.append_child(name);
    node.append_attribute("id").set_value(std::to_string(id).c_str());
    return node;
}

// The break after the opening tag is added here, but none follows the closing tag, so the second
// stream header starts on the line where the first one ends.
void Build_Stream_Header(pugi::xml_node file_data, int stream) {
    pugi::xml_node s = record(file_data, "stream_header", stream);
    crlf(s);
    line(s, "b_stream_active", "f");
    line(s, "b_stream_rotated", "f");
    line(s, "stream_type", "xxx");
    line(s, "offset_fields", "000");
    line(s, "sel_start", "000");
    line(s, "sel_end", "000");
    line(s, "camera_pos", "xxxxx");
    line(s, "b_model_active", "f");
    line(s, "model_filename", "xxx");
    line(s, "model_speed", "999");
    line(s, "selrect_top", "000");
    line(s, "selrect_bottom", "000");
    line(s, "selrect_left", "000");
    line(s, "selrect_right", "000");
    line(s, "model_file", "000");
    line(s, "b_model_flipped", "f");
    line(s, "model_x_offset", "000");
    line(s, "model_y_offset", "000");
    line(s, "model_size_factor", "000");
    line(s, "camera_ID", "000");
    // Number and name are joined without a separator: stream_spare1 to stream_spare5.
    for (int i = 1; i <= 5; ++i) line(s, "stream_spare" + std::to_string(i), "000");
}

void Build_File_Data(pugi::xml_node root, const Header_Build_Facts& facts) {
    pugi::xml_node f = root.append_child("file_data");
    crlf(f);
    line(f, "update_program", "program name");
    line(f, "creation_date", facts.creation_date);
    line(f, "update_date", "not updated");
    line(f, "last_capture_time", "");
    line(f, "num_streams", "1");
    line(f, "frame_header_size", "000");
    line(f, "num_frames", "000");
    line(f, "timing_bias", "000");
    line(f, "b_rotated", "f");
    line(f, "comp_name", facts.computer_name);
    line(f, "prog_id", facts.program_name);
    line(f, "prog_version", facts.compiled ? "Compiled" : "IDE");
    line(f, "prog_major", std::to_string(facts.major));
    line(f, "prog_minor", std::to_string(facts.minor));
    line(f, "prog_revision", std::to_string(facts.revision));
    line(f, "os_version", facts.os_version);
    line(f, "subject_name", "0000");
    for (int i = 1; i <= 5; ++i) line(f, "file_comment" + std::to_string(i), "0000");
    // Since specapp1 is present from the start, a SpecApp let on a new header finds the name and
    // replaces the text without calling Insert_Specapp.
    line(f, "specapp1", "");
    line(f, "specapp2", "");
    for (int i = 1; i <= 5; ++i) line(f, "hdr_spare" + std::to_string(i), "0000");
    // Both stream headers are built whatever num_streams says; its default text is "1".
    for (int stream = 1; stream <= 2; ++stream) Build_Stream_Header(f, stream);
}

// No break follows the opening tag, so b_grade_active stands on the same line as grade_record. The
// break after the closing tag is left to Build_Golf.
void Create_Grade_Record(pugi::xml_node golf) {
    pugi::xml_node g = golf.append_child("grade_record");
    line(g, "b_grade_active", "f");
    // Added with element rather than line, so slice_grade follows directly on the same line.
    element(g, "graded_at", " ");
    line(g, "slice_grade", "99");
    line(g, "direction_grade", "99");
    line(g, "top_grade", "99");
    line(g, "toe_grade", "99");
    line(g, "club_used", "xx");
    line(g, "grade_comment", "xxx");
}

// As with the stream headers, the breaks lie inside the record only, so consecutive objects meet
// on one line.
void Build_Graph_Object(pugi::xml_node graph_objects, int number) {
    pugi::xml_node o = record(graph_objects, "graph_object", number);
    crlf(o);
    line(o, "obj_type", "000");
    line(o, "layer", "0");
    line(o, "filled", "f");
    line(o, "color", "00000");
    line(o, "linetype", "0");
    line(o, "linewidth", "0");
    // Six points are laid out here, while Graph_object and get_Graph_object handle x1 to y4;
    // points 5 and 6 keep their default text through those two.
    for (const char* point :
         {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4", "x5", "y5", "x6", "y6"})
        line(o, point, "000");
    line(o, "spare1", "000");
    line(o, "spare2", "000");
}

void Build_Golf(pugi::xml_node root) {
    pugi::xml_node g = root.append_child("golf");
    crlf(g);
    line(g, "player_name", "xxx");
    line(g, "venue_name", "xxx");
    line(g, "player_comment", "xxx");
    Create_Grade_Record(g);
    crlf(g);
    line(g, "impact_field", "000");
    line(g, "top_field", "000");
    line(g, "b_has_weightdata", "f");
    line(g, "trimmed_start_field", "000");
    line(g, "trimmed_end_field", "000");
    // Together with the break from trimmed_end_field this leaves two blank lines before
    // animated_file.
    crlf(g, 2);
    // Nothing in this element adds a break, so the two file fields and the 150 empty anp_line
    // records, ids 1 to 150, run on in one line.
    pugi::xml_node animated = g.append_child("animated_file");
    element(animated, "anp_file_name", "000");
    element(animated, "anp_file_lines", "000");
    for (int i = 1; i <= 150; ++i) record(animated, "anp_line", i);
    pugi::xml_node objects = g.append_child("graph_objects");
    // A new header holds objects 1 to 25; this count sets how many Graph_object has to work with.
    for (int i = 1; i <= 25; ++i) Build_Graph_Object(objects, i);
}

void Build_Lane_Result(pugi::xml_node heat, int lane) {
    pugi::xml_node l = record(heat, "lane_record", lane);
    crlf(l);
    // The two times share a line. The two breaks after them end that line and leave one blank line
    // before goal_field.
    element(l, "heat_time_mill", "000");
    element(l, "click_time_mill", "000");
    crlf(l, 2);
    line(l, "goal_field", "000");
}

void Build_Heat_Data(pugi::xml_node kestrova, int heat) {
    pugi::xml_node h = record(kestrova, "heat_record", heat);
    crlf(h);
    line(h, "heat_ID", "");
    line(h, "heat_comment", "");
    line(h, "start_local_mill", "000");
    line(h, "start_pc_mill", "000");
    line(h, "heat_correction_mill", "000");
    // The line before has already ended, so this gives a blank line ahead of the lane records.
    crlf(h);
    // Lane ids run from 0 to 15, sixteen per heat, matching lane_x_0 to lane_x_15 in the race
    // section. Heat ids start at 1 instead, so the two numberings must not be mixed.
    for (int lane = 0; lane <= 15; ++lane) {
        Build_Lane_Result(h, lane);
        crlf(h);
    }
    // The second heat_comment stands last; every query reaches the first one.
    line(h, "heat_comment", "nnn");
}

// The order is goal points, lane marks, classes, race settings and then heats. With five heats of
// sixteen lanes, a new race section carries 80 lane records.
void Build_Race_Section(pugi::xml_node root) {
    pugi::xml_node k = root.append_child("kestrova");
    crlf(k);
    for (const char* goal : {"goal_x_1", "goal_y_1", "goal_x_2", "goal_y_2"}) line(k, goal, "000");
    for (int lane = 0; lane <= 15; ++lane) {
        line(k, "lane_x_" + std::to_string(lane), "000");
        line(k, "lane_y_" + std::to_string(lane), "000");
    }
    for (int number = 1; number <= 30; ++number) {
        pugi::xml_node c = record(k, "marathonclass", number);
        // Name and start share a line, and the break goes into the record itself. The closing tag
        // therefore starts a line, and the next record's opening tag follows it directly.
        element(c, "class_name", "");
        element(c, "class_start", "");
        crlf(c);
    }
    line(k, "event_name", "nnn");
    line(k, "b_lanes_visible", "t");
    line(k, "b_lanes_flipped", "f");
    line(k, "b_lanes_locked", "f");
    line(k, "b_lanes_reversed", "f");
    line(k, "num_lanes", "0");
    line(k, "b_show_goalline", "f");
    // This text states the number of heat records built by the loop below; the two have to change
    // together.
    line(k, "num_heats", "5");
    line(k, "start_lane", "1");
    for (int heat = 1; heat <= 5; ++heat) {
        Build_Heat_Data(k, heat);
        crlf(k);
    }
}

// No break follows the opening tag, so pelu_event stands on the line of the pelumbra tag.
void Build_Dog_Racing_Section(pugi::xml_node root) {
    pugi::xml_node p = root.append_child("pelumbra");
    line(p, "pelu_event", "Pelu event name");
    line(p, "pelu_heat_ID", "Pelu heat ID");
    line(p, "pelu_heat_name", "Pelu heat name");
    line(p, "pelu_heat_length", "000");
    line(p, "pelu_goal_finish", "Pelu goal finish");
    line(p, "pelu_goal_split", "Pelu goal split");
    line(p, "pelu_start_datetime", "pelu start date time");
    line(p, "pelu_start_local_mill", "pelu_start_local_mill");
    line(p, "pelu_start_PC_mill", "pelu_start_PC_mill");
    line(p, "pelu_goal_time_offset", "0000");
    line(p, "pelu_split_time_offset", "0000");
    line(p, "pelu_box_delay", "0000");
    line(p, "pelu_split_firewire_ID", "000");
    line(p, "pelu_goal_firewire_ID", "000");
    line(p, "pelu_ph_serial", "000");
    for (int number = 1; number <= 8; ++number) {
        // The previous line has already ended, so box 1 is set off by three blank lines. Later
        // boxes get the same gap, because a break follows each closing tag.
        crlf(p, 3);
        pugi::xml_node b = record(p, "box", number);
        // The box is already a child of the section, so this break lands after its closing tag,
        // although the box's own fields are added only afterwards.
        crlf(p);
        line(b, "dog_name", "dog name");
        line(b, "dog_weight", "dog weight");
        line(b, "dog_heat_time", "000000");
        line(b, "dog_heat_click_time", "000000");
        line(b, "dog_heat_frame", "000000");
        line(b, "dog_split_time", "000000");
        line(b, "dog_split_click_time", "000000");
        line(b, "dog_split_frame", "000000");
        line(b, "dog_heat_rank", "00");
        line(b, "dog_split_rank", "00");
        line(b, "dog_dead_heat", "f");
        line(b, "dog_heat_spare1", "00000");
        line(b, "dog_heat_spare2", "00000");
    }
}

void Create_Trace(pugi::xml_node traces, int number) {
    pugi::xml_node t = record(traces, "trace", number);
    crlf(t);
    line(t, "trace_active", "f");
    line(t, "trace_length", "000");
    line(t, "trace_color", "0");
    line(t, "trace_bezier", "f");
    line(t, "trace_thickness", "1");
    line(t, "trace_name", "noname");
}

void Create_Traces_Record(pugi::xml_node root) {
    pugi::xml_node t = root.append_child("traces");
    // States the number of trace records the loop below creates, ids 1 to 10; keep both the same.
    line(t, "num_traces", "10");
    for (int number = 1; number <= 10; ++number) {
        Create_Trace(t, number);
        crlf(t);
    }
}

std::string two_digits(int value) {
    char text[8];
    // The remainder shortens a year to its last two digits and the padding keeps the width: 2005
    // gives "05", and a month 7 gives "07".
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

}  // namespace

Header_Build_Facts Current_Build_Facts() {
    Header_Build_Facts facts;
    facts.computer_name = Module_vek_Globals::g_Computer_Name;
    facts.program_name = Module_vek_Globals::g_Program_Name;
    facts.compiled = Module_vek_Globals::b_Compiled;
    facts.major = kestrova_version::major;
    facts.minor = kestrova_version::minor;
    facts.revision = kestrova_version::revision;
    // The two texts are joined as they come, with no separator added.
    facts.os_version = Get_OS_Version() + Get_OS_Version2();
    // The clock is read once, so the date and time parts belong to the same moment even when a
    // second or a day ends meanwhile.
    const auto now = platform::clock::now();
    facts.creation_date = two_digits(now.year) + "-" + two_digits(now.month) + "-" +
                          two_digits(now.day) + " " + two_digits(now.hour) + ":" +
                          two_digits(now.minute) + ":" + two_digits(now.second);
    return facts;
}

// Fills the caller's document and changes no member; of the object's state it reads only the three
// section switches. That lets Create_Header drop a failed build without touching the stored
// document.
void Cls_XML_header::Build_Document(pugi::xml_document& doc,
                                    const Header_Build_Facts& facts) const {
    // An XML declaration has to be the first thing in a document, so it is appended before the
    // comment and the root. Its encoding names the ISO-8859-1 form that serialise produces.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("iso-8859-1");
    doc.append_child(pugi::node_comment).set_value("XML file containing Vek DV header");

    pugi::xml_node root = doc.append_child("Vek_header");
    crlf(root);
    Build_File_Data(root, facts);
    // By default only the race section is switched on. A golf section starts on the line where
    // file_data ends, as no break is added between them.
    if (b_Golfing) {
        Build_Golf(root);
        crlf(root);
    }
    // Added with or without a golf section: without one it ends the file_data line, with one it
    // makes a blank line after golf.
    crlf(root);
    if (b_Kestrova) {
        Build_Race_Section(root);
        crlf(root);
    }
    if (b_Pelumbra) {
        Build_Dog_Racing_Section(root);
        crlf(root);
    }
    // The traces depend on no switch, so a header with all three sections off still has them.
    Create_Traces_Record(root);
    crlf(root);
}
