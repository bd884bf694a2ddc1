// Field and frame drawing: a frame decoded once per stream into that stream's source
// picture, its field line-doubled into the stream's target picture, optionally turned a
// quarter turn, and painted onto a picture box. Pictures are decoded at the frame's own
// size and painted stretched to the box (1:1 when the box has the picture's size).
#include <QPainter>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/Cache_Aligned_Image.h"
#include "core/Device_Context.h"
#include "core/Error_Trap.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/image_routines.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"
#include "recording/cls_AVI_handler_draw_common.h"

namespace {

using platform::dv_codec::Decode_Rows;
using platform::dv_codec::Decode_Status;
using namespace cls_AVI_handler_draw;

std::size_t Stream_Slot(int16_t stream) {
    if (stream < 1 || stream > Drawing_State::Streams) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range, "No such stream to draw");
    }
    return static_cast<std::size_t>(stream - 1);
}

// The rows of the picture a field is made of: field 1 (first in time) the odd rows.
Decode_Rows Field_Rows(int field) {
    return field == platform::image_routines::First_field ? Decode_Rows::Odd : Decode_Rows::Even;
}

uint8_t Field_Row_Bit(int field) {
    return field == platform::image_routines::First_field ? Drawing_State::Odd_Rows
                                                          : Drawing_State::Even_Rows;
}

}  // namespace

Decode_Status cls_AVI_handler::Decode_Current_Frame(QImage& picture, Decode_Rows rows) {
    Drawing_State& d = st_.drawing;
    Settle_Kept_Rows(picture);
    for (Drawing_State::Cache_Entry& entry : d.m_Decode_Cache) entry.kept = false;
    if (Take_Frame_Ahead()) return Convert_Kept_Rows(picture, rows);
    return d.Decoder().decode(Frame_address(), platform::picture_view(picture), rows);
}

Decode_Status cls_AVI_handler::Convert_Kept_Rows(QImage& picture, Decode_Rows rows) {
    return st_.drawing.Decoder().convert_kept(platform::picture_view(picture), rows);
}

namespace {

// Hands the box the field made ready for it, when that is the field drawn now.
bool Take_Prepared_Field(Drawing_State& d, Device_Context& box,
                         const Drawing_State::Field_Key& key) {
    if (d.m_Prepared_Of.field == 0 || d.m_Prepared_Of != key || !box.swap_whole(d.m_Prepared)) {
        return false;
    }
    // The box's picture before is left behind, to be written over next time.
    d.m_Prepared_Of = {};
    return true;
}

// The lines of one field of a whole 32-bit frame.
platform::Picture_View_32 Field_Lines(const platform::Picture_View_32& whole, int field) {
    platform::Picture_View_32 lines = whole;
    if (field == platform::image_routines::First_field) {
        lines.bits = lines.bits.subspan(static_cast<std::size_t>(lines.stride));
    }
    lines.height /= 2;
    lines.stride *= 2;
    return lines;
}

}  // namespace

QImage* cls_AVI_handler::Frame_32(std::size_t slot, int32_t frame, int field) {
    Drawing_State& d = st_.drawing;
    Drawing_State::Frame_32_Key& key = d.m_Frame_32_Of;
    const bool same_frame =
        key.generation == d.m_Generation && key.frame == frame && key.slot == slot;
    const uint8_t field_bit = Field_Row_Bit(field);
    if (same_frame && (key.rows & field_bit) != 0) return &d.m_Frame_32;
    const Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
    if (!cached.kept || cached.generation != d.m_Generation || cached.frame != frame) {
        return nullptr;
    }
    const int height =
        st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
    QImage& whole = d.m_Frame_32;
    if (whole.size() != QSize(platform::dv_codec::Picture_width, height)) {
        whole = QImage(platform::dv_codec::Picture_width, height, QImage::Format_RGB32);
    }
    if (whole.isNull()) {
        key = {};
        return nullptr;
    }
    // A new frame is converted whole, for both its fields; a frame of which only the
    // other field's rows are here gets this field's rows.
    const platform::Picture_View_32 all = platform::picture_view_32(whole);
    const bool converted =
        same_frame
            ? d.Decoder().convert_kept_field(Field_Lines(all, field), Field_Rows(field)) ==
                  Decode_Status::Decoded
            : d.Decoder().convert_kept_field(all, Decode_Rows::All) == Decode_Status::Decoded;
    if (!converted) {
        key = {};
        return nullptr;
    }
    if (!same_frame) key = {d.m_Generation, frame, slot, 0};
    key.rows |= same_frame ? field_bit : Drawing_State::Odd_Rows | Drawing_State::Even_Rows;
    return &whole;
}

