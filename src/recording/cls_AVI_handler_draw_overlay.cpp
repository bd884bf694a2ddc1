// The overlay pictures outside the play loop: a frame stored as the overlay's source or
// target, the overlay started again from the current frame, the current field kept as
// the first frame, and the blend of the current picture with that first frame.
#include <utility>

#include "core/Device_Context.h"
#include "core/mTrace.h"
#include "platform/image_routines.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_draw_common.h"

namespace {

using namespace cls_AVI_handler_draw;

}  // namespace

void cls_AVI_handler::Restore_target(int32_t Frameno) {
    Size_Overlay(st_.rec.Width, st_.rec.Height);
    Read_Frame(Frameno, 1);
    st_.m_bmi.biSizeImage = static_cast<uint32_t>(st_.rec.m_Frame_Size);
    Decode_Onto(st_.drawing.m_OL_Target, QRect(0, 0, st_.rec.Width, st_.rec.Height));
}

void cls_AVI_handler::Store_frame(int32_t Frameno, std::string_view bitmap) {
    Size_Overlay(st_.rec.Width, st_.rec.Height);
    Drawing_State& d = st_.drawing;
    QImage* target = bitmap == "source"   ? &d.m_OL_Source
                     : bitmap == "target" ? &d.m_OL_Target
                                          : nullptr;
    if (!File_open()) return;
    if (Frameno == 0) Frameno = 1;
    Read_Frame(Frameno, 1);
    st_.m_bmi.biSizeImage = static_cast<uint32_t>(st_.rec.m_Frame_Size);
    if (target != nullptr) Decode_Onto(*target, QRect(0, 0, st_.rec.Width, st_.rec.Height));
}

void cls_AVI_handler::Reset_Overlay(Device_Context* p_box) {
    Drawing_State& d = st_.drawing;
    if (d.m_Overlay_Mode == 0) return;
    QImage& start = d.m_Overlay_Mode == 4 ? d.m_OL_First_Frame : d.m_OL_Target;
    Decode_Onto(start, start.rect());
    if (p_box != nullptr) Paint_Whole_Box(*p_box, d.m_OL_Target);
}

void cls_AVI_handler::Store_OL_Source() {
    Drawing_State& d = st_.drawing;
    if (d.m_OL_Generation != d.m_Generation) {
        mTrace::Trace("Store_OL_source create DIB:s");
        Size_Overlay(st_.rec.Width, st_.rec.Height);
    }
    mTrace::Trace("Store_OL_source deinterlaceFrame2");
    if (is_DV()) {
        // The field to show of the frame stream 1 decoded last, line-doubled at the
        // frame's size and stretched over the first frame when that has the box's size.
        const QImage& decoded = d.m_Deint_Source[0];
        if (decoded.isNull() || d.m_OL_First_Frame.isNull()) return;
        Ensure_Field_Rows(0, st_.times.m_Field_To_Show);
        QImage field(decoded.size(), QImage::Format_RGB888);
        platform::image_routines::deinterlaceFrame2(platform::picture_view(decoded),
                                                    platform::picture_view(field),
                                                    st_.times.m_Field_To_Show);
        if (field.size() == d.m_OL_First_Frame.size()) {
            d.m_OL_First_Frame = std::move(field);
        } else {
            Stretch_Into(d.m_OL_First_Frame, field);
        }
    } else {
        d.m_OL_First_Frame = QImage();
        Size_Picture(d.m_OL_First_Frame, st_.rec.Width, st_.rec.Height);
        Decode_Onto(d.m_OL_First_Frame, d.m_OL_First_Frame.rect());
    }
}

void cls_AVI_handler::A_Blend(Device_Context* p_box) {
    Drawing_State& d = st_.drawing;
    Owed_Field_Target(0);
    QImage& current = d.m_Deint_Target[0];
    if (!is_DV()) {
        current = QImage();
        Size_Picture(current, st_.rec.Width, st_.rec.Height);
        Decode_Onto(current, current.rect());
    }
    if (current.isNull() || d.m_OL_Target.isNull() || d.m_OL_First_Frame.isNull()) return;
    // The overlay pictures may have the box's size: the current picture is blended at it.
    QImage source = current;
    if (source.size() != d.m_OL_Target.size()) {
        source = QImage(d.m_OL_Target.size(), QImage::Format_RGB888);
        Stretch_Into(source, current);
    }
    platform::image_routines::ABlend(
        platform::picture_view(std::as_const(source)), platform::picture_view(d.m_OL_Target),
        platform::picture_view(std::as_const(d.m_OL_First_Frame)), d.m_Blend_Factor);
    if (p_box != nullptr) Paint_Whole_Box(*p_box, d.m_OL_Target);
}
