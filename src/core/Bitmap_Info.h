#pragma once
#include <bit>
#include <cstdint>

// The 44-byte bitmap information: the 40-byte header followed by one colour-table entry,
// in the byte layout .bmp files use (little-endian, no padding).
struct Bitmap_Info {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows in the file bottom-up
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 24;
    uint32_t biCompression = 0;  // uncompressed RGB
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
    uint32_t Colour_Entry = 0;

    // Describes a picture of the given size and byte count; keeps the compression code
    // and the bit depth.
    void Describe_Frame(int32_t width, int32_t height, int32_t bytes) {
        biSize = 40;
        biWidth = width;
        biHeight = height;
        biPlanes = 1;
        biSizeImage = static_cast<uint32_t>(bytes);
        biXPelsPerMeter = 0;
        biYPelsPerMeter = 0;
        biClrUsed = 0;
        biClrImportant = 0;
    }
};
static_assert(sizeof(Bitmap_Info) == 44);
static_assert(std::endian::native == std::endian::little);
