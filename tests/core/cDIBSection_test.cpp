/*
 * Checks a 24-bit bitmap class: its geometry, pixel layout, sampling statistics, resampling,
 * painting onto device contexts and change stamp. Pixels lie in memory as red, green, blue with
 * the top row first, each row padded to a multiple of 4 bytes, yet the brightness and resampling
 * code counts rows from the bottom. The helpers at the top translate between the two directions.
 * Create comes before anything that needs pixels, and a failed Create or ClearUp leaves an object
 * whose pointers are null but whose methods can still be called.
 */
#include "core/cDIBSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "core/Image_Device_Context.h"
#include "core/dib_test_helpers.h"
#include "platform/image_routines.h"

namespace {

using dib_test::error_of;
using dib_test::fill;
using dib_test::make;
using dib_test::pixel;
using dib_test::set_pixel;
using gdi::RGB;

// First byte of row `row` counted from the bottom of the picture.
uint8_t* row_from_bottom(cDIBSection& dib, int row) {
    // Memory starts with the top row, so bottom row 0 of a picture 6 high lies 5 strides in. The
    // 64-bit factor keeps the product from overflowing an int.
    return dib.DIBSectionBitsPtr() + int64_t{dib.Height() - 1 - row} * dib.BytesPerScanLine();
}

// Sets the first pixel of row `row` (counted from the bottom) to grey v.
void set_first_of_row(cDIBSection& dib, int row, uint8_t v) {
    // All three channels get the same value, so the channel sum of this pixel is 3 × v.
    uint8_t* p = row_from_bottom(dib, row);
    p[0] = p[1] = p[2] = v;
}

// The stride is width × 3 rounded up to a multiple of 4: width 1 gives 3 -> 4, width 2 gives 6 ->
// 8, width 3 gives 9 -> 12. The size is the stride times the height, so 3 × 5 takes 60 bytes.
TEST(cDIBSection, GeometryFollowsTheSize) {
    struct Case {
        int width, height, stride, size;
    };
    for (const Case c : {Case{720, 576, 2160, 1244160}, Case{1, 1, 4, 4}, Case{2, 2, 8, 16},
                         Case{3, 5, 12, 60}, Case{4, 1, 12, 12}}) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(c.width, c.height)) << c.width;
        EXPECT_EQ(dib.Width(), c.width);
        EXPECT_EQ(dib.Height(), c.height);
        EXPECT_EQ(dib.BytesPerScanLine(), c.stride) << c.width;
        EXPECT_EQ(dib.SizeImage(), c.size) << c.width;
        EXPECT_NE(dib.hDC(), nullptr);
        EXPECT_NE(dib.DIBSectionBitsPtr(), nullptr);
        EXPECT_EQ(dib.hDib(), dib.DIBSectionBitsPtr());
    }
}

TEST(cDIBSection, BitmapInformationAsFilledOnCreation) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 5));
    EXPECT_EQ(dib.SizeInfoHeader(), 40);
    EXPECT_EQ(dib.BitCount(), 24);
    EXPECT_EQ(dib.Planes(), 1);
    EXPECT_EQ(dib.Compression(), 0);
    EXPECT_EQ(dib.ClrUsed(), 0);
    EXPECT_EQ(dib.ClrImportant(), 0);
    EXPECT_EQ(dib.XPelsPerMeter(), 0);
    EXPECT_EQ(dib.YPelsPerMeter(), 0);
    // The record as platform calls and .bmp files take it: 44 little-endian bytes.
    const uint8_t expected[44] = {40, 0, 0,  0, 3, 0, 0, 0, 5,  0, 0, 0,
                                  1,  0, 24, 0, 0, 0, 0, 0, 60, 0, 0, 0};
    // The whole record is compared, including the bytes not listed in the array, which are zero.
    // The 60 is the image size: 5 rows of 12 bytes.
    EXPECT_EQ(std::memcmp(dib.Addr_InfoHeader(), expected, 44), 0);
}

