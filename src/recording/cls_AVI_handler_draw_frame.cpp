// Whole-frame drawing: the play loop's frame stretched over the box, a frame into a
// bitmap at the recording's own size, turned, mirrored, cut to the selection, blended
// over the frames since frame 1, panned, and every frame decoded ahead into bitmaps.
#include <QPainter>
#include <utility>

#include "core/Device_Context.h"
#include "core/Error_Trap.h"
#include "core/mTrace.h"
#include "platform/image_routines.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"
#include "recording/cls_AVI_handler_draw_common.h"

namespace {

using namespace cls_AVI_handler_draw;
namespace ir = platform::image_routines;

// Blends a frame into the overlay target by the overlay mode (2 lighten, 3 darken,
// 4 towards the first frame by the blend factor; other modes leave it as it is).
void Blend_Overlay(Drawing_State& d) {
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
            ir::ABlend(source, target, platform::picture_view(std::as_const(d.m_OL_First_Frame)),
                       d.m_Blend_Factor);
            break;
        default:
            break;
    }
}

}  // namespace

void cls_AVI_handler::Size_Overlay(int width, int height) {
    Drawing_State& d = st_.drawing;
    if (d.m_OL_Generation == d.m_Generation || width <= 0 || height <= 0) return;
    for (QImage* picture : {&d.m_OL_Source, &d.m_OL_Target, &d.m_OL_First_Frame}) {
        *picture = QImage();
        Size_Picture(*picture, width, height);
    }
    d.m_OL_Generation = d.m_Generation;
}

void cls_AVI_handler::Read_ff() {
    Drawing_State& d = st_.drawing;
    if (d.m_OL_First_Frame.isNull()) return;
    Read_Frame(1, 1);
    Decode_Onto(d.m_OL_First_Frame, d.m_OL_First_Frame.rect());
}

