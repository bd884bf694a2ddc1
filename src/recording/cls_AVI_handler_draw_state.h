#pragma once
// The drawing state of one recording object: the pictures a field is built in, the decode
// cache that lets a frame's second field reuse the first field's decode, and the decoder.
// The pictures live as long as the object; the cache is keyed by the recording's opening
// (its generation), so a frame of an earlier recording is never shown for this one.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/cDIBSection.h"
#include "platform/dv_codec.h"
#include "platform/picture_view.h"

struct Drawing_State {
    static constexpr int Streams = 3;

    // The frame a stream's decode source holds, and of which opening. A field is
    // converted only when it is drawn: `rows` tells which fields' rows the source holds
    // (Odd_Rows, Even_Rows), and `kept` whether the decoder still keeps the frame, so that
    // the other field's rows can be converted without decoding it again.
    static constexpr uint8_t Odd_Rows = 1;
    static constexpr uint8_t Even_Rows = 2;
    struct Cache_Entry {
        uint64_t generation = 0;
        int32_t frame = 0;  // 0: none
        uint8_t rows = 0;
        bool kept = false;
        int drawn_field = 0;  // the field last drawn from it
    };

    std::array<QImage, Streams> m_Deint_Source;  // decoded frame of each stream
    std::array<QImage, Streams> m_Deint_Target;  // line-doubled field last built
    QImage m_Rotate_Target;                      // the field turned a quarter turn
    // A stream's frame whole in 32 bits, for turning its fields into the box, and which
    // frame of which stream and opening it holds.
    struct Frame_32_Key {
        uint64_t generation = 0;
        int32_t frame = 0;
        std::size_t slot = 0;
        uint8_t rows = 0;  // the fields whose rows it holds (Odd_Rows, Even_Rows)
    };
    QImage m_Frame_32;
    Frame_32_Key m_Frame_32_Of{};
    QImage m_Band_32;  // the few rows of a frame converted at a time
    // A field written straight into a box: which field of which frame of which stream and
    // opening, upright or turned.
    struct Field_Key {
        uint64_t generation = 0;
        int32_t frame = 0;
        std::size_t slot = 0;
        int field = 0;  // 0: none
        bool rotated = false;
        bool operator==(const Field_Key&) const = default;
    };
    Field_Key m_Direct_Drawn{};  // the field last written straight into a box
    // The other field of that frame, made ready for the box while the viewer waits for its
    // next step, and which field it is.
    QImage m_Prepared;
    Field_Key m_Prepared_Of{};
    // A field written straight into the box leaves these pictures behind: the field
    // (1 or 2) each should hold of its stream's source, built when next asked for; 0 when
    // the picture is up to date.
    std::array<int, Streams> m_Target_Owed{};
    int m_Rotate_Owed = 0;
    std::size_t m_Rotate_Owed_Slot = 0;
    std::array<Cache_Entry, Streams> m_Decode_Cache{};
    // The frame next to the one drawn last, in the way the last step went, decoded while
    // the viewer waits: its codec data as read and a decoder keeping it.
    struct Frame_Ahead {
        uint64_t generation = 0;
        int32_t frame = 0;  // 0: none
        int16_t stream = 0;
        std::vector<uint8_t> bytes;
        platform::dv_codec::DV_Decoder decoder;
    };
    Frame_Ahead m_Ahead;
    // The last step went a field or a frame forward (1) or back (-1), or jumped (0).
    int m_Step_Direction = 1;

    uint64_t m_Generation = 1;  // counts openings and closings
    uint64_t m_Drawn_Generation = 0;
    int32_t m_Drawn_Field = 0;  // 0: none
    int32_t m_Drawn_Frame = 0;  // the frame of that field
    int16_t m_Drawn_Stream = 0;
    bool m_Single_Stream = false;  // a rotated second stream drawn at the left as well

    // Whole-frame drawing: the frame at its own size, and the overlay pictures, sized
    // once per opening to the box of the first frame drawn.
    QImage m_Frame_Picture;
    QImage m_Rotate_Source;
    QImage m_OL_Source;
    QImage m_OL_Target;
    QImage m_OL_First_Frame;
    uint64_t m_OL_Generation = 0;  // the opening the overlay pictures were sized for
    int16_t m_Overlay_Mode = 0;    // 0 none; 2, 3 lighten, darken; 4 blend with frame 1
    int16_t m_Blend_Factor = 0;

    // A part of the frame drawn instead of the whole frame; nothing sets it yet.
    struct Selection_Rect {
        bool has_selrect = false;
        int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    };
    Selection_Rect m_Selection{};

    // Every frame decoded ahead into a bitmap of its own (frame n at index n - 1), and
    // whether whole-frame drawing paints from them.
    std::vector<std::unique_ptr<cDIBSection>> m_Frame_Bitmaps;
    bool m_Bitmaps_Read_In = false;

    // The whole-frame picture and the line-doubled field of the copying field drawing,
    // both at the recording's size.
    QImage m_Memory_Picture;
    QImage m_Field_Picture;
    Device_Context* m_Screen_DC = nullptr;  // kept for the owner; nothing draws on it

    // Two sets of three colour values and the luminance of each.
    std::array<std::array<int32_t, 3>, 2> m_Luminance_Colours{};
    std::array<int16_t, 2> m_Luminance{};

    // The decoder every drawing uses: one the owner hands in (not owned), or else the
    // object's own, made on first use.
    platform::dv_codec::DV_Decoder* decoder = nullptr;
    std::unique_ptr<platform::dv_codec::DV_Decoder> own_decoder;

    platform::dv_codec::DV_Decoder& Decoder() {
        if (decoder != nullptr) return *decoder;
        if (!own_decoder) own_decoder = std::make_unique<platform::dv_codec::DV_Decoder>();
        return *own_decoder;
    }
};