TEST(cDIBSection, NewPixelsAreBlackPaddingIncluded) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 4));
    // Dirties the buffer, padding included, before creating the same size again, so memory reused
    // without clearing would be noticed.
    std::memset(dib.DIBSectionBitsPtr(), 0xAB, dib.SizeImage());
    ASSERT_TRUE(dib.Create(3, 4));
    const uint8_t* bits = dib.DIBSectionBitsPtr();
    EXPECT_TRUE(std::all_of(bits, bits + dib.SizeImage(), [](uint8_t b) { return b == 0; }));
}

TEST(cDIBSection, PixelsAreRedGreenBlueInRowsFromTheTop) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    set_pixel(dib, 1, 0, RGB(10, 20, 30));  // top row
    // Pixel x = 1 starts 3 bytes into the row.
    const uint8_t* top = dib.DIBSectionBitsPtr() + 3;
    EXPECT_EQ(top[0], 10);
    EXPECT_EQ(top[1], 20);
    EXPECT_EQ(top[2], 30);

    // The second row starts one stride on.
    uint8_t* bottom_right = dib.DIBSectionBitsPtr() + dib.BytesPerScanLine() + 6;
    bottom_right[0] = 1, bottom_right[1] = 2, bottom_right[2] = 3;
    EXPECT_EQ(pixel(dib, 2, 1), RGB(1, 2, 3));

    const QImage picture = dib.to_qimage();
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_EQ(picture.pixel(1, 0), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(1, 2, 3));

    // The view the decoder and the image routines take covers the same memory.
    const platform::Picture_View view = dib.picture_view();
    EXPECT_EQ(view.bits.data(), dib.DIBSectionBitsPtr());
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 2);
    EXPECT_EQ(view.stride, dib.BytesPerScanLine());
    EXPECT_EQ(view.bits.size(), size_t(dib.SizeImage()));
    // Mirrors left to right, not top to bottom: in a row of 3 pixels x = 1 stays where it is and x
    // = 2 moves to x = 0, each in its own row. The change appears in dib because the view shares
    // its memory.
    platform::image_routines::FlipImageRGB24(view);
    EXPECT_EQ(pixel(dib, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(pixel(dib, 0, 1), RGB(1, 2, 3));
}

TEST(cDIBSection, FailedCreateLeavesNoBitmap) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{0, 5}, Case{5, 0}, Case{-3, 4}, Case{100000, 100000}}) {
        cDIBSection dib;
        // A good bitmap exists first, so the failing call must also drop the old one. For 100000 ×
        // 100000 the byte count, 30 thousand million, does not fit in 32 bits.
        ASSERT_TRUE(dib.Create(8, 8));
        EXPECT_FALSE(dib.Create(c.width, c.height)) << c.width << "x" << c.height;
        // The requested size is kept even though there is no bitmap, so a width above zero does
        // not prove that pixels exist; the null pointers do.
        EXPECT_EQ(dib.Width(), c.width);
        EXPECT_EQ(dib.Height(), c.height);
        EXPECT_EQ(dib.hDC(), nullptr);
        EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
        // Members that touch pixels are safe without any.
        EXPECT_EQ(dib.Image_Brightness(), 0);
        EXPECT_EQ(dib.Image_Contrast(), 0);
        EXPECT_EQ(error_of([&] { dib.Pixel_Luminance(0, 0); }), 9);
        dib.RandomiseBits(true);
        EXPECT_EQ(dib.Resample(2, 2), nullptr);
        EXPECT_TRUE(dib.to_qimage().isNull());
    }
}

