/*
 * Rounds each row up to whole 64-byte lines, so 20 pixels (80 bytes) take 128, and has the image
 * free the memory with its last copy.
 */
#include "core/Cache_Aligned_Image.h"

#include <cstdlib>

QImage Cache_Aligned_Image(QSize size) {
    constexpr qsizetype line = 64;
    const qsizetype row_bytes = (qsizetype{size.width()} * 4 + line - 1) / line * line;
    // A multiple of 64, as std::aligned_alloc expects of its size.
    const auto bytes = static_cast<std::size_t>(row_bytes * size.height());
    void* pixels = bytes > 0 ? std::aligned_alloc(line, bytes) : nullptr;
    if (pixels == nullptr) return QImage(size, QImage::Format_RGB32);
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), row_bytes, QImage::Format_RGB32,
        [](void* memory) { std::free(memory); }, pixels);
}
