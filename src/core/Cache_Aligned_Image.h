#pragma once
// A 32-bit picture (Format_RGB32) whose rows begin on cache-line boundaries, so that a
// field can be written into it a whole cache line at a time; a picture of Qt's own making
// when no such memory can be had.
#include <QImage>
#include <QSize>

QImage Cache_Aligned_Image(QSize size);