TEST(cDIBSection, ClearUpReleasesEverything) {
    cDIBSection dib, target;
    make(dib, 4, 4, RGB(1, 2, 3));
    ASSERT_TRUE(target.Create(4, 4));
    // Painting this way switches UseDrawDib on, which gives ClearUp something to switch off.
    // Create, in contrast, leaves the switch as it was.
    dib.DIB_PaintPicture(target.hDC());
    ASSERT_TRUE(dib.UseDrawDib());
    // This pointer is used again after ClearUp, so the context object has to outlive the bitmap it
    // drew on.
    Device_Context* kept = dib.hDC();

    dib.ClearUp();
    EXPECT_EQ(dib.hDC(), nullptr);
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_FALSE(dib.UseDrawDib());
    // A device context kept past ClearUp has no surface any more: drawing does nothing.
    EXPECT_TRUE(kept->surface_size().isEmpty());
    EXPECT_FALSE(kept->set_pixel(0, 0, 0));
    EXPECT_EQ(kept->get_pixel(0, 0), gdi::CLR_INVALID);
}

TEST(cDIBSection, StretchingStaysSwitchedOnAcrossCreate) {
    cDIBSection dib, target;
    make(dib, 2, 2, RGB(9, 9, 9));
    ASSERT_TRUE(target.Create(2, 2));
    EXPECT_FALSE(dib.UseDrawDib());
    dib.DIB_PaintPicture(target.hDC(), 0, 0, -1, -1, 0, 0, gdi::SRCCOPY);
    EXPECT_TRUE(dib.UseDrawDib());
    ASSERT_TRUE(dib.Create(5, 5));
    EXPECT_TRUE(dib.UseDrawDib());
    dib.UseDrawDib(false);
    EXPECT_FALSE(dib.UseDrawDib());
}

TEST(cDIBSection, BrightnessSamplesTheFirstPixelOfEveryFifthRow) {
    cDIBSection never;
    EXPECT_EQ(never.Image_Brightness(), 0);
    EXPECT_EQ(never.Image_Contrast(), 0);

    cDIBSection dib;
    ASSERT_TRUE(dib.Create(2, 11));
    fill(dib, RGB(255, 255, 255));  // everything not sampled is bright
    set_first_of_row(dib, 0, 10);   // sums 30, 60 and 120
    set_first_of_row(dib, 5, 20);
    set_first_of_row(dib, 10, 40);
    // With 11 rows the samples are rows 0, 5 and 10, so the mean is (30 + 60 + 120) / 3 = 70. The
    // contrast below is the mean distance from that value.
    EXPECT_EQ(dib.Image_Brightness(), 70);
    EXPECT_EQ(dib.Image_Contrast(), 33);  // (40 + 10 + 50) / 3

    // Rows count from the bottom: of 7 rows the bottom one and the second from the top.
    cDIBSection seven;
    ASSERT_TRUE(seven.Create(1, 7));
    set_pixel(seven, 0, 0, RGB(255, 255, 255));  // top row: not sampled
    // Row 5 from the bottom of 7 is y = 7 - 1 - 5 = 1. The two sums are 90 and 30, which gives the
    // mean of 60.
    set_pixel(seven, 0, 1, RGB(30, 30, 30));
    set_pixel(seven, 0, 6, RGB(10, 10, 10));
    EXPECT_EQ(seven.Image_Brightness(), 60);
}

TEST(cDIBSection, BrightnessAndContrastRoundHalfToEven) {
    // Height 6: the samples are rows 0 and 5 from the bottom; each sum sits in one byte.
    struct Case {
        uint8_t row0, row5;
        int brightness, contrast;
    };
    for (const Case c : {Case{0, 3, 2, 2},      // mean 1.5 -> 2; (2 + 1) / 2 -> 2
                         Case{0, 5, 2, 2},      // mean 2.5 -> 2; (2 + 3) / 2 -> 2
                         Case{0, 7, 4, 4},      // mean 3.5 -> 4; (4 + 3) / 2 -> 4
                         Case{3, 12, 8, 4}}) {  // mean 7.5 -> 8; (5 + 4) / 2 -> 4
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(1, 6));
        // Only the first byte of the pixel is set and the rest stays zero from Create, so the
        // channel sum can be any small number and not just a multiple of 3. That is what makes
        // means ending in .5 possible.
        row_from_bottom(dib, 0)[0] = c.row0;
        row_from_bottom(dib, 5)[0] = c.row5;
        EXPECT_EQ(dib.Image_Brightness(), c.brightness) << int(c.row0) << "," << int(c.row5);
        EXPECT_EQ(dib.Image_Contrast(), c.contrast) << int(c.row0) << "," << int(c.row5);
    }
}

