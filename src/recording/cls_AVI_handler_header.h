#pragma once
// The header members of the recording object: each forwards to the recording's header
// document (Cls_XML_header) with the same arguments and result and traps nothing, so a
// failure reaches the procedure that used the member.
//
// Two layers:
//   cls_AVI_handler_Header_Fields  one forwarder for every member of the header's field
//                                  table (Header_Fields.h), generated from the table;
//   cls_AVI_handler_Header         the hand-written members: the setters that rewrite the
//                                  header in the file at once, the members that go by
//                                  another name or width than the document's accessor,
//                                  and those that bundle several elements. A hand-written
//                                  member of a table name replaces the generated one.
//
// Lane slots: the header keeps lane marks in slots 0 to 15. A set-up of 16 lanes keeps
// its sixteenth lane in slot 0, which no other lane uses, so LaneX, LaneY and
// File_Lane_Pos take lane 16 to slot 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "header/Cls_XML_header.h"

// The forwarders of the field table's members.
template <class Recording>
class cls_AVI_handler_Header_Fields {
  public:
#define KESTROVA_AVI_FORWARD(Name, Kind, Shape, Members, ...) \
    KESTROVA_AVI_FORWARD_##Members(Name, Kind, Shape)
#define KESTROVA_AVI_FORWARD_Get(Name, Kind, Shape)                      \
    KESTROVA_HDR_GET_TYPE(Kind) Name(KESTROVA_HDR_PARAMS(Shape)) const { \
        return Header_Document().Name(KESTROVA_HDR_ARGS(Shape));         \
    }
#define KESTROVA_AVI_FORWARD_Let(Name, Kind, Shape)                         \
    void Name(KESTROVA_HDR_LEAD(Shape) KESTROVA_HDR_LET_TYPE(Kind) value) { \
        Header_Document().Name(KESTROVA_HDR_LEAD_ARGS(Shape) value);        \
    }
#define KESTROVA_AVI_FORWARD_Get_Let(Name, Kind, Shape) \
    KESTROVA_AVI_FORWARD_Get(Name, Kind, Shape) KESTROVA_AVI_FORWARD_Let(Name, Kind, Shape)
#define KESTROVA_AVI_FORWARD_None(Name, Kind, Shape)

    KESTROVA_HEADER_FIELDS(KESTROVA_AVI_FORWARD)

#undef KESTROVA_AVI_FORWARD
#undef KESTROVA_AVI_FORWARD_Get
#undef KESTROVA_AVI_FORWARD_Let
#undef KESTROVA_AVI_FORWARD_Get_Let
#undef KESTROVA_AVI_FORWARD_None

    // True when the header text loaded last names this product.
    bool is_Kestrova() const {
        return Header_Document().is_Kestrova();
    }
    // The golf switch of the header document; it takes effect at the next new header.
    void Golfing(bool value) {
        Header_Document().Golfing(value);
    }

  protected:
    cls_AVI_handler_Header_Fields() = default;
    ~cls_AVI_handler_Header_Fields() = default;

    Cls_XML_header& Header_Document() const {
        return static_cast<const Recording&>(*this).XML_Header();
    }
};

template <class Recording>
class cls_AVI_handler_Header : public cls_AVI_handler_Header_Fields<Recording> {
    using Fields = cls_AVI_handler_Header_Fields<Recording>;

  public:
    // ---- Display and lane settings ----
    using Fields::Lanes_locked;
    // Also rewrites the header in the file.
    void Lanes_locked(bool value);
    // True when the first lane is lane 0; set True writes 0, False writes 1.
    bool Start_Lane_Zero() const;
    void Start_Lane_Zero(bool value);
    // The number of lanes; set also rewrites the header in the file.
    int16_t Lane_count() const;
    void Lane_count(int16_t value);
    // The rotation of stream 1 as the recording was opened (never for an AVI recording);
    // set writes the header's flag and rewrites the header in the file, but the get keeps
    // the opening's value until the streams are read again.
    bool rotated() const;
    void rotated(bool value);
    using Fields::Stream_rotated;
    // Also rewrites the header in the file.
    void Stream_rotated(int16_t stream, bool value);

