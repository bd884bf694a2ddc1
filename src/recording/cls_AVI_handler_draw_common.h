#pragma once
// Painting helpers the drawing files of the recording class share: a picture (or a part
// of it) stretched onto a rectangle of a device context, whole-box paints, and making a
// picture of a given size.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstddef>
#include <utility>

#include "core/Device_Context.h"
#include "core/Image_Device_Context.h"
#include "platform/image_routines.h"
#include "platform/picture_view.h"
#include "recording/cls_AVI_handler_draw_state.h"

namespace cls_AVI_handler_draw {

// Paints the `source` part of a picture stretched onto the rectangle `where` of a device
// context; smooth stretching when the sizes differ, a plain copy when they match.
inline void Paint_Part(Device_Context& dc, const QImage& picture, const QRect& where,
                       const QRect& source) {
    if (picture.isNull() || where.isEmpty() || source.isEmpty()) return;
    // A whole picture of the box's own size and format lying inside the box: its rows are
    // copied as they are (the field step of the viewer).
    if (where.size() == source.size() && source == picture.rect() &&
        QRect(QPoint(0, 0), dc.surface_size()).contains(where) &&
        picture.format() == QImage::Format_RGB888) {
        dc.write_area(picture, where.topLeft());
        return;
    }
    dc.paint(where, [&](QPainter& painter) {
        if (where.size() != source.size()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter.drawImage(where, picture, source);
    });
}

// Paints a whole picture stretched onto the rectangle `where` of a device context.
inline void Paint_Stretched(Device_Context& dc, const QImage& picture, const QRect& where) {
    Paint_Part(dc, picture, where, picture.rect());
}

// Paints a whole picture stretched over the whole surface of a box.
inline void Paint_Whole_Box(Device_Context& box, const QImage& picture) {
    Paint_Stretched(box, picture, box.surface_rect());
}

// Paints a whole picture stretched over the whole of another picture.
inline void Stretch_Into(QImage& target, const QImage& picture) {
    Image_Device_Context dc(target);
    Paint_Whole_Box(dc, picture);
}

// Makes `picture` a black RGB picture of the size unless it already is an RGB picture of
// that size (then its pixels stay).
inline void Size_Picture(QImage& picture, int width, int height) {
    if (picture.width() == width && picture.height() == height &&
        picture.format() == QImage::Format_RGB888) {
        return;
    }
    picture = QImage(width, height, QImage::Format_RGB888);
    picture.fill(Qt::black);
}

// The box's own picture when a field of `size` can be written into it pixel for pixel (a
// picture in memory in the screen's 32-bit format, of that size); null otherwise.
inline QImage* Box_Picture_Of_Size(Device_Context& box, QSize size) {
    QImage* picture = box.surface_image();
    if (picture == nullptr || picture->format() != QImage::Format_RGB32 ||
        picture->size() != size) {
        return nullptr;
    }
    return picture;
}

// A stream's line-doubled field, built from its source first when the field was written
// straight into the box.
inline const QImage& Field_Target(Drawing_State& d, std::size_t slot) {
    QImage& target = d.m_Deint_Target[slot];
    if (const int field = std::exchange(d.m_Target_Owed[slot], 0); field != 0) {
        platform::image_routines::deinterlaceFrame2(
            platform::picture_view(std::as_const(d.m_Deint_Source[slot])),
            platform::picture_view(target), field);
    }
    return target;
}

// The turned field, built from its stream's source first when the field was written
// straight into the box.
inline const QImage& Rotated_Field_Target(Drawing_State& d) {
    if (const int field = std::exchange(d.m_Rotate_Owed, 0); field != 0) {
        const QImage& source = d.m_Deint_Source[d.m_Rotate_Owed_Slot];
        Size_Picture(d.m_Rotate_Target, source.height(), source.width());
        platform::image_routines::Field_Rotate90(platform::picture_view(source),
                                                 platform::picture_view(d.m_Rotate_Target), field);
    }
    return d.m_Rotate_Target;
}

// Builds every picture a field written straight into the box left behind, before the
// sources they are built from change.
inline void Build_Owed_Pictures(Drawing_State& d) {
    for (std::size_t slot = 0; slot < d.m_Deint_Target.size(); ++slot) Field_Target(d, slot);
    Rotated_Field_Target(d);
}

}  // namespace cls_AVI_handler_draw
