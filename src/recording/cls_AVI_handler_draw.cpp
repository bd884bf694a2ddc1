// Field and frame drawing: a frame decoded once per stream into that stream's source
// picture, its field line-doubled into the stream's target picture, optionally turned a
// quarter turn, and painted onto a picture box. Pictures are decoded at the frame's own
// size and painted stretched to the box (1:1 when the box has the picture's size).
#include <QPainter>
#include <cmath>
#include <string>
#include <utility>

#include "core/Device_Context.h"
#include "core/Error_Trap.h"
#include "core/mTrace.h"
#include "platform/image_routines.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using platform::dv_codec::Decode_Status;

// Paints a picture stretched onto the rectangle of a box.
void Paint_Stretched(Device_Context& box, const QImage& picture, const QRect& where) {
    if (picture.isNull() || where.isEmpty()) return;
    box.paint(where, [&](QPainter& painter) {
        if (where.size() != picture.size()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter.drawImage(where, picture);
    });
}

void Paint_Whole_Box(Device_Context& box, const QImage& picture) {
    Paint_Stretched(box, picture, box.surface_rect());
}

// Makes `picture` an RGB picture of the size unless it already is one.
void Size_Picture(QImage& picture, int width, int height) {
    if (picture.width() == width && picture.height() == height &&
        picture.format() == QImage::Format_RGB888) {
        return;
    }
    picture = QImage(width, height, QImage::Format_RGB888);
    picture.fill(Qt::black);
}

std::size_t Stream_Slot(int16_t stream) {
    if (stream < 1 || stream > Drawing_State::Streams) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range, "No such stream to draw");
    }
    return static_cast<std::size_t>(stream - 1);
}

}  // namespace

Decode_Status cls_AVI_handler::Decode_Current_Frame(QImage& picture) {
    Drawing_State& d = st_.drawing;
    const platform::Picture_View view = platform::picture_view(picture);
    if (d.decoder) return d.decoder(Frame_address(), view);
    if (!d.own_decoder) d.own_decoder = std::make_unique<platform::dv_codec::DV_Decoder>();
    return d.own_decoder->decode(Frame_address(), view);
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
            Paint_Whole_Box(*p_box, d.m_Deint_Target[slot]);
            return;
        }
        if (st_.File_name.empty()) return;

        trap.line = 30;
        Set_Field_To_Show(FieldNo);
        const int32_t frame = st_.times.m_Eff_Frame;
        Read_Frame(frame, Stream_Number);

        // The stream's pictures follow the recording's line count.
        trap.line = 40;
        const int width = platform::dv_codec::Picture_width;
        const int height =
            st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
        QImage& source = d.m_Deint_Source[slot];
        QImage& target = d.m_Deint_Target[slot];
        if (target.height() != height || source.height() != height) {
            Size_Picture(source, width, height);
            Size_Picture(target, width, height);
            d.m_Decode_Cache[slot] = {};
        }

        // One decode per frame and stream: the second field uses the same decode. A
        // refused frame leaves the picture as it was and is tried again next time.
        trap.line = 50;
        Drawing_State::Cache_Entry& cached = d.m_Decode_Cache[slot];
        if (cached.generation != d.m_Generation || cached.frame != frame) {
            cached = {};
            if (Decode_Current_Frame(source) == Decode_Status::Decoded) {
                cached = {d.m_Generation, frame};
            }
        }

        trap.line = 60;
        platform::image_routines::deinterlaceFrame2(platform::picture_view(std::as_const(source)),
                                                    platform::picture_view(target),
                                                    st_.times.m_Field_To_Show);

        trap.line = 70;
        if (rotate) {
            Size_Picture(d.m_Rotate_Target, target.height(), target.width());
            platform::image_routines::Rotate90(platform::picture_view(std::as_const(target)),
                                               platform::picture_view(d.m_Rotate_Target));
            const QSize box = p_box->surface_size();
            const bool halves = st_.rec.m_Num_Streams == 2 && !d.m_Single_Stream;
            const int w = halves ? static_cast<int>(std::lround(box.width() / 2.0)) : box.width();
            const int x = (Stream_Number == 2 && !d.m_Single_Stream) ? w : 0;
            Paint_Stretched(*p_box, d.m_Rotate_Target, QRect(x, 0, w, box.height()));
        } else {
            Paint_Whole_Box(*p_box, target);
        }

        trap.line = 80;
        const int32_t first = st_.times.m_Trimmed_Start != 0 ? st_.times.m_Trimmed_Start : 1;
        st_.times.m_Effective_Time =
            static_cast<float>(int64_t{FieldNo - first} * st_.rec.m_ms_per_field);
        d.m_Drawn_Field = FieldNo;
        d.m_Drawn_Stream = Stream_Number;
        d.m_Drawn_Generation = d.m_Generation;
    });
}

void cls_AVI_handler::Refresh_field(Device_Context* p_box, bool rotate) {
    if (p_box == nullptr) return;
    Drawing_State& d = st_.drawing;
    if (rotate) {
        Paint_Whole_Box(*p_box, d.m_Rotate_Target);
    } else if (is_DV()) {
        Paint_Whole_Box(*p_box, d.m_Deint_Target[0]);
    } else {
        const QSize box = p_box->surface_size();
        Blit_Frame(p_box, box.width(), box.height());
    }
}