bool cls_AVI_handler::Turn_New_Frame_Field(std::size_t slot, int32_t frame, int field,
                                           QImage& box) {
    namespace ir = platform::image_routines;
    Drawing_State& d = st_.drawing;
    const Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
    if (!cached.kept || cached.generation != d.m_Generation || cached.frame != frame) {
        return false;
    }
    const int height =
        st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
    const int width = platform::dv_codec::Picture_width;
    constexpr int band_rows = 16;
    if (height % band_rows != 0 || box.size() != QSize(height, width)) return false;
    QImage& whole = d.m_Frame_32;
    if (whole.size() != QSize(width, height)) {
        whole = QImage(width, height, QImage::Format_RGB32);
    }
    QImage& band = d.m_Band_32;
    if (band.size() != QSize(width, band_rows)) {
        band = QImage(width, band_rows, QImage::Format_RGB32);
    }
    if (whole.isNull() || band.isNull()) return false;
    d.m_Frame_32_Of = {};
    // A few rows at a time, converted once: the field's lines are turned into their
    // columns of the box and the other field's rows kept for its turn, while the rows are
    // still in the processor's cache.
    const platform::Picture_View_32 rows = platform::picture_view_32(band);
    const platform::Picture_View_32 target = platform::picture_view_32(box);
    const int other = field == ir::First_field ? ir::First_field + 1 : ir::First_field;
    const int other_first_row = other == ir::First_field ? 1 : 0;
    const auto row_bytes = static_cast<std::size_t>(width) * 4;
    for (int first = 0; first < height; first += band_rows) {
        if (d.Decoder().convert_kept_rows_32(rows, first) != Decode_Status::Decoded) {
            return false;
        }
        platform::Picture_View_32 columns = target;
        const int left = target.width - (first + band_rows);
        columns.bits = target.bits.subspan(static_cast<std::size_t>(left) * 4);
        columns.width = band_rows;
        ir::Lines_Rotate90_Doubled(Field_Lines(rows, field), columns);
        for (int row = other_first_row; row < band_rows; row += 2) {
            std::memcpy(whole.scanLine(first + row), band.constScanLine(row), row_bytes);
        }
    }
    d.m_Frame_32_Of = {d.m_Generation, frame, slot, Field_Row_Bit(other)};
    return true;
}

Decode_Status cls_AVI_handler::Convert_Kept_Doubled(QImage& picture, int field) {
    return st_.drawing.Decoder().convert_kept_doubled(platform::picture_view_32(picture),
                                                      Field_Rows(field));
}

void cls_AVI_handler::Settle_Kept_Rows(const QImage& picture) {
    Drawing_State& d = st_.drawing;
    for (std::size_t slot = 0; slot < d.m_Decode_Cache.size(); ++slot) {
        const Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
        if (!cached.kept || &picture == &d.m_Deint_Source[slot]) continue;
        for (const int field : {d.m_Target_Owed[slot], cached.drawn_field,
                                d.m_Rotate_Owed_Slot == slot ? d.m_Rotate_Owed : 0}) {
            if (field != 0) Ensure_Field_Rows(slot, field);
        }
    }
}

const QImage& cls_AVI_handler::Owed_Field_Target(std::size_t slot) {
    Drawing_State& d = st_.drawing;
    if (const int field = d.m_Target_Owed[slot]; field != 0) Ensure_Field_Rows(slot, field);
    return Field_Target(d, slot);
}