TEST(cDIBSection, PixelLuminanceWeighsTheChannels) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(4, 3));
    set_pixel(dib, 1, 0, RGB(100, 200, 50));
    // The result fits weights of 0.3, 0.59 and 0.11 for red, green and blue: 30 + 118 + 5.5 =
    // 153.5.
    EXPECT_FLOAT_EQ(dib.Pixel_Luminance(1, 0), 153.5f);
    EXPECT_FLOAT_EQ(dib.Pixel_Luminance(1, 2), 0.0f);

    struct Case {
        int x, y, error;
    };
    // Coordinates just outside the picture give 9. Those beyond the 16-bit range give 6, and so
    // does 11000: it fits in 16 bits itself, but its byte offset 3 × 11000 = 33000 exceeds 32767.
    for (const Case c : {Case{4, 0, 9}, Case{0, 3, 9}, Case{-1, 0, 9}, Case{0, -1, 9},
                         Case{40000, 0, 6}, Case{0, -40000, 6}, Case{11000, 0, 6}}) {
        EXPECT_EQ(error_of([&] { dib.Pixel_Luminance(c.x, c.y); }), c.error) << c.x << "," << c.y;
    }
}

TEST(cDIBSection, RandomiseBitsFillsPixelsAndKeepsRowPadding) {
    for (const bool gray : {true, false}) {
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(3, 20));  // 9 pixel bytes and 3 padding bytes a row
        // The marker value makes both errors visible: a pixel that was skipped and a padding byte
        // that was written.
        std::memset(dib.DIBSectionBitsPtr(), 0xAB, dib.SizeImage());
        dib.RandomiseBits(gray);
        std::set<int32_t> colours;
        for (int row = 0; row < dib.Height(); ++row) {
            const uint8_t* p = dib.DIBSectionBitsPtr() + row * dib.BytesPerScanLine();
            for (int x = 0; x < 3; ++x, p += 3) {
                if (gray) {
                    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
                } else {
                    EXPECT_EQ(p[2], 0);  // blue
                }
                colours.insert(RGB(p[0], p[1], p[2]));
            }
            // After three pixels p has moved 9 bytes and points at the padding, which must still
            // hold the marker.
            EXPECT_EQ(p[0], 0xAB);
            EXPECT_EQ(p[1], 0xAB);
            EXPECT_EQ(p[2], 0xAB);
        }
        // The content is random, so only a spread is required: more than 10 different colours
        // among 60 pixels rules out a constant fill.
        EXPECT_GT(colours.size(), 10u) << gray;
    }
}

TEST(cDIBSection, ResampleToTheSameSizeIsAnExactCopy) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(720, 576));
    dib.RandomiseBits(false);
    // The stepping used for other sizes, (old - 1) / new, would be 719 / 720 here and would blend
    // neighbouring pixels. An exact copy therefore needs equal sizes to be handled differently.
    const auto same = dib.Resample(576, 720);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->to_qimage(), dib.to_qimage());

    const auto turned = dib.Resample(720, 576);  // height first: 576 wide, 720 high
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Width(), 576);
    EXPECT_EQ(turned->Height(), 720);
}