void cls_AVI_handler::Blit_Frame(Device_Context* hDC, int32_t Width, int32_t Height) {
    if (hDC == nullptr || !st_.rec.read.m_Frame_Read) return;
    const int height =
        st_.rec.NTSC ? platform::dv_codec::NTSC_height : platform::dv_codec::PAL_height;
    QImage picture(platform::dv_codec::Picture_width, height, QImage::Format_RGB888);
    if (Decode_Current_Frame(picture) != Decode_Status::Decoded) return;
    Paint_Stretched(*hDC, picture, QRect(0, 0, Width, Height));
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

void cls_AVI_handler::Read_ff() {
    Drawing_State& d = st_.drawing;
    if (d.m_OL_First_Frame.isNull()) return;
    Read_Frame(1, 1);
    if (const QImage* frame = Decoded_Frame()) {
        d.m_OL_First_Frame = frame->scaled(d.m_OL_First_Frame.size(), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
    }
}

void cls_AVI_handler::Draw_Frame(int32_t& Frameno, Device_Context* p_box, bool mirror,
                                 int16_t Stream_Number, Device_Context* To_DC, bool rotate) {
    Error_Trap trap("Draw_frame", cls_AVI_handler_common::Class_Kind,
                    cls_AVI_handler_common::Class_Name);
    trap.run([&] {
        trap.line = 10;
        mTrace::Trace("*Draw_frame1, Frameno = ", Frameno);
        if (!File_open()) return;
        Drawing_State& d = st_.drawing;
        const QSize box = p_box != nullptr ? p_box->surface_size() : QSize();

        // The overlay pictures take the size of the first box drawn into after opening.
        trap.line = 20;
        if (d.m_OL_Generation != d.m_Generation && !box.isEmpty()) {
            for (QImage* picture : {&d.m_OL_Source, &d.m_OL_Target, &d.m_OL_First_Frame}) {
                *picture = QImage();
                Size_Picture(*picture, box.width(), box.height());
            }
            d.m_OL_Generation = d.m_Generation;
        }

        trap.line = 30;
        if (Frameno == 0) Frameno = 1;
        st_.times.m_Last_Frame = Frameno;
        Read_Frame(Frameno, Stream_Number);
        st_.m_bmi.biSizeImage = st_.rec.m_Frame_Size;

        trap.line = 40;
        if (rotate) {
            const QImage* frame = Decoded_Frame();
            if (frame == nullptr || p_box == nullptr) return;
            Size_Picture(d.m_Rotate_Target, frame->height(), frame->width());
            platform::image_routines::Rotate90(platform::picture_view(*frame),
                                               platform::picture_view(d.m_Rotate_Target));
            Paint_Whole_Box(*p_box, d.m_Rotate_Target);
            return;
        }

        trap.line = 50;
        if (st_.m_Flip || mirror) {
            const QImage* frame = Decoded_Frame();
            if (frame == nullptr || p_box == nullptr || d.m_OL_Target.isNull()) return;
            d.m_OL_Target = frame->scaled(d.m_OL_Target.size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
            platform::image_routines::FlipImageRGB24(platform::picture_view(d.m_OL_Target));
            Paint_Whole_Box(*p_box, d.m_OL_Target);
            return;
        }

        trap.line = 60;
        if (d.m_Overlay_Mode == 0) {
            const QImage* frame = Decoded_Frame();
            if (frame == nullptr) return;
            if (To_DC != nullptr) {
                Paint_Stretched(*To_DC, *frame, QRect(0, 0, st_.rec.Width, st_.rec.Height));
            } else if (p_box != nullptr) {
                Paint_Whole_Box(*p_box, *frame);
            }
        } else if (d.m_Overlay_Mode > 0 && p_box != nullptr && !d.m_OL_Target.isNull()) {
            trap.line = 70;
            const QImage* frame = Decoded_Frame();
            if (frame == nullptr) return;
            const QImage scaled = frame->scaled(d.m_OL_Target.size(), Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation);
            if (Frameno == 1) {
                d.m_OL_Target = scaled;
                Read_ff();
            } else {
                d.m_OL_Source = scaled;
                namespace ir = platform::image_routines;
                const auto source = platform::picture_view(std::as_const(d.m_OL_Source));
                const auto target = platform::picture_view(d.m_OL_Target);
                switch (d.m_Overlay_Mode) {
                    case 2:
                        ir::LBlend(source, target, ir::LBlend_lighten);
                        break;
                    case 3:
                        ir::LBlend(source, target, ir::LBlend_darken);
                        break;
                    case 4:
                        ir::ABlend(source, target,
                                   platform::picture_view(std::as_const(d.m_OL_First_Frame)),
                                   d.m_Blend_Factor);
                        break;
                    default:
                        break;
                }
            }
            Paint_Whole_Box(*p_box, d.m_OL_Target);
        } else {
            return;
        }

        trap.line = 80;
        st_.times.m_Effective_Time =
            static_cast<float>(int64_t{st_.rec.read.m_Current_Frame - 1} * st_.rec.m_ms_per_frame);
    });
}
