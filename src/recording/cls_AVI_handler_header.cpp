// The hand-written header members of the recording object (cls_AVI_handler_header.h).
// A setter that rewrites the file changes the document first: when the change fails,
// nothing is written.
#include "recording/cls_AVI_handler_header.h"

#include <exception>

#include "core/Non_dependant_times.h"
#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"

namespace {

// The header slot of a lane mark: the sixteenth lane of a 16-lane set-up uses slot 0,
// which no other lane of such a set-up uses.
constexpr int16_t Lane_Slot(int16_t lane) {
    // Other lanes pass through unchanged, so 15 stays 15 and 16 becomes 0. No range check is made
    // here: lane 17 goes on to the document as 17.
    return lane == 16 ? int16_t{0} : lane;
}

}  // namespace

template <class R>
bool cls_AVI_handler_Header<R>::No_Recording_Named() const {
    // The test is on the file name, not on whether the file is open. The heat-time getters that
    // use it return 0 before they reach the document.
    return Self().File_name().empty();
}

// ---- Display and lane settings ----

template <class R>
void cls_AVI_handler_Header<R>::Lanes_locked(bool value) {
    // The document is called directly because this setter hides the inherited forwarder of the
    // same name; calling this->Lanes_locked(value) here would call itself without end.
    this->Header_Document().Lanes_locked(value);
    Self().Write_XML_header();
}

template <class R>
bool cls_AVI_handler_Header<R>::Start_Lane_Zero() const {
    return this->Start_lane() == 0;
}

template <class R>
void cls_AVI_handler_Header<R>::Start_Lane_Zero(bool value) {
    // Changes the document only; the file keeps its old start lane until some member rewrites the
    // header. The base class depends on the template parameter, so inherited members need this->
    // to be found.
    this->Start_lane(value ? int16_t{0} : int16_t{1});
}

template <class R>
int16_t cls_AVI_handler_Header<R>::Lane_count() const {
    return vb::To_Int16(this->Num_Lanes());
}

template <class R>
void cls_AVI_handler_Header<R>::Lane_count(int16_t value) {
    // The inherited forwarder changes the document, and the rewrite follows, so the file receives
    // the new count.
    this->Num_Lanes(value);
    Self().Write_XML_header();
}

template <class R>
bool cls_AVI_handler_Header<R>::rotated() const {
    // The suffix is tested first, so the stream information is not consulted for an AVI recording.
    if (Self().Current_File_Suffix() == "avi") return false;
    return Self().Stream_Info(1).Rotated;
}

template <class R>
void cls_AVI_handler_Header<R>::rotated(bool value) {
    this->Header_Document().Stream_rotated(1, value);
    Self().Write_XML_header();
}

template <class R>
void cls_AVI_handler_Header<R>::Stream_rotated(int16_t stream, bool value) {
    this->Header_Document().Stream_rotated(stream, value);
    Self().Write_XML_header();
}

// ---- Lane marks and goal line ----

template <class R>
void cls_AVI_handler_Header<R>::File_Lane_Pos(int16_t lane, int32_t x, int32_t y) {
    // Uses the same slot mapping as LaneX and LaneY, so a mark set for lane 16 is read back for
    // lane 16. The file is not rewritten here.
    this->Header_Document().Lane_pos(Lane_Slot(lane), x, y);
}

template <class R>
int16_t cls_AVI_handler_Header<R>::LaneX(int16_t lane) const {
    return vb::To_Int16(this->Lane_pos_X(Lane_Slot(lane)));
}

template <class R>
int16_t cls_AVI_handler_Header<R>::LaneY(int16_t lane) const {
    return vb::To_Int16(this->Lane_pos_Y(Lane_Slot(lane)));
}

template <class R>
void cls_AVI_handler_Header<R>::Get_Goalline(int16_t& x1, int16_t& y1, int16_t& x2,
                                             int16_t& y2) const {
    // In the order x1, y1, x2, y2: a failure keeps the coordinates read before it.
    int32_t a = x1, b = y1, c = x2, d = y2;
    // The locals start with the caller's values, and a failure is held back until they are copied
    // out. If reading x2 fails, the caller still gets the new x1 and y1, while x2 and y2 keep what
    // they held.
    std::exception_ptr failure;
    try {
        this->Header_Document().Get_Goalline(a, b, c, d);
    } catch (...) {
        failure = std::current_exception();
    }
    // Each conversion can itself fail on overflow. With a = 100 and b = 40000, x1 becomes 100,
    // then the second line fails and y1, x2 and y2 stay as they were.
    x1 = vb::To_Int16(a);
    y1 = vb::To_Int16(b);
    x2 = vb::To_Int16(c);
    y2 = vb::To_Int16(d);
    if (failure) std::rethrow_exception(failure);
}

template <class R>
void cls_AVI_handler_Header<R>::Set_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    this->Header_Document().Set_Goalline(x1, y1, x2, y2);
}

template <class R>
void cls_AVI_handler_Header<R>::Fix_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Set_Goal_Line(x1, y1, x2, y2);
    Self().Write_XML_header();
}

// ---- Heats ----

template <class R>
std::string cls_AVI_handler_Header<R>::Heat_ID(int16_t heat) const {
    std::string id = this->Header_Document().Heat_ID(heat);
    // Only a text of exactly one blank is emptied; two blanks, or a blank within a longer
    // identifier, are returned as stored.
    if (id == " ") id.clear();
    return id;
}