TEST(cDIBSection, ResampleInterpolatesAndRoundsHalfToEven) {
    // Source 3 × 2, rows counted from the bottom. Steps: x by 2 / 4 = 0.5, y by 1 / 2.
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    const uint8_t blue[2][3] = {{10, 13, 20}, {11, 14, 30}};
    const uint8_t green[2][3] = {{200, 100, 0}, {0, 0, 0}};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = row_from_bottom(dib, row) + 3 * x;
            // Red is the same everywhere and must come out as 7, so a mix-up between channels
            // shows. Green gives plain halves, while blue is chosen to hit the rounding rule.
            p[0] = 7, p[1] = green[row][x], p[2] = blue[row][x];
        }
    }
    const auto out = dib.Resample(2, 4);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Width(), 4);
    ASSERT_EQ(out->Height(), 2);
    // Bottom row 0 takes the source's bottom row; row 1 lies half way between rows 0 and 1, whose
    // halves round first (10.5 -> 10, 13.5 -> 14), then the column halves (11.5 -> 12, 16.5 ->
    // 16, 19.5 -> 20).
    const uint8_t want_blue[2][4] = {{10, 12, 13, 16}, {10, 12, 14, 20}};
    const uint8_t want_green[2][4] = {{200, 150, 100, 50}, {100, 75, 50, 25}};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = row_from_bottom(*out, row) + 3 * x;
            EXPECT_EQ(p[0], 7);
            EXPECT_EQ(p[1], want_green[row][x]) << "row " << row << " x " << x;
            // The last value of row 1 proves that rounding happens in two stages: 13.5 -> 14 and
            // 25 average to 19.5 -> 20, whereas unrounded values would give 19.25 -> 19.
            EXPECT_EQ(p[2], want_blue[row][x]) << "row " << row << " x " << x;
        }
    }
}

TEST(cDIBSection, ResampleCountsRowsFromTheBottom) {
    // Three rows to two: the steps of 2 / 2 take the bottom row and the middle one; the
    // top row falls away.
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(1, 3));
    set_pixel(dib, 0, 0, RGB(255, 0, 0));
    set_pixel(dib, 0, 1, RGB(0, 255, 0));
    set_pixel(dib, 0, 2, RGB(0, 0, 255));
    const auto out = dib.Resample(2, 1);
    ASSERT_NE(out, nullptr);
    // Output rows 0 and 1 from the bottom read source rows 0 and 1, so the upper output row shows
    // the source's middle row, green.
    EXPECT_EQ(pixel(*out, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(pixel(*out, 0, 1), RGB(0, 0, 255));
}

TEST(cDIBSection, ResampleOfTinySourcesAndBadSizes) {
    cDIBSection dot;
    make(dot, 1, 1, RGB(40, 50, 60));
    // With a single source pixel the steps are 0 / 3 = 0 and there is no neighbour to blend with,
    // so each output pixel must repeat the source.
    const auto big = dot.Resample(3, 3);
    ASSERT_NE(big, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(*big, x, y), RGB(40, 50, 60));

    EXPECT_EQ(dot.Resample(0, 5), nullptr);
    EXPECT_EQ(dot.Resample(5, -1), nullptr);
}

TEST(cDIBSection, PaintPictureAtItsOwnSizeCopiesExactly) {
    cDIBSection dib, target;
    ASSERT_TRUE(dib.Create(64, 48));
    dib.RandomiseBits(false);
    make(target, 70, 50, RGB(1, 1, 1));

    // A width and height of -1 stand for the bitmap's own size.
    dib.DIB_PaintPicture(target.hDC(), 3, 2, -1, -1, 0, 0, gdi::SRCCOPY);
    EXPECT_EQ(target.copy(QRect(3, 2, 64, 48)), dib.to_qimage());
    // The picture covers columns 3 to 66, so columns 2 and 67 are the nearest ones outside it and
    // must keep the fill colour.
    EXPECT_EQ(pixel(target, 2, 2), RGB(1, 1, 1));
    EXPECT_EQ(pixel(target, 67, 2), RGB(1, 1, 1));

    cDIBSection copy;
    make(copy, 64, 48, RGB(1, 1, 1));
    dib.PaintPicture(copy.hDC());
    EXPECT_EQ(copy.to_qimage(), dib.to_qimage());

    // The stretching paint ignores the raster operation: still a plain copy.
    make(copy, 64, 48, RGB(1, 1, 1));
    // If the operation were honoured, the fill value of 1 would flip the lowest bit of each
    // channel and the comparison would fail.
    dib.DIB_PaintPicture(copy.hDC(), 0, 0, -1, -1, 0, 0, gdi::SRCINVERT);
    EXPECT_EQ(copy.to_qimage(), dib.to_qimage());
}

TEST(cDIBSection, DrawDibStretchesOverTheWholeBox) {
    // Left column red, right column blue, stretched over a 10 × 4 box.
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(2, 2));
    for (int y = 0; y < 2; ++y) {
        set_pixel(dib, 0, y, RGB(255, 0, 0));
        set_pixel(dib, 1, y, RGB(0, 0, 255));
    }
    QImage box_image(10, 4, QImage::Format_RGB32);
    // Neither source colour contains green, so green left anywhere after the paint marks a pixel
    // the stretch did not cover.
    box_image.fill(qRgb(0, 255, 0));
    Image_Device_Context box(box_image);
    dib.DIB_DrawDib(&box);
    EXPECT_TRUE(dib.UseDrawDib());
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(box_image.pixel(0, y), qRgb(255, 0, 0));
        EXPECT_EQ(box_image.pixel(9, y), qRgb(0, 0, 255));
        for (int x = 0; x < 10; ++x) EXPECT_EQ(qGreen(box_image.pixel(x, y)), 0) << x;
    }
    // Smooth: the middle lies between the two colours.
    EXPECT_GT(qRed(box_image.pixel(5, 1)), 0);
    EXPECT_GT(qBlue(box_image.pixel(5, 1)), 0);

    // The right half only: the box turns blue.
    dib.DIB_DrawDib2(&box, 0, 1, 1, 2);
    // The part starts at row 0, column 1: the row comes before the column in the argument list.
    // Read the other way round, it would take in the red column.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(box_image.pixel(x, y), qRgb(0, 0, 255));
}

