/*
 * Gives surfaces a default way to paint: copy, draw, write back.
 */
#include "core/Device_Context.h"

bool Device_Context::paint(const QRect& area, const std::function<void(QPainter&)>& draw) {
    const QRect surface = surface_rect();
    if (surface.isEmpty()) return false;
    const QRect part = area.intersected(surface);
    if (part.isEmpty()) return true;
    QImage pixels = read_area(part);
    {
        QPainter painter(&pixels);
        // Puts the picture's point (part.left(), part.top()) on pixel (0, 0) of the copy, so
        // `draw` can keep using picture coordinates.
        painter.translate(-part.left(), -part.top());
        draw(painter);
    }
    write_area(pixels, part.topLeft());
    return true;
}