    // ---- Lane marks and goal line ----
    // Writes a lane mark's x, then its y.
    void File_Lane_Pos(int16_t lane, int32_t x, int32_t y);
    // A lane mark's coordinates; beyond the 16-bit range is an overflow failure.
    int16_t LaneX(int16_t lane) const;
    int16_t LaneY(int16_t lane) const;
    // The goal line, read and written in the order x1, y1, x2, y2; a failure stops there.
    void Get_Goalline(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) const;
    void Set_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // As Set_Goal_Line, then rewrites the header in the file.
    void Fix_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // ---- Heats ----
    using Fields::Heat_ID;
    // A heat identifier stored as a single blank reads as an empty text.
    std::string Heat_ID(int16_t heat) const;
    // Sets the heat identifier and rewrites the header in the file.
    void Update_Heat_ID(int16_t heat, std::string_view identifier);
    // A lane's finish time or status code; 0 while no recording is named.
    int32_t Heat_time(int16_t heat, int16_t lane) const;
    void Heat_time(int16_t heat, int16_t lane, int32_t value);
    int32_t Heat_Clicktime(int16_t heat, int16_t lane) const;
    void Heat_Clicktime(int16_t heat, int16_t lane, int32_t value);
    int32_t Heat_Goalfield(int16_t heat, int16_t lane) const;
    void Heat_Goalfield(int16_t heat, int16_t lane, int32_t value);
    // The heat start as local and as PC milliseconds; 0 while no recording is named.
    int32_t Start_local_Mill_Time(int16_t heat) const;
    int32_t Start_PC_Mill_time(int16_t heat) const;
    void Start_PC_Mill_time(int16_t heat, int32_t value);
    // The operator's start-time correction; set also rewrites the header in the file.
    int32_t Heat_Start_Correction(int16_t heat) const;
    void Heat_Start_Correction(int16_t heat, int32_t value);
    // Stamps the heat start with the local time, then the PC tick, and rewrites the file.
    void Set_Multi_Start(int16_t heat);
    // Sets both heat-start stamps to 0 and rewrites the file.
    void Clear_Multi_Start(int16_t heat);
    // Sets the local start of every heat to 0 (in the document only).
    void Clear_Heats();
    void xSet_Time(int16_t /*lane*/, int32_t /*time*/) {}

    // ---- Event, dates, program ----
    using Fields::Event_name;
    // Also rewrites the header in the file.
    void Event_name(std::string_view value);
    std::string Computer_name() const { return this->Comp_name(); }
    std::string Program_ID() const { return this->prog_id(); }
    std::string Program_Major() const { return this->Prog_Major(); }
    std::string Program_Minor() const { return this->Prog_Minor(); }
    std::string Program_Revision() const { return this->Prog_Revision(); }

    // ---- Streams ----
    // A stream's camera position: the number at the start of the text (0 when none).
    int16_t Camera_pos(int16_t stream) const;
    void Camera_pos(int16_t stream, int16_t value);
    // A stream's offset in fields; set changes nothing unless the stream is 1, 2 or 3.
    int32_t Stream_Offset(int16_t stream) const;
    void Stream_Offset(int16_t stream, int32_t value);
    // Sets the active flag of the stream at a camera position and rewrites the file;
    // nothing when no stream sits there.
    void Set_stream_active(int16_t pos, bool active);
    // The active flag of the stream at a camera position (stream 0, which fails, when
    // none sits there).
    bool pos_Active(int16_t pos) const;
    // The number of streams whose active flag is set.
    int16_t Active_Streams() const;

  protected:
    cls_AVI_handler_Header() = default;
    ~cls_AVI_handler_Header() = default;

  private:
    Recording& Self() { return static_cast<Recording&>(*this); }
    const Recording& Self() const { return static_cast<const Recording&>(*this); }
    bool No_Recording_Named() const;
};
