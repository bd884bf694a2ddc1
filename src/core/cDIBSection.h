#pragma once
// cDIBSection: the program's picture in memory. A 24-bit bitmap whose pixel memory other
// code reads and writes in place through its address (the DV decoder, the image
// routines, the capture), with a device context of its own for drawing on it.
//
// Pixel layout: the program's pictures are QImages of Format_RGB888, as the decoder and
// the image routines take them (platform::Picture_View):
//   - 3 bytes a pixel: red, green, blue;
//   - rows from the top down: pixel (x, y) starts at byte y × stride + 3x;
//   - row stride BytesPerScanLine = Width × 3 rounded up to a multiple of 4; the bytes
//     past Width × 3 belong to no pixel.
// Only the .bmp file keeps the classic layout (blue, green, red; bottom row first), and
// the measures and the resampling count rows from the bottom of the picture, so their
// results are those of a bottom-up bitmap.
//
// The device context (hDC) draws in picture coordinates with Qt; painting out goes to any
// device context, stretched smoothly (the "DrawDib" path) or copied block by block.
// Callers borrow the pixel address; it changes with every Create and ends with ClearUp.
#include <QImage>
#include <QRect>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Bitmap_Info.h"
#include "core/Counted_Device_Context.h"
#include "core/gdi_values.h"
#include "platform/picture_view.h"

class cDIBSection {
  public:
    cDIBSection();
    ~cDIBSection();
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // Identifying text set by the owner, for its trace lines.
    void ID_string(std::string text) { m_ID_string = std::move(text); }
    const std::string& ID_string() const { return m_ID_string; }

    // Whether smooth stretching ("DrawDib") is switched on for this instance. It switches
    // on at the first stretched paint and stays on across re-creation until ClearUp.
    bool UseDrawDib() const { return m_DrawDib_Open; }
    void UseDrawDib(bool use) { m_DrawDib_Open = use; }

    // Fills the bitmap information for width × height and makes a black picture of that
    // size, row padding zeroed too; sets the stretch source size. False when no bitmap was
    // made (size not positive, image size beyond 32 bits, or no memory).
    bool CreateDIB(int32_t width, int32_t height);
    // (Re)creates the bitmap: releases the old one first; keeps UseDrawDib. The bitmap
    // information holds the size asked for even when this fails.
    bool Create(int32_t width, int32_t height);
    // Makes this bitmap a copy of a picture (any format); a null picture leaves the
    // instance without a bitmap.
    void CreateFromPicture(const QImage& picture);

    int32_t BytesPerScanLine() const {
        return static_cast<int32_t>((int64_t{m_Info.biWidth} * 3 + 3) & ~int64_t{3});
    }
    int32_t Width() const { return m_Info.biWidth; }
    int32_t Height() const { return m_Info.biHeight; }
    int32_t SizeImage() const { return static_cast<int32_t>(m_Info.biSizeImage); }

    const Bitmap_Info& Bitmap_Information() const { return m_Info; }
    const uint8_t* Addr_InfoHeader() const { return reinterpret_cast<const uint8_t*>(&m_Info); }
    int16_t BitCount() const { return static_cast<int16_t>(m_Info.biBitCount); }
    int16_t ClrImportant() const { return static_cast<int16_t>(m_Info.biClrImportant); }
    int16_t ClrUsed() const { return static_cast<int16_t>(m_Info.biClrUsed); }
    int32_t Compression() const { return static_cast<int32_t>(m_Info.biCompression); }
    int16_t Planes() const { return static_cast<int16_t>(m_Info.biPlanes); }
    int32_t SizeInfoHeader() const { return static_cast<int32_t>(m_Info.biSize); }
    int32_t XPelsPerMeter() const { return m_Info.biXPelsPerMeter; }
    int32_t YPelsPerMeter() const { return m_Info.biYPelsPerMeter; }

    // Mean of blue + green + red over the first pixel of every fifth row counted from the
    // bottom of the picture (rows 0, 5, 10, ...), rounded half to even; 0 without pixels.
    int16_t Image_Brightness() const;
    // Mean absolute deviation of the same samples from their rounded mean; 0 without pixels.
    int16_t Image_Contrast() const;
    // 0.59 green + 0.3 red + 0.11 blue of pixel (x, y), y from the top. x and y are taken
    // as 16-bit numbers: VbError 6 (Overflow) when they, or 3 × x, leave that range;
    // VbError 9 (Subscript out of range) for a point off the bitmap.
    float Pixel_Luminance(int32_t x, int32_t y) const;

    // Block transfer from a device context into this bitmap at (0, 0); a negative width or
    // height stands for this bitmap's own.
    void LoadPictureBlt(const Device_Context* source, int32_t source_left, int32_t source_top,
                        int32_t width = -1, int32_t height = -1, int32_t raster_op = gdi::SRCCOPY);