const QImage& cls_AVI_handler::Owed_Rotated_Target() {
    Drawing_State& d = st_.drawing;
    if (d.m_Rotate_Owed != 0) Ensure_Field_Rows(d.m_Rotate_Owed_Slot, d.m_Rotate_Owed);
    return Rotated_Field_Target(d);
}

void cls_AVI_handler::Build_Owed() {
    for (std::size_t slot = 0; slot < st_.drawing.m_Deint_Target.size(); ++slot) {
        Owed_Field_Target(slot);
    }
    Owed_Rotated_Target();
}

bool cls_AVI_handler::Ensure_Field_Rows(std::size_t slot, int field) {
    Drawing_State& d = st_.drawing;
    Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
    const uint8_t bit = Field_Row_Bit(field);
    if ((cached.rows & bit) != 0) return true;
    if (!cached.kept ||
        Convert_Kept_Rows(d.m_Deint_Source[slot], Field_Rows(field)) != Decode_Status::Decoded) {
        return false;
    }
    cached.rows |= bit;
    return true;
}

void cls_AVI_handler::Draw_field_3(int32_t FieldNo, Device_Context* p_box, bool /*Reversed*/,
                                   int16_t Stream_Number, bool rotate) {
    Error_Trap trap("Draw_field_3", cls_AVI_handler_common::Class_Kind,
                    cls_AVI_handler_common::Class_Name);
    trap.run([&] {
        trap.line = 10;
        if (!File_open()) return;
        st_.times.m_Last_Field = FieldNo;
        if (FieldNo == 0 || p_box == nullptr) return;
        const std::size_t slot = Stream_Slot(Stream_Number);
        Drawing_State& d = st_.drawing;

        // The same field of the same stream of this recording: paint it again.
        trap.line = 20;
        if (FieldNo == d.m_Drawn_Field && Stream_Number == d.m_Drawn_Stream &&
            d.m_Drawn_Generation == d.m_Generation && !rotate) {
            Paint_Whole_Box(*p_box, Owed_Field_Target(slot));
            return;
        }
        if (st_.File_name.empty()) return;
        d.m_Direct_Drawn = {};
        if (d.m_Drawn_Generation == d.m_Generation && d.m_Drawn_Field != 0 &&
            FieldNo != d.m_Drawn_Field) {
            // Stepping field by field or frame by frame goes on the same way; after a jump
            // the next frame wanted is anyone's guess.
            const int32_t step = FieldNo - d.m_Drawn_Field;
            d.m_Step_Direction = step > 2 || step < -2 ? 0 : (step < 0 ? -1 : 1);
        }

        // The stream's pictures follow the recording's line count.
        trap.line = 30;
        Set_Field_To_Show(FieldNo);
        const int32_t frame = st_.times.m_Eff_Frame;
        const int width = platform::dv_codec::Picture_width;
        const int height =
            st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
        QImage& source = d.m_Deint_Source[slot];
        QImage& target = d.m_Deint_Target[slot];
        if (target.height() != height || source.height() != height) {
            Size_Picture(source, width, height);
            Size_Picture(target, width, height);
            d.m_Decode_Cache[slot] = {};
            d.m_Target_Owed[slot] = 0;
        }

        // One read and one decode per frame and stream, and only the field drawn is
        // converted: the second field is converted from the same decode, and the frame
        // still in the buffer is not read again. A frame that cannot be read, or that the
        // decoder refuses, is shown as a cleared picture (its field number kept), told once,
        // and read and tried again next time.
        trap.line = 40;
        const int field = st_.times.m_Field_To_Show;
        const uint8_t field_bit = Field_Row_Bit(field);
        // A field for a whole box in the screen's format goes from the decoded frame
        // straight into the box, upright or turned; every other drawing is made of the
        // source's rows.
        const QSize box = p_box->surface_size();
        const bool halves = rotate && st_.rec.m_Num_Streams == 2 && !d.m_Single_Stream;
        const int part_width =
            halves ? static_cast<int>(std::lround(box.width() / 2.0)) : box.width();
        const int part_left = (rotate && Stream_Number == 2 && !d.m_Single_Stream) ? part_width : 0;
        QImage* direct = nullptr;
        if (!rotate) {
            direct = Box_Picture_Of_Size(*p_box, source.size());
        } else if (part_left == 0 && part_width == box.width()) {
            direct = Box_Picture_Of_Size(*p_box, QSize(height, width));
        }
        Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
        const bool decoded = cached.generation == d.m_Generation && cached.frame == frame;
        const Frame_Read_State& read = st_.rec.read;
        const bool in_buffer = read.m_Frame_Read && read.m_Current_Frame == frame &&
                               (!st_.rec.m_Own_Container || read.m_Current_Stream == Stream_Number);
        if (!decoded || !in_buffer) Read_Frame(frame, Stream_Number);

        trap.line = 50;
        const bool at_hand =
            decoded && (direct != nullptr ? (cached.rows & field_bit) != 0 || cached.kept
                                          : Ensure_Field_Rows(slot, field));
        bool shown = at_hand;
        if (!at_hand) {
            cached = {};
            // The reader told why a frame it could not read is missing.
            if (read.m_Frame_Read) {
                const Decode_Rows rows = direct != nullptr ? Decode_Rows::None : Field_Rows(field);
                if (Decode_Current_Frame(source, rows) == Decode_Status::Decoded) {
                    cached = {d.m_Generation, frame, direct != nullptr ? uint8_t{0} : field_bit,
                              true};
                    shown = true;
                } else {
                    Tell_Refused_Frame(frame);
                }
            }
        }
        cached.drawn_field = field;

        // The field goes straight into the box's own picture when that has the field's
        // size; the stream's pictures are then built only when asked for.
        trap.line = 60;
        if (!shown) {
            Show_No_Field(slot, *p_box,
                          rotate ? QRect(part_left, 0, part_width, box.height()) : QRect());
        } else if (rotate) {
            d.m_Target_Owed[slot] = field;
            d.m_Rotate_Owed = field;
            d.m_Rotate_Owed_Slot = slot;
            if (direct != nullptr) {
                // The field's own lines of the frame in 32 bits, turned and doubled; the
                // frame is converted whole once, for both its fields.
                const Drawing_State::Frame_32_Key& held = d.m_Frame_32_Of;
                const bool frame_held =
                    held.generation == d.m_Generation && held.frame == frame && held.slot == slot;
                const Drawing_State::Field_Key drawn{d.m_Generation, frame, slot, field, true};
                if (Take_Prepared_Field(d, *p_box, drawn)) {
                    // Made ready while the viewer waited for this step.
                } else if (!frame_held && Turn_New_Frame_Field(slot, frame, field, *direct)) {
                    // Turned while the frame was converted.
                } else if (QImage* whole = Frame_32(slot, frame, field)) {
                    platform::image_routines::Lines_Rotate90_Doubled(
                        Field_Lines(platform::picture_view_32(*whole), field),
                        platform::picture_view_32(*direct));
                } else {
                    Ensure_Field_Rows(slot, field);
                    platform::image_routines::Field_Rotate90(
                        platform::picture_view(std::as_const(source)),
                        platform::picture_view_32(*direct), field);
                }
                d.m_Direct_Drawn = drawn;
            } else {
                Paint_Stretched(*p_box, Owed_Rotated_Target(),
                                QRect(part_left, 0, part_width, box.height()));
            }
        } else {
            // A turned field still owed from this stream's source would be built from the
            // frame and rows drawn now: it is dropped.
            if (d.m_Rotate_Owed_Slot == slot) d.m_Rotate_Owed = 0;
            d.m_Target_Owed[slot] = field;
            if (direct != nullptr) {
                const Drawing_State::Field_Key drawn{d.m_Generation, frame, slot, field, false};
                const bool converted =
                    Take_Prepared_Field(d, *p_box, drawn) ||
                    ((cached.rows & field_bit) == 0 && cached.kept &&
                     Convert_Kept_Doubled(*direct, field) == Decode_Status::Decoded);
                d.m_Direct_Drawn = drawn;
                if (!converted) {
                    // The field's rows of the source (left as they were when the frame
                    // could not be decoded).
                    Ensure_Field_Rows(slot, field);
                    platform::image_routines::deinterlaceFrame2(
                        platform::picture_view(std::as_const(source)),
                        platform::picture_view_32(*direct), field);
                }
            } else {
                Paint_Whole_Box(*p_box, Owed_Field_Target(slot));
            }
        }

        trap.line = 80;
        const int32_t first = st_.times.m_Trimmed_Start != 0 ? st_.times.m_Trimmed_Start : 1;
        st_.times.m_Effective_Time =
            static_cast<float>(int64_t{FieldNo - first} * st_.rec.m_ms_per_field);
        d.m_Drawn_Field = FieldNo;
        d.m_Drawn_Frame = frame;
        d.m_Drawn_Stream = Stream_Number;
        d.m_Drawn_Generation = d.m_Generation;
    });
}