TEST(cDIBSection, BlockTransfersCombineByTheRasterOperation) {
    struct Case {
        int32_t raster_op;
        uint8_t result;
    };
    // The low four bits, 1100 in the source and 1010 in the target, cover all pairings of a source
    // bit with a target bit. Or gives 1110, and gives 1000, exclusive or gives 0110.
    for (const Case c :
         {Case{gdi::SRCCOPY, 0x0C}, Case{gdi::SRCPAINT, 0x0E}, Case{gdi::SRCAND, 0x08},
          Case{gdi::SRCINVERT, 0x06}, Case{gdi::NOTSRCCOPY, 0xF3}, Case{gdi::BLACKNESS, 0x00},
          Case{gdi::WHITENESS, 0xFF}}) {
        cDIBSection source, target;
        make(source, 2, 2, RGB(0x0C, 0x0C, 0x0C));
        make(target, 2, 2, RGB(0x0A, 0x0A, 0x0A));
        source.PaintPicture(target.hDC(), 0, 0, -1, -1, 0, 0, c.raster_op);
        EXPECT_EQ(pixel(target, 1, 1), RGB(c.result, c.result, c.result)) << c.raster_op;
    }
}

TEST(cDIBSection, BlockTransfersStayOnTheSurfaces) {
    cDIBSection source, target;
    ASSERT_TRUE(source.Create(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) set_pixel(source, x, y, RGB(x * 10, y * 10, 0));
    make(target, 3, 3, RGB(1, 1, 1));

    source.PaintPicture(target.hDC(), 1, 1);  // 4 × 4 onto the last 2 × 2 of the target
    EXPECT_EQ(pixel(target, 0, 0), RGB(1, 1, 1));
    EXPECT_EQ(pixel(target, 1, 1), RGB(0, 0, 0));
    // Source pixel (1, 1) lands here, since the copy starts at target (1, 1).
    EXPECT_EQ(pixel(target, 2, 2), RGB(10, 10, 0));

    source.PaintPicture(target.hDC(), -1, 0, 2, 1, 2, 3);  // starts off the left edge
    // The first of the two columns falls at x = -1 and is cut off. The source start must move with
    // it, from column 2 to column 3, so pixel (3, 3) arrives here.
    EXPECT_EQ(pixel(target, 0, 0), RGB(30, 30, 0));

    const QImage before = target.to_qimage();
    // Extreme positions and sizes, where a plain x + width could overflow an int. The second call
    // ends at INT_MIN + INT_MAX = -1, just left of the surface. None of these may change a pixel.
    source.PaintPicture(target.hDC(), INT_MAX, INT_MAX);
    source.PaintPicture(target.hDC(), INT_MIN, 0, INT_MAX, INT_MAX, INT_MAX, 0);
    source.DIB_PaintPicture(target.hDC(), INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    source.PaintPicture(nullptr);
    source.DIB_PaintPicture(nullptr);
    EXPECT_EQ(target.to_qimage(), before);

    // Into this bitmap at (0, 0) from another device context.
    target.LoadPictureBlt(source.hDC(), 1, 2, -1, -1, gdi::SRCCOPY);
    // The copy reads from source (1, 2) onward, so target (0, 0) takes (10, 20, 0) and target (2,
    // 1) takes source (3, 3).
    EXPECT_EQ(pixel(target, 0, 0), RGB(10, 20, 0));
    EXPECT_EQ(pixel(target, 2, 1), RGB(30, 30, 0));
    EXPECT_EQ(pixel(target, 2, 2), RGB(10, 10, 0));  // beyond the source's last row: kept
}

TEST(cDIBSection, CreateFromPictureCopiesAnUprightPicture) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) picture.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    ASSERT_EQ(dib.Width(), 3);
    ASSERT_EQ(dib.Height(), 2);
    EXPECT_EQ(pixel(dib, 2, 0), RGB(100, 0, 7));
    EXPECT_EQ(pixel(dib, 1, 1), RGB(50, 100, 7));
    EXPECT_EQ(dib.to_qimage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));

    // A null picture also discards the bitmap made just before; the old pixels are not kept.
    dib.CreateFromPicture(QImage());
    EXPECT_EQ(dib.hDC(), nullptr);
}

}  // namespace

