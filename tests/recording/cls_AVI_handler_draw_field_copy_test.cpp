// Field drawing by copying lines, and line doubling of one bitmap into another: which
// lines each field keeps, repaints without decoding, and bitmaps that do not match.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <vector>

#include "core/cDIBSection.h"
#include "draw_test_support.h"

namespace {

using namespace draw_test;

// A frame of FFmpeg's decode with the lines of a field copied over themselves and the line
// below, starting at `first_line`; the lines before it black.
QImage copied_field(int frame, int first_line) {
    const QImage decoded = ffmpeg_frame(frame);
    QImage out(W, H, QImage::Format_RGB888);
    out.fill(Qt::black);
    for (int y = first_line; y < H; y += 2) {
        for (const int to : {y, y + 1}) {
            if (to < H) std::memcpy(out.scanLine(to), decoded.constScanLine(y), Row);
        }
    }
    return out;
}

TEST_F(Draw_Test, CopiedFieldKeepsTheFieldsLinesEachTwice) {
    open(dv::pal_test_pattern());
    QImage picture(W, H, QImage::Format_RGB888);
    Image_Device_Context box(picture);

    rec.Draw_Field(7, &box, false, 1);  // frame 4, field 1: the odd lines
    EXPECT_EQ(picture, copied_field(4, 1));
    EXPECT_EQ(decodes(), 1);

    picture.fill(Qt::green);
    rec.Draw_Field(7, &box, false, 1);  // the same field: a repaint
    EXPECT_EQ(picture, copied_field(4, 1));
    EXPECT_EQ(decodes(), 1);

    cls_AVI_handler fresh;
    fresh.Open_File(path("clip.dv"));
    fresh.Draw_Field(7, &box, true, 1);  // reversed: the even lines from line 2
    EXPECT_EQ(picture, copied_field(4, 2));

    // Field 0 draws nothing.
    picture.fill(Qt::green);
    const QImage before = picture;
    rec.Draw_Field(0, &box, false, 1);
    EXPECT_EQ(picture, before);
    EXPECT_TRUE(reports.empty());
}

// A bitmap whose rows (from the top) are filled with the grey value 10 × (row + 1).
std::unique_ptr<cDIBSection> striped(int width, int height) {
    auto bitmap = std::make_unique<cDIBSection>();
    bitmap->Create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = 10 * (y + 1);
            bitmap->hDC()->set_pixel(x, y, v | v << 8 | v << 16);
        }
    }
    return bitmap;
}

// The grey value of each row of a bitmap, from the top.
std::vector<int> rows_of(cDIBSection& bitmap) {
    std::vector<int> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        rows.push_back(static_cast<int>(bitmap.hDC()->get_pixel(0, y) & 0xFF));
    }
    return rows;
}

TEST_F(Draw_Test, DeinterlacedBitmapsDoubleTheFieldCountedFromTheBottom) {
    const auto source = striped(4, 6);
    cDIBSection target;
    target.Create(4, 6);
    cls_AVI_handler rec_rows;

    // Field 1: the rows 1, 3, 5 from the bottom are each copied over the row above.
    rec_rows.Set_Field_To_Show(1);
    rec_rows.Deinterlace_DIBS(target, *source);
    EXPECT_EQ(rows_of(target), (std::vector<int>{20, 20, 40, 40, 50, 60}));

    rec_rows.Set_Field_To_Show(2);
    rec_rows.Deinterlace_DIBS(target, *source);
    EXPECT_EQ(rows_of(target), (std::vector<int>{10, 30, 30, 50, 50, 60}));
    EXPECT_TRUE(reports.empty());

    // Bitmaps of two sizes are refused and reported; the target stays as it was.
    const auto small = striped(4, 4);
    rec_rows.Deinterlace_DIBS(target, *small);
    EXPECT_EQ(rows_of(target), (std::vector<int>{10, 30, 30, 50, 50, 60}));
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Deinterlace_DIBS of Class Module cls_AVI_handler"});
}

TEST_F(Draw_Test, FilledBoxIsBlack) {
    QImage picture(30, 20, QImage::Format_RGB888);
    picture.fill(Qt::green);
    Image_Device_Context box(picture);
    rec.Fill_PBox(&box);
    QImage black(30, 20, QImage::Format_RGB888);
    black.fill(Qt::black);
    EXPECT_EQ(picture, black);
}

}  // namespace
