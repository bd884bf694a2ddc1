// Field drawing by copying lines: the whole frame decoded at the recording's size, the
// field's lines each copied twice into a second picture, that picture stretched onto
// the box; and the line doubling of one bitmap into another without the image routines.
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "core/Device_Context.h"
#include "core/Error_Trap.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"
#include "recording/cls_AVI_handler_draw_common.h"

namespace {

using namespace cls_AVI_handler_draw;

// Copies row `from` of a picture over row `to` of another of the same width; rows off
// the picture are left out.
void Copy_Row(const QImage& source, int from, QImage& target, int to) {
    if (from < 0 || from >= source.height() || to < 0 || to >= target.height()) return;
    std::memcpy(target.scanLine(to), source.constScanLine(from),
                static_cast<std::size_t>(std::min(source.bytesPerLine(), target.bytesPerLine())));
}

}  // namespace

void cls_AVI_handler::Draw_Field(int32_t FieldNo, Device_Context* p_box, bool Reversed,
                                 int16_t Stream_Number) {
    try {
        if (FieldNo == 0 || p_box == nullptr) return;
        Drawing_State& d = st_.drawing;
        const int width = st_.rec.Width;
        const int height = st_.rec.Height;
        if (FieldNo == d.m_Drawn_Field && Stream_Number == d.m_Drawn_Stream &&
            d.m_Drawn_Generation == d.m_Generation) {
            // The same field again: the field picture copied at the recording's size.
            if (!d.m_Field_Picture.isNull()) {
                Paint_Part(*p_box, d.m_Field_Picture, QRect(0, 0, width, height),
                           QRect(0, 0, width, height));
            }
            return;
        }
        if (st_.File_name.empty()) return;

        Set_Field_To_Show(FieldNo);
        Read_Frame(st_.times.m_Eff_Frame, Stream_Number);
        Size_Picture(d.m_Memory_Picture, width, height);
        if (!Decode_Onto(d.m_Memory_Picture, QRect(0, 0, width, height))) return;
        int field = st_.times.m_Field_To_Show;
        if (Reversed) field = field == 1 ? 2 : 1;
        Size_Picture(d.m_Field_Picture, width, height);

        // Field 1 is the odd lines (counted from 0 at the top), field 2 the even ones;
        // each is copied over itself and the line below.
        for (int line = field == 1 ? 1 : 2; line <= height - 1; line += 2) {
            Copy_Row(d.m_Memory_Picture, line, d.m_Field_Picture, line);
            Copy_Row(d.m_Memory_Picture, line, d.m_Field_Picture, line + 1);
        }
        Paint_Whole_Box(*p_box, d.m_Field_Picture);
        d.m_Drawn_Field = FieldNo;
        d.m_Drawn_Stream = Stream_Number;
        d.m_Drawn_Generation = d.m_Generation;
    } catch (...) {
        // This drawing ends silently on any failure; the box keeps its picture.
    }
}

void cls_AVI_handler::Deinterlace_DIBS(cDIBSection& pic_target, const cDIBSection& pic_source) {
    Error_Trap trap("Deinterlace_DIBS", cls_AVI_handler_common::Class_Kind,
                    cls_AVI_handler_common::Class_Name);
    trap.run([&] {
        trap.line = 10;
        const int height = pic_source.Height();
        if (pic_source.DIBSectionBitsPtr() == nullptr ||
            pic_target.DIBSectionBitsPtr() == nullptr || pic_target.Width() != pic_source.Width() ||
            pic_target.Height() != height) {
            platform::raise_error(platform::vb_err::Invalid_procedure_call,
                                  "Deinterlace_DIBS needs two bitmaps of one size");
        }
        trap.line = 20;
        const auto row_bytes = static_cast<std::size_t>(pic_source.BytesPerScanLine());
        std::memcpy(pic_target.DIBSectionBitsPtr(), pic_source.DIBSectionBitsPtr(),
                    row_bytes * static_cast<std::size_t>(height));
        // Rows are counted as a bottom-up bitmap stores them: row i from the bottom is
        // picture row height - 1 - i. Each kept row is copied over the row above it.
        const auto picture_row = [height](int i) { return height - 1 - i; };
        const uint8_t* from = pic_source.DIBSectionBitsPtr();
        uint8_t* to = pic_target.DIBSectionBitsPtr();
        for (int i = st_.times.m_Field_To_Show == 1 ? 2 : 1; i <= height - 2; i += 2) {
            std::memcpy(to + row_bytes * static_cast<std::size_t>(picture_row(i + 1)),
                        from + row_bytes * static_cast<std::size_t>(picture_row(i)), row_bytes);
        }
    });
}
