// The selection (trimmed part) of a recording: its start and end in the header or in an
// old single-file recording's header record, the trimmed field count, the header's frame
// count and selection rectangle, the drawing's selection rectangle, and forgetting the
// frame in store.
#include <string>

#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"

namespace {

// Start and end of the selection live either in an sdv file's header record or under stream 1 of
// the XML header. The plain setters choose between the two by suffix. The Set_ and Clear_ methods
// for start and end work on the XML header, write it and then recount the fields. The SelRect
// getters read the drawing's own rectangle instead.
constexpr int16_t Selection_Stream = 1;

}  // namespace

// An AVI answers 1 whatever m_Trimmed_Start holds; elsewhere 0 means no trimmed start.
int32_t cls_AVI_handler::Trimmed_Start() const {
    if (st_.rec.m_file_suffix == "avi") return 1;
    return st_.times.m_Trimmed_Start;
}

int32_t cls_AVI_handler::Selection_start() {
    // The sdv test comes first because that kind keeps its selection outside the XML header.
    if (st_.rec.m_file_suffix == "sdv") return st_.rec.dv.m_sdv_Header.selection_start();
    if (!Has_XML_header()) return 0;
    return XML_Header().Selection_start(Selection_Stream);
}

void cls_AVI_handler::Selection_start(int32_t value) {
    if (st_.rec.m_file_suffix == "sdv") {
        // The value must fit 16 bits here, while the XML branch passes all 32.
        st_.rec.dv.m_sdv_Header.selection_start(vb::To_Int16(value));
        Rewrite_DV_header();
        return;
    }
    // Only the header document changes here; the caller must still have it written.
    XML_Header().Selection_start(Selection_Stream, value);
}

int32_t cls_AVI_handler::Selection_end() {
    if (st_.rec.m_file_suffix == "sdv") return st_.rec.dv.m_sdv_Header.selection_end();
    if (!Has_XML_header()) return 0;
    return XML_Header().Selection_end(Selection_Stream);
}

void cls_AVI_handler::Selection_end(int32_t value) {
    if (st_.rec.m_file_suffix == "sdv") {
        st_.rec.dv.m_sdv_Header.selection_end(vb::To_Int16(value));
        Rewrite_DV_header();
        return;
    }
    XML_Header().Selection_end(Selection_Stream, value);
}

void cls_AVI_handler::Set_Start_frame() {
    XML_Header().Selection_start(Selection_Stream, st_.times.m_Last_Field);
    Write_XML_header();
    // The recount comes last, after the new start is in the header.
    Calculate_Number_of_Fields();
}

void cls_AVI_handler::Set_End_frame() {
    XML_Header().Selection_end(Selection_Stream, st_.times.m_Last_Field);
    Write_XML_header();
    Calculate_Number_of_Fields();
}

void cls_AVI_handler::Clear_Start_Frame() {
    // 0 is also what the getter returns without an XML header.
    XML_Header().Selection_start(Selection_Stream, 0);
    Write_XML_header();
    Calculate_Number_of_Fields();
}

void cls_AVI_handler::Clear_End_Frame() {
    XML_Header().Selection_end(Selection_Stream, 0);
    Write_XML_header();
    Calculate_Number_of_Fields();
}

void cls_AVI_handler::Set_Frames_no(int32_t frames) {
    XML_Header().Frames_no(frames);
    Write_XML_header();
}

// All four edges are int16_t, so arguments in the wrong order still compile: it is bottom, left,
// right, top.
void cls_AVI_handler::Set_Selrect_stream1(int16_t bottom, int16_t left, int16_t right,
                                          int16_t top) {
    Cls_XML_header& header = XML_Header();
    header.Selection_Rectangle(Selection_Stream, "b", bottom);
    header.Selection_Rectangle(Selection_Stream, "t", top);
    header.Selection_Rectangle(Selection_Stream, "l", left);
    header.Selection_Rectangle(Selection_Stream, "r", right);
    Write_XML_header();
}

void cls_AVI_handler::Calculate_Number_of_Fields() {
    // The stream info must set the count afresh before the subtraction. With 1000 fields and a
    // start of 100 the result is 900; subtracting again from that would give 800.
    Read_Stream_Info();
    st_.rec.m_Num_Fields =
        vb::To_Int32(int64_t{st_.rec.m_Num_Fields} - int64_t{st_.times.m_Trimmed_Start});
}

void cls_AVI_handler::Clear_in_Store() {
    // With frame 0 here, Wide_Screen reads frame 1 again before it parses.
    st_.rec.read.m_Current_Frame = 0;
    Force_Reread_Frame();
}

int16_t cls_AVI_handler::SelRect_left() const {
    return vb::To_Int16(st_.drawing.m_Selection.left);
}

int16_t cls_AVI_handler::SelRect_top() const {
    return vb::To_Int16(st_.drawing.m_Selection.top);
}

int16_t cls_AVI_handler::SelRect_right() const {
    return vb::To_Int16(st_.drawing.m_Selection.right);
}

int16_t cls_AVI_handler::SelRect_bottom() const {
    return vb::To_Int16(st_.drawing.m_Selection.bottom);
}

// The width is stored separately, not worked out here from left and right.
int16_t cls_AVI_handler::SelRect_width() const {
    return vb::To_Int16(st_.drawing.m_Selection.width);
}

int16_t cls_AVI_handler::Selrect_Height() const {
    return vb::To_Int16(st_.drawing.m_Selection.height);
}