void cls_AVI_handler::Prepare_Other_Field() {
    namespace ir = platform::image_routines;
    Drawing_State& d = st_.drawing;
    const Drawing_State::Field_Key drawn = d.m_Direct_Drawn;
    if (!File_open() || drawn.field == 0 || drawn.generation != d.m_Generation) return;
    Drawing_State::Field_Key other = drawn;
    other.field = drawn.field == ir::First_field ? ir::First_field + 1 : ir::First_field;
    if (d.m_Prepared_Of == other) return;
    const Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[drawn.slot];
    if (!cached.kept || cached.generation != d.m_Generation || cached.frame != drawn.frame) return;
    const int width = platform::dv_codec::Picture_width;
    const int height =
        st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
    const QSize size = drawn.rotated ? QSize(height, width) : QSize(width, height);
    d.m_Prepared_Of = {};
    if (d.m_Prepared.size() != size || d.m_Prepared.format() != QImage::Format_RGB32) {
        d.m_Prepared = Cache_Aligned_Image(size);
    }
    if (d.m_Prepared.isNull()) return;
    const platform::Picture_View_32 prepared = platform::picture_view_32(d.m_Prepared);
    if (drawn.rotated) {
        QImage* whole = Frame_32(drawn.slot, drawn.frame, other.field);
        if (whole == nullptr) return;
        ir::Lines_Rotate90_Doubled(Field_Lines(platform::picture_view_32(*whole), other.field),
                                   prepared);
    } else if (d.Decoder().convert_kept_doubled(prepared, Field_Rows(other.field)) !=
               Decode_Status::Decoded) {
        return;
    }
    d.m_Prepared_Of = other;
}