void cls_AVI_handler::Draw_Frame(int32_t& Frameno, Device_Context* p_box, bool mirror,
                                 int16_t Stream_Number, Device_Context* To_DC, bool rotate) {
    Error_Trap trap("Draw_frame", cls_AVI_handler_common::Class_Kind,
                    cls_AVI_handler_common::Class_Name);
    trap.run([&] {
        trap.line = 10;
        mTrace::Trace("*Draw_frame1, Frameno = ", Frameno);
        Drawing_State& d = st_.drawing;

        // Frames read in ahead: the frame's own bitmap at its own size.
        if (d.m_Bitmaps_Read_In) {
            if (Frameno < 1 || static_cast<std::size_t>(Frameno) > d.m_Frame_Bitmaps.size()) {
                platform::raise_error(platform::vb_err::Subscript_out_of_range,
                                      "No bitmap of frame " + std::to_string(Frameno));
            }
            if (p_box != nullptr) d.m_Frame_Bitmaps[Frameno - 1]->DIB_PaintPicture(p_box);
            return;
        }
        if (!File_open()) return;
        const QSize box = p_box != nullptr ? p_box->surface_size() : QSize();

        // The overlay pictures take the size of the first box drawn into after opening.
        trap.line = 20;
        if (!box.isEmpty()) Size_Overlay(box.width(), box.height());

        trap.line = 30;
        if (Frameno == 0) Frameno = 1;
        st_.times.m_Last_Frame = Frameno;
        Read_Frame(Frameno, Stream_Number);
        st_.m_bmi.biSizeImage = static_cast<uint32_t>(st_.rec.m_Frame_Size);
        // A frame that cannot be read (the reader told why) or that the decoder refuses
        // (told here) is shown as a cleared picture, not as the frame drawn before.
        const int32_t frameno = Frameno;
        const auto no_frame = [&] {
            if (st_.rec.read.m_Frame_Read) Tell_Refused_Frame(frameno);
            Device_Context* target = To_DC != nullptr ? To_DC : p_box;
            if (target == nullptr) return;
            const QRect whole = To_DC != nullptr ? QRect(0, 0, st_.rec.Width, st_.rec.Height)
                                                 : target->surface_rect();
            target->paint(whole, [&](QPainter& painter) { painter.fillRect(whole, Qt::black); });
        };
        if (!st_.rec.read.m_Frame_Read) return no_frame();

        trap.line = 40;
        if (rotate) {
            const QImage* frame = Decoded_Frame();
            if (frame == nullptr) return no_frame();
            if (p_box == nullptr) return;
            Size_Picture(d.m_Rotate_Target, frame->height(), frame->width());
            d.m_Rotate_Owed = 0;
            ir::Rotate90(platform::picture_view(*frame), platform::picture_view(d.m_Rotate_Target));
            Paint_Whole_Box(*p_box, d.m_Rotate_Target);
            return;
        }

        trap.line = 50;
        if (st_.m_Flip || mirror) {
            if (p_box == nullptr || d.m_OL_Target.isNull()) return;
            if (!Decode_Onto(d.m_OL_Target, d.m_OL_Target.rect())) return no_frame();
            ir::FlipImageRGB24(platform::picture_view(d.m_OL_Target));
            Paint_Whole_Box(*p_box, d.m_OL_Target);
            return;
        }

        trap.line = 60;
        const Drawing_State::Selection_Rect& sel = d.m_Selection;
        if (sel.has_selrect) {
            if (p_box == nullptr) return;
            if (!Decode_Onto(*p_box, p_box->surface_rect(),
                             QRect(sel.left, sel.top, sel.width, sel.height))) {
                return no_frame();
            }
        } else if (d.m_Overlay_Mode == 0) {
            if (To_DC != nullptr) {
                if (!Decode_Onto(*To_DC, QRect(0, 0, st_.rec.Width, st_.rec.Height))) {
                    return no_frame();
                }
            } else if (p_box != nullptr) {
                if (!Decode_Onto(*p_box, p_box->surface_rect())) return no_frame();
            }
        } else if (d.m_Overlay_Mode > 0 && p_box != nullptr && !d.m_OL_Target.isNull()) {
            trap.line = 70;
            if (Frameno == 1) {
                if (!Decode_Onto(d.m_OL_Target, d.m_OL_Target.rect())) return no_frame();
                Read_ff();
            } else {
                if (!Decode_Onto(d.m_OL_Source, d.m_OL_Source.rect())) return no_frame();
                Blend_Overlay(d);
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

void cls_AVI_handler::Draw_Panned_frame(int32_t Frameno, Device_Context* p_box, int32_t PanX,
                                        int32_t PanY) {
    if (p_box == nullptr) return;
    Read_Frame(Frameno, 1);
    // A box-sized part of the frame at the frame's own scale; the part of the box the
    // frame does not reach keeps what it showed.
    const QRect box = p_box->surface_rect();
    const QImage* frame = Decoded_Frame();
    if (frame == nullptr) return;
    const QRect part = QRect(PanX, PanY, box.width(), box.height()).intersected(frame->rect());
    if (part.isEmpty()) return;
    Paint_Part(*p_box, *frame, part.translated(-PanX, -PanY), part);
}

void cls_AVI_handler::Refresh_frame(int32_t /*Frameno*/, Device_Context* p_box) {
    Error_Trap trap("Refresh_frame", cls_AVI_handler_common::Class_Kind,
                    cls_AVI_handler_common::Class_Name);
    trap.run([&] {
        trap.line = 10;
        if (p_box == nullptr) return;
        const Drawing_State& d = st_.drawing;
        if (d.m_Overlay_Mode > 0) {
            Paint_Whole_Box(*p_box, d.m_OL_Target);
        } else if (st_.rec.read.m_Frame_Read) {
            trap.line = 20;
            Decode_Onto(*p_box, p_box->surface_rect());
        }
    });
}

void cls_AVI_handler::Clear_Preloaded_Frames() {
    st_.drawing.m_Frame_Bitmaps.clear();
}

void cls_AVI_handler::Read_In_Bitmaps() {
    Drawing_State& d = st_.drawing;
    // Reading in again starts from the file, not from the bitmaps read before.
    d.m_Bitmaps_Read_In = false;
    Clear_Preloaded_Frames();
    const int32_t frames = st_.rec.num_frames;
    d.m_Frame_Bitmaps.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    for (int32_t frame = 1; frame <= frames; ++frame) {
        auto bitmap = std::make_unique<cDIBSection>();
        if (!bitmap->Create(st_.rec.Width, st_.rec.Height)) {
            // Out of memory: what was read in stays unused and drawing goes on from the file.
            Clear_Preloaded_Frames();
            platform::raise_error(platform::vb_err::Out_of_memory,
                                  "No memory for the bitmap of frame " + std::to_string(frame));
        }
        int32_t number = frame;
        Draw_Frame(number, nullptr, false, 1, bitmap->hDC(), false);
        d.m_Frame_Bitmaps.push_back(std::move(bitmap));
    }
    d.m_Bitmaps_Read_In = true;
}
