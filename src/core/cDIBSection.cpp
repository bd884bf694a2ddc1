#include "core/cDIBSection.h"

#include <cstring>
#include <limits>

#include "core/Block_Transfer.h"
#include "core/Image_Device_Context.h"

cDIBSection::cDIBSection() = default;

cDIBSection::~cDIBSection() {
    ClearUp();
}

bool cDIBSection::CreateDIB(int32_t width, int32_t height) {
    m_Bits.reset();
    m_Info = Bitmap_Info{};
    m_Info.biWidth = width;
    m_Info.biHeight = height;
    m_DrawDib_Source_Width = width;
    m_DrawDib_Source_Height = height;
    if (width <= 0 || height <= 0) return false;
    const int64_t size = int64_t{BytesPerScanLine()} * height;
    if (size > std::numeric_limits<int32_t>::max()) return false;
    m_Info.biSizeImage = static_cast<uint32_t>(size);
    // calloc: the memory starts black, padding included, and untouched pages cost nothing.
    m_Bits.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)));
    return m_Bits != nullptr;
}

bool cDIBSection::Create(int32_t width, int32_t height) {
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
    m_Bits.reset();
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

QImage cDIBSection::upright_copy(const QRect& part) const {
    if (!has_bitmap()) return {};
    const QRect area = part.intersected(QRect(0, 0, Width(), Height()));
    if (area.isEmpty()) return {};
    QImage out(area.size(), QImage::Format_BGR888);
    const int64_t stride = BytesPerScanLine();
    for (int row = 0; row < area.height(); ++row) {
        const int64_t memory_row = Height() - 1 - (area.top() + row);
        std::memcpy(out.scanLine(row),
                    m_Bits.get() + memory_row * stride + int64_t{area.left()} * 3,
                    size_t(area.width()) * 3);
    }
    return out;
}