void cls_AVI_handler::Refresh_field(Device_Context* p_box, bool rotate) {
    if (p_box == nullptr) return;
    if (rotate) {
        Paint_Whole_Box(*p_box, Owed_Rotated_Target());
    } else if (is_DV()) {
        Paint_Whole_Box(*p_box, Owed_Field_Target(0));
    } else {
        const QSize box = p_box->surface_size();
        Blit_Frame(p_box, box.width(), box.height());
    }
}

void cls_AVI_handler::Force_Reread_Frame() {
    Drawing_State& d = st_.drawing;
    Build_Owed();
    d.m_Decode_Cache = {};
    d.m_Drawn_Field = 0;
}

void cls_AVI_handler::Forget_Drawn_Pictures() {
    // A new generation invalidates the decode cache, the field drawn last and the
    // overlay's sizing at once; the pictures a repaint takes its field from are cleared.
    Drawing_State& d = st_.drawing;
    ++d.m_Generation;
    for (QImage* picture :
         {&d.m_Deint_Source[0], &d.m_Deint_Source[1], &d.m_Deint_Source[2], &d.m_Deint_Target[0],
          &d.m_Deint_Target[1], &d.m_Deint_Target[2], &d.m_Rotate_Target}) {
        picture->fill(0U);  // black, without a painter (also after the application ended)
    }
    d.m_Target_Owed = {};
    d.m_Rotate_Owed = 0;
    Clear_Preloaded_Frames();
    d.m_Bitmaps_Read_In = false;
}

