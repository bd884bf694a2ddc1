// The golf-swing members of the recording object: the impact and the top of the swing,
// the player comment, the drawing objects, the animation file's line count, the
// special-application mark and the overlay model of stream 1. They change the header
// document first; the members that rewrite the header in the file do so only when the
// change succeeded.
#include <string>

#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"

namespace {

bool Own_Container_Suffix(const std::string& suffix) {
    return suffix == "ve1" || suffix == "ve2";
}

}  // namespace

void cls_AVI_handler::Set_This_Impact_Frame() {
    const std::string& suffix = st_.rec.m_file_suffix;
    if (Own_Container_Suffix(suffix)) {
        XML_Header().Impact_field(st_.times.m_Last_Field);
    } else if (suffix == "avi") {
        XML_Header().Impact_field(st_.times.m_Last_Frame);
    }
    Write_XML_header();
}

void cls_AVI_handler::Set_Specific_Impact_Field(int32_t field) {
    const std::string& suffix = st_.rec.m_file_suffix;
    if (Own_Container_Suffix(suffix)) {
        XML_Header().Impact_field(field);
    } else if (suffix == "avi") {
        // An AVI recording is stepped by frames: the frame drawn last is the impact.
        XML_Header().Impact_field(st_.times.m_Last_Frame);
    }
    Write_XML_header();
}

void cls_AVI_handler::Set_Specific_Top_Frame(int32_t field) {
    const std::string& suffix = st_.rec.m_file_suffix;
    if (Own_Container_Suffix(suffix) || suffix == "avi") XML_Header().Top_field(field);
    Write_XML_header();
}

void cls_AVI_handler::Update_Player_Comment(std::string_view /*file_name*/,
                                            std::string_view comment) {
    XML_Header().Player_Comment(comment);
    Write_XML_header();
}

void cls_AVI_handler::Save_Graph_object(int16_t object, int16_t type, int16_t layer, int32_t colour,
                                        int16_t line_type, int16_t line_width, bool filled,
                                        int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                                        int16_t y3, int16_t x4, int16_t y4) {
    XML_Header().Graph_object(object, type, layer, colour, line_type, line_width, filled, x1, y1,
                              x2, y2, x3, y3, x4, y4);
}

void cls_AVI_handler::Load_Graph_object(int16_t object, int16_t& type, int16_t& layer,
                                        int32_t& colour, int16_t& line_type, int16_t& line_width,
                                        bool& filled, int16_t& x1, int16_t& y1, int16_t& x2,
                                        int16_t& y2, int16_t& x3, int16_t& y3, int16_t& x4,
                                        int16_t& y4) const {
    XML_Header().get_Graph_object(object, type, layer, colour, line_type, line_width, filled, x1,
                                  y1, x2, y2, x3, y3, x4, y4);
}

int16_t cls_AVI_handler::anp_file_lines() const {
    return XML_Header().anp_numlines();
}

void cls_AVI_handler::anp_file_lines(int16_t lines) {
    XML_Header().anp_numlines(lines);
}

void cls_AVI_handler::SpecApp(std::string_view value) {
    XML_Header().SpecApp(value);
}

float cls_AVI_handler::model_size_factor() const {
    return static_cast<float>(XML_Header().model_size_factor(1));
}

int16_t cls_AVI_handler::model_X_offset() const {
    return XML_Header().model_X_offset(1);
}

int16_t cls_AVI_handler::model_Y_offset() const {
    return XML_Header().model_Y_offset(1);
}

std::string cls_AVI_handler::Model_FileName() const {
    return XML_Header().Model_FileName(1);
}

int16_t cls_AVI_handler::Impact_Time() const {
    return vb::To_Int16(int64_t{st_.rec.avi.impact_pos} * st_.rec.m_ms_per_frame);
}
