/*
 * Makes, fills and releases the bitmap, and hands out its pixels. Create releases the old bitmap
 * before CreateDIB makes the new one, and CreateFromPicture then draws the picture onto it.
 * Whatever may alter pixels here renews the change stamp, on which readers rely to keep results.
 */
#include "core/cDIBSection.h"

#include <cstring>
#include <limits>

#include "core/Block_Transfer.h"

cDIBSection::cDIBSection() = default;

cDIBSection::~cDIBSection() {
    ClearUp();
}

bool cDIBSection::CreateDIB(int32_t width, int32_t height) {
    m_Changes = Next_Change_Stamp();
    // Dropped first, so each failure below leaves no bitmap, though the size asked for is
    // recorded.
    m_Image = QImage();
    m_Info = Bitmap_Info{};
    m_Info.biWidth = width;
    m_Info.biHeight = height;
    m_DrawDib_Source_Width = width;
    m_DrawDib_Source_Height = height;
    if (width <= 0 || height <= 0) return false;
    // Computed in 64 bits: 30000 × 30000 needs 90000 × 30000 = 2,700,000,000 bytes, which is
    // beyond int32 and refused.
    const int64_t size = int64_t{BytesPerScanLine()} * height;
    if (size > std::numeric_limits<int32_t>::max()) return false;
    m_Info.biSizeImage = static_cast<uint32_t>(size);
    QImage image(width, height, QImage::Format_RGB888);
    // The image's own row stride must equal ours, because sizes and row copies are reckoned with
    // BytesPerScanLine.
    if (image.isNull() || image.bytesPerLine() != BytesPerScanLine()) return false;
    // A new QImage holds uninitialised memory, padding included.
    std::memset(image.bits(), 0, static_cast<size_t>(image.sizeInBytes()));
    m_Image = std::move(image);
    return true;
}

bool cDIBSection::Create(int32_t width, int32_t height) {
    // Saved because ClearUp switches it off; after a failed creation it stays off.
    const bool drawdib = UseDrawDib();
    ClearUp();
    if (!CreateDIB(width, height)) return false;
    UseDrawDib(drawdib);
    m_DrawDib_Source_Width = width;
    m_DrawDib_Source_Height = height;
    return true;
}

void cDIBSection::CreateFromPicture(const QImage& picture) {
    if (!Create(picture.width(), picture.height())) return;
    QImage source = picture;
    Image_Device_Context source_dc(source);
    LoadPictureBlt(&source_dc, 0, 0, -1, -1, gdi::SRCCOPY);
    m_DrawDib_Source_Width = picture.width();
    m_DrawDib_Source_Height = picture.height();
}

void cDIBSection::ClearUp() {
    m_Changes = Next_Change_Stamp();
    m_Image = QImage();
    m_DrawDib_Open = false;
}

void cDIBSection::LoadPictureBlt(const Device_Context* source, int32_t source_left,
                                 int32_t source_top, int32_t width, int32_t height,
                                 int32_t raster_op) {
    if (!source || !has_bitmap()) return;
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    Block_Transfer(*source, source_left, source_top, m_DC, 0, 0, width, height, raster_op);
}

platform::Picture_View cDIBSection::picture_view() {
    // Renewed at the hand-out, since later writes through the view cannot be seen from here.
    m_Changes = Next_Change_Stamp();
    return has_bitmap() ? platform::picture_view(m_Image) : platform::Picture_View{};
}

platform::Const_Picture_View cDIBSection::picture_view() const {
    return has_bitmap() ? platform::picture_view(m_Image) : platform::Const_Picture_View{};
}

QImage cDIBSection::copy(const QRect& part) const {
    if (!has_bitmap()) return {};
    // Clipped because QImage::copy would fill the parts outside with blank pixels: on a bitmap 10
    // wide, columns 8 to 12 give just 8 and 9.
    const QRect area = part.intersected(m_Image.rect());
    if (area.isEmpty()) return {};
    return m_Image.copy(area);
}

const uint8_t* cDIBSection::row_from_bottom(int64_t row) const {
    return m_Image.constScanLine(static_cast<int>(Height() - 1 - row));
}

uint8_t* cDIBSection::row_from_bottom(int64_t row) {
    m_Changes = Next_Change_Stamp();
    return m_Image.scanLine(static_cast<int>(Height() - 1 - row));
}