template <class R>
void cls_AVI_handler_Header<R>::Update_Heat_ID(int16_t heat, std::string_view identifier) {
    this->Header_Document().Heat_ID(heat, identifier);
    Self().Write_XML_header();
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Heat_time(int16_t heat, int16_t lane) const {
    // With no recording named, heat and lane are not checked and the document is not asked. The
    // setter below has no such guard.
    if (No_Recording_Named()) return 0;
    return this->Heat_result(heat, lane);
}

template <class R>
void cls_AVI_handler_Header<R>::Heat_time(int16_t heat, int16_t lane, int32_t value) {
    this->Heat_result(heat, lane, value);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Heat_Clicktime(int16_t heat, int16_t lane) const {
    return this->Heat_Click_time(heat, lane);
}

template <class R>
void cls_AVI_handler_Header<R>::Heat_Clicktime(int16_t heat, int16_t lane, int32_t value) {
    this->Heat_Click_time(heat, lane, value);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Heat_Goalfield(int16_t heat, int16_t lane) const {
    return this->Heat_Goal_Field(heat, lane);
}

template <class R>
void cls_AVI_handler_Header<R>::Heat_Goalfield(int16_t heat, int16_t lane, int32_t value) {
    this->Heat_Goal_Field(heat, lane, value);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Start_local_Mill_Time(int16_t heat) const {
    if (No_Recording_Named()) return 0;
    return this->Start_local_mill(heat);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Start_PC_Mill_time(int16_t heat) const {
    if (No_Recording_Named()) return 0;
    return this->Start_PC_mill(heat);
}

template <class R>
void cls_AVI_handler_Header<R>::Start_PC_Mill_time(int16_t heat, int32_t value) {
    this->Start_PC_mill(heat, value);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Heat_Start_Correction(int16_t heat) const {
    return this->Heat_Correction_mill(heat);
}

template <class R>
void cls_AVI_handler_Header<R>::Heat_Start_Correction(int16_t heat, int32_t value) {
    // A correction the recording refuses (read-only) or fails to take is not kept in the
    // header either: the results ranked, printed and exported from it stay the stored ones.
    const int32_t stored = this->Heat_Correction_mill(heat);
    // The new value must be in the document before the rewrite, which takes the header from there.
    // With 0 stored and 120 set, a rewrite that returns false puts the 0 back.
    this->Heat_Correction_mill(heat, value);
    if (!Self().Write_XML_header()) this->Heat_Correction_mill(heat, stored);
}

template <class R>
void cls_AVI_handler_Header<R>::Set_Multi_Start(int16_t heat) {
    // The local time first, then the tick.
    this->Start_local_mill(heat, Non_dependant::Local_Mill_Time());
    this->Start_PC_mill(heat, Non_dependant::Get_Mill_Tick());
    // One rewrite after both stamps, so the file gets them together; if setting either stamp
    // fails, it is not reached.
    Self().Write_XML_header();
}

template <class R>
void cls_AVI_handler_Header<R>::Clear_Multi_Start(int16_t heat) {
    this->Start_local_mill(heat, 0);
    this->Start_PC_mill(heat, 0);
    Self().Write_XML_header();
}

template <class R>
void cls_AVI_handler_Header<R>::Clear_Heats() {
    // Heats count from 1, so a count of 0 clears nothing. The PC stamps are left alone, unlike in
    // Clear_Multi_Start, which zeroes both for one heat.
    const int16_t heats = vb::To_Int16(this->heats_num());
    for (int16_t heat = 1; heat <= heats; ++heat) this->Start_local_mill(heat, 0);
}

// ---- Event ----

template <class R>
void cls_AVI_handler_Header<R>::Event_name(std::string_view value) {
    this->Header_Document().Event_name(value);
    Self().Write_XML_header();
}

// ---- Streams ----

template <class R>
int16_t cls_AVI_handler_Header<R>::Camera_pos(int16_t stream) const {
    return this->Stream_CameraPos(stream);
}

template <class R>
void cls_AVI_handler_Header<R>::Camera_pos(int16_t stream, int16_t value) {
    this->Stream_CameraPos(stream, value);
}

template <class R>
int32_t cls_AVI_handler_Header<R>::Stream_Offset(int16_t stream) const {
    return this->Offset_fields(stream);
}

template <class R>
void cls_AVI_handler_Header<R>::Stream_Offset(int16_t stream, int32_t value) {
    // Other stream numbers are dropped silently before the document is touched; the getter above
    // passes them on unchecked.
    if (stream < 1 || stream > 3) return;
    this->Offset_fields(stream, value);
}

template <class R>
void cls_AVI_handler_Header<R>::Set_stream_active(int16_t pos, bool active) {
    const int16_t stream = Self().stream_from_pos(pos);
    // 0 means that no stream sits at the position; leaving here skips both the flag and the
    // rewrite.
    if (stream == 0) return;
    this->Stream_Active(stream, active);
    Self().Write_XML_header();
}

template <class R>
bool cls_AVI_handler_Header<R>::pos_Active(int16_t pos) const {
    // There is no test for 0 as in Set_stream_active, so a caller must be ready for a failure when
    // it asks about an empty position.
    return this->Stream_Active(Self().stream_from_pos(pos));
}

template <class R>
int16_t cls_AVI_handler_Header<R>::Active_Streams() const {
    const int16_t streams = vb::To_Int16(this->Streams_no());
    int16_t active = 0;
    // Streams count from 1. Three streams flagged on, off, on give 2; a failure reading one flag
    // ends the count without a result.
    for (int16_t stream = 1; stream <= streams; ++stream) {
        if (this->Stream_Active(stream)) ++active;
    }
    return active;
}

// The member bodies stand in this source file, not in the header, so this line generates them for
// the other sources to link against. It needs the complete cls_AVI_handler, because Self() casts
// to it and calls its members.
template class cls_AVI_handler_Header<cls_AVI_handler>;