void cls_AVI_handler::Show_No_Field(std::size_t slot, Device_Context& box, const QRect& where) {
    Drawing_State& d = st_.drawing;
    // What the stream's pictures held belongs to another frame: a repaint of this field,
    // or a picture built of them later, shows the cleared picture as well.
    d.m_Deint_Source[slot].fill(0U);
    d.m_Deint_Target[slot].fill(0U);
    d.m_Target_Owed[slot] = 0;
    if (d.m_Rotate_Owed_Slot == slot) d.m_Rotate_Owed = 0;
    const QImage& source = d.m_Deint_Source[slot];
    Size_Picture(d.m_Rotate_Target, source.height(), source.width());
    d.m_Rotate_Target.fill(0U);
    d.m_Frame_32_Of = {};
    d.m_Prepared_Of = {};
    const QRect part = where.isNull() ? box.surface_rect() : where;
    box.paint(part, [&](QPainter& painter) { painter.fillRect(part, Qt::black); });
}

std::string cls_AVI_handler::DIB_sizes() const {
    const QImage& source = st_.drawing.m_Deint_Source[0];
    const QImage& target = st_.drawing.m_Deint_Target[0];
    return std::to_string(source.width()) + "," + std::to_string(source.height()) + " " +
           std::to_string(target.width()) + "," + std::to_string(target.height());
}

const QImage* cls_AVI_handler::Decoded_Frame() {
    QImage& picture = st_.drawing.m_Frame_Picture;
    const int height =
        st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
    Size_Picture(picture, platform::dv_codec::Picture_width, height);
    return Decode_Current_Frame(picture) == Decode_Status::Decoded ? &picture : nullptr;
}

QRect cls_AVI_handler::Header_Source_Rect(const QImage& frame) const {
    const QRect named(0, 0, st_.m_bmi.biWidth, st_.m_bmi.biHeight);
    const QRect part = named.intersected(frame.rect());
    return part.isEmpty() ? frame.rect() : part;
}

bool cls_AVI_handler::Decode_Onto(Device_Context& dc, const QRect& where,
                                  const std::optional<QRect>& source) {
    const QImage* frame = Decoded_Frame();
    if (frame == nullptr) return false;
    Paint_Part(dc, *frame, where, source.value_or(Header_Source_Rect(*frame)));
    return true;
}

bool cls_AVI_handler::Decode_Onto(QImage& picture, const QRect& where) {
    if (picture.isNull()) return false;
    Image_Device_Context dc(picture);
    return Decode_Onto(dc, where);
}

void cls_AVI_handler::Blit_Frame(Device_Context* hDC, int32_t Width, int32_t Height) {
    if (hDC == nullptr || !st_.rec.read.m_Frame_Read) return;
    Decode_Onto(*hDC, QRect(0, 0, Width, Height));
}

void cls_AVI_handler::Parse_DV_header() {
    DV_Timecode_module::DV_Header_Parse(Frame_address());
}

void cls_AVI_handler::Fill_PBox(Device_Context* p_box) {
    if (p_box == nullptr) return;
    p_box->paint(p_box->surface_rect(),
                 [&](QPainter& painter) { painter.fillRect(p_box->surface_rect(), Qt::black); });
}

void cls_AVI_handler::calculate_luminance() {
    Drawing_State& d = st_.drawing;
    for (std::size_t i = 0; i < d.m_Luminance.size(); ++i) {
        const auto& [a, b, c] = d.m_Luminance_Colours[i];
        d.m_Luminance[i] = vb::CInt((81.0 * a + 18.0 * b + c) / 100.0 + 1.0);
    }
}