namespace {

TEST(cDIBSection, ItsStampChangesWithEveryPossibleChangeAndOnlyThen) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(8, 4));
    // Going through a const reference picks the read-only access. The same calls made on dib
    // itself hand out writable memory and count as changes.
    const cDIBSection& reader = dib;
    uint64_t last = dib.Changes();
    // Compares with the previous stamp and then remembers the new one, so each check covers only
    // the steps since the last check.
    const auto changed = [&] {
        const bool yes = dib.Changes() != last;
        last = dib.Changes();
        return yes;
    };
    // Reading leaves it.
    (void)reader.picture_view();
    (void)reader.DIBSectionBitsPtr();
    (void)reader.copy(QRect(0, 0, 2, 2));
    (void)dib.hDC()->get_pixel(1, 1);
    EXPECT_FALSE(changed());
    // Drawing, handing out the pixels for writing, making it anew: each a new stamp.
    dib.hDC()->paint(QRect(0, 0, 8, 4), [](QPainter& p) { p.fillRect(0, 0, 2, 2, Qt::red); });
    EXPECT_TRUE(changed());
    dib.hDC()->set_pixel(3, 3, 0x00FF00);
    EXPECT_TRUE(changed());
    (void)dib.picture_view();
    // Nothing was written here. Handing out a writable view is enough for a new stamp, because
    // later writes through it cannot be observed.
    EXPECT_TRUE(changed());
    (void)dib.DIBSectionBitsPtr();
    EXPECT_TRUE(changed());
    ASSERT_TRUE(dib.Create(8, 4));
    EXPECT_TRUE(changed());
    // Another bitmap never has the same stamp.
    cDIBSection other;
    ASSERT_TRUE(other.Create(8, 4));
    EXPECT_NE(other.Changes(), dib.Changes());
}

}  // namespace
