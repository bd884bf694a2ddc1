#pragma once
// Painting helpers the drawing files of the recording class share: a picture (or a part
// of it) stretched onto a rectangle of a device context, whole-box paints, and making a
// picture of a given size.
#include <QImage>
#include <QPainter>
#include <QRect>

#include "core/Device_Context.h"
#include "core/Image_Device_Context.h"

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

}  // namespace cls_AVI_handler_draw
