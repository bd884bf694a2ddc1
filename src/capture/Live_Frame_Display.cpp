/*
 * Decodes a DV frame into a picture and lays the drawn marks over it. Display decodes into field_,
 * turns that into rotated_ when asked, and fits the result to the caller's picture; both buffers
 * are reused from frame to frame. Lay_Overlay changes the same picture, so it has to follow
 * Display or the frame would cover the marks.
 */
#include "capture/Live_Frame_Display.h"

#include <QPainter>
#include <vector>

#include "core/cDIBSection.h"
#include "core/gdi_values.h"
#include "platform/image_routines.h"
#include "platform/picture_view.h"

namespace {

// Copies `source` onto `target`, stretched when the sizes differ.
void Fill_Picture(const QImage& source, QImage& target) {
    if (source.size() == target.size()) {
        target = source.copy();
        return;
    }
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target.rect(), source);
}

}  // namespace

bool Live_Frame_Display::Display(std::span<const uint8_t> frame, bool rotate, bool line_double,
                                 QImage& picture) {
    namespace dv = platform::dv_codec;
    // A longer buffer is cut to one PAL frame; a shorter one goes on as it is.
    if (frame.size() > dv::PAL_frame_size) frame = frame.first(dv::PAL_frame_size);
    if (dv::frame_system(frame) != dv::DV_System::PAL) return false;
    if (decoder_.decode(frame, platform::picture_view(field_)) != dv::Decode_Status::Decoded) {
        // The picture is still untouched here, because decoding writes only to field_.
        return false;
    }
    if (!rotate) {
        Fill_Picture(field_, picture);
        return true;
    }
    // Doubling works on rows, so it has to come before the turn, which makes columns of them.
    if (line_double) platform::image_routines::linedouble(platform::picture_view(field_));
    platform::image_routines::Rotate90(platform::picture_view(std::as_const(field_)),
                                       platform::picture_view(rotated_), false);
    Fill_Picture(rotated_, picture);
    return true;
}

void Lay_Overlay(const cDIBSection& overlay, QImage& picture, int32_t transparent_colour) {
    const platform::Const_Picture_View source = overlay.picture_view();
    if (source.width <= 0 || source.height <= 0 || picture.isNull()) return;
    // The colour's byte order is changed for the copy: red, 0x0000FF with red lowest, becomes
    // 0xFF0000.
    platform::image_routines::Transparent_Blt(source, platform::picture_view(picture), 0, 0,
                                              picture.width(), picture.height(),
                                              gdi::RRGGBB_of(transparent_colour));
}