    // Writes the bitmap as a .bmp file: 14-byte file header, the 44-byte bitmap
    // information, then the pixel rows from byte 58, bottom row first, blue, green, red,
    // each BytesPerScanLine bytes with the row padding as it is in memory. A file that
    // cannot be created raises VbError 17 with the system's text and nothing is written;
    // a failed or short write gives False (the part written stays). False without a
    // bitmap.
    bool SavePicture(const std::string& file_name) const;

    // Paints the whole bitmap stretched over the whole surface of `box`.
    void DIB_DrawDib(Device_Context* box);
    // Paints the given source rectangle stretched over the whole surface of `box`.
    void DIB_DrawDib2(Device_Context* box, int16_t source_top, int16_t source_left,
                      int16_t source_width, int16_t source_height);
    // Paints the bitmap onto a device context at the destination rectangle (a negative
    // width or height stands for the bitmap's own), stretching the source rectangle at
    // (source left, source top) of the stretch source size onto it. The raster operation
    // is not used on this path. A failure shows "DIB_paintpicture error".
    void DIB_PaintPicture(Device_Context* dc, int32_t left = 0, int32_t top = 0, int32_t width = -1,
                          int32_t height = -1, int32_t source_left = 0, int32_t source_top = 0,
                          int32_t raster_op = gdi::SRCCOPY);
    // Block transfer of width × height pixels from (source left, source top) of this
    // bitmap to (left, top) of the device context, never stretched; a negative width or
    // height stands for the bitmap's own.
    void PaintPicture(Device_Context* dc, int32_t left = 0, int32_t top = 0, int32_t width = -1,
                      int32_t height = -1, int32_t source_left = 0, int32_t source_top = 0,
                      int32_t raster_op = gdi::SRCCOPY);

    // The device context; nullptr while there is no bitmap. It lives as long as this
    // object and always draws on the present bitmap; one kept past ClearUp has no surface.
    Device_Context* hDC() { return has_bitmap() ? &m_DC : nullptr; }
    // The bitmap's identity; nullptr while there is none.
    const void* hDib() const { return DIBSectionBitsPtr(); }
    // First byte of the pixel memory (top row first); nullptr while there is none.
    uint8_t* DIBSectionBitsPtr() {
        m_Changes = Next_Change_Stamp();
        return has_bitmap() ? m_Image.bits() : nullptr;
    }
    const uint8_t* DIBSectionBitsPtr() const {
        return has_bitmap() ? m_Image.constBits() : nullptr;
    }
    // The pixels as the decoder and the image routines take them; empty without a bitmap.
    platform::Picture_View picture_view();
    platform::Const_Picture_View picture_view() const;

    // A new stamp at every change the bitmap may have had: re-creation, drawing through its
    // device context, and every hand-out of its pixels for writing. The same stamp means
    // the same pixels of the same bitmap, so a reader may keep what it worked out of them.
    uint64_t Changes() const { return m_Changes; }

    // Fills every pixel with noise, seeded from the time of day: grey (blue = green =
    // red) or, when gray is False, blue 0 and random green and red. Row padding stays.
    void RandomiseBits(bool gray);

    // Releases the bitmap and switches stretching off.
    void ClearUp();

    // A copy resized to new width × new height by bilinear interpolation (an exact copy
    // when the size is the same); none when the new bitmap cannot be made. Note the
    // order: height first.
    std::unique_ptr<cDIBSection> Resample(int32_t new_height, int32_t new_width) const;

    // A copy (Format_RGB888) of the part of the picture that lies on the bitmap, or of
    // the whole picture; a null image without a bitmap. The copies share no memory with
    // the bitmap.
    QImage copy(const QRect& part) const;
    QImage to_qimage() const { return copy(QRect(0, 0, Width(), Height())); }

  private:
    bool has_bitmap() const { return !m_Image.isNull(); }
    // Pixel row `row` counted from the bottom of the picture.
    const uint8_t* row_from_bottom(int64_t row) const;
    uint8_t* row_from_bottom(int64_t row);
    // Blue + green + red of the first pixel of every fifth row from the bottom.
    std::vector<int> Brightness_Samples() const;
    // The pixel rows as a .bmp file holds them: bottom row first, blue, green, red.
    std::vector<uint8_t> File_Rows() const;
    void stretch_onto(Device_Context& dc, const QRectF& target, const QRectF& source);

    // Never shared with another QImage, so its pixel address holds until re-creation.
    QImage m_Image;
    bool m_DrawDib_Open = false;
    Bitmap_Info m_Info;
    int32_t m_DrawDib_Source_Width = 0;
    int32_t m_DrawDib_Source_Height = 0;
    std::string m_ID_string;
    uint64_t m_Changes = Next_Change_Stamp();
    Counted_Device_Context m_DC{m_Image, m_Changes};
};
