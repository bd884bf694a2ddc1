#include "platform/image_routines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "platform/vb_error.h"

namespace {
namespace ir = platform::image_routines;
using platform::picture_view;

// A picture whose every pixel tells where it came from: R = x, G = y, B = tag.
QImage numbered(int width, int height, uint8_t tag = 7) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, tag));
    }
    return image;
}

// Where each pixel of a numbered picture came from, row by row, as "x,y" pairs.
std::vector<std::vector<std::pair<int, int>>> origins(const QImage& image) {
    std::vector<std::vector<std::pair<int, int>>> rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rows[y].emplace_back(qRed(p), qGreen(p));
        }
    }
    return rows;
}

// A picture whose pixels differ from their neighbours in every channel.
QImage patterned(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 251, y % 241, (x ^ y) & 255));
    return image;
}

QImage filled(int width, int height, uint8_t value) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(qRgb(value, value, value));
    return image;
}

// Runs a routine that must refuse its pictures, and checks the error it raises.
template <typename Call>
void expect_refused(Call call, const std::string& routine) {
    try {
        call();
        ADD_FAILURE() << routine << " accepted what it should refuse";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
        EXPECT_NE(e.description().find(routine), std::string::npos) << e.description();
    }
}

TEST(Rotate90, TurnsClockwiseIntoAPictureOfSwappedSize) {
    // 3 wide, 2 high (rows padded to 4 bytes): the top row becomes the right column.
    const QImage source = numbered(3, 2);
    QImage target(2, 3, QImage::Format_RGB888);
    ir::Rotate90(picture_view(source), picture_view(target));
    using P = std::pair<int, int>;
    EXPECT_EQ(origins(target), (std::vector<std::vector<P>>{
                                   {P{0, 1}, P{0, 0}},
                                   {P{1, 1}, P{1, 0}},
                                   {P{2, 1}, P{2, 0}},
                               }));
}

TEST(Rotate90, MirroredTurnPutsTheTopRowInTheLeftColumn) {
    const QImage source = numbered(3, 2);
    QImage target(2, 3, QImage::Format_RGB888);
    ir::Rotate90(picture_view(source), picture_view(target), true);
    using P = std::pair<int, int>;
    EXPECT_EQ(origins(target), (std::vector<std::vector<P>>{
                                   {P{0, 0}, P{0, 1}},
                                   {P{1, 0}, P{1, 1}},
                                   {P{2, 0}, P{2, 1}},
                               }));
}

TEST(Rotate90, AFullFrameMatchesQtsQuarterTurn) {
    // A 720 × 576 picture with tile edges that do not divide evenly (odd sizes too).
    for (const auto& [w, h] : {std::pair{720, 576}, std::pair{101, 67}}) {
        const QImage source = patterned(w, h);
        QImage target(h, w, QImage::Format_RGB888);
        ir::Rotate90(picture_view(source), picture_view(target));
        EXPECT_EQ(target, source.transformed(QTransform().rotate(90))) << w << " x " << h;

        QImage mirrored(h, w, QImage::Format_RGB888);
        ir::Rotate90(picture_view(source), picture_view(mirrored), true);
        EXPECT_EQ(mirrored, target.mirrored(true, false)) << w << " x " << h;
    }
}

TEST(Field_Rotate90, IsTheDoubledFieldTurned) {
    // Tile edges that divide evenly and not, odd heights (an unpaired last line), a
    // single line.
    for (const auto& [w, h] : {std::pair{720, 576}, std::pair{101, 67}, std::pair{5, 1},
                               std::pair{7, 9}, std::pair{3, 16}, std::pair{33, 2}}) {
        const QImage source = patterned(w, h);
        for (const int field : {ir::First_field, ir::Second_field}) {
            QImage doubled(w, h, QImage::Format_RGB888);
            ir::deinterlaceFrame2(picture_view(source), picture_view(doubled), field);
            QImage expected(h, w, QImage::Format_RGB888);
            ir::Rotate90(picture_view(doubled), picture_view(expected));
            QImage target = filled(h, w, 99);
            ir::Field_Rotate90(picture_view(source), picture_view(target), field);
            EXPECT_EQ(target, expected) << w << " x " << h << ", field " << field;
        }
    }
    const QImage source = numbered(4, 4);
    QImage small = filled(4, 2, 9);
    QImage square = filled(4, 4, 9);
    expect_refused([&] { ir::Field_Rotate90(picture_view(source), picture_view(small), 1); },
                   "Field_Rotate90");
    expect_refused([&] { ir::Field_Rotate90(picture_view(source), picture_view(square), 0); },
                   "Field_Rotate90");
}

TEST(ScreenFormatFields, AreThe24BitFieldsPixelForPixel) {
    // The doubled and the turned field written in the screen's 32-bit format equal the
    // 24-bit routines' pictures: tile edges that divide evenly and not, odd heights, a
    // single line, widths below the four-pixel steps.
    for (const auto& [w, h] :
         {std::pair{720, 576}, std::pair{101, 67}, std::pair{5, 1}, std::pair{7, 9},
          std::pair{3, 16}, std::pair{33, 2}, std::pair{23, 36}}) {
        const QImage source = patterned(w, h);
        for (const int field : {ir::First_field, ir::Second_field}) {
            QImage doubled(w, h, QImage::Format_RGB888);
            ir::deinterlaceFrame2(picture_view(source), picture_view(doubled), field);
            QImage doubled_32(w, h, QImage::Format_RGB32);
            doubled_32.fill(0x12345678u);
            ir::deinterlaceFrame2(picture_view(source), platform::picture_view_32(doubled_32),
                                  field);
            EXPECT_EQ(doubled_32, doubled.convertToFormat(QImage::Format_RGB32))
                << w << " x " << h << ", field " << field;

            QImage turned(h, w, QImage::Format_RGB888);
            ir::Field_Rotate90(picture_view(source), picture_view(turned), field);
            QImage turned_32(h, w, QImage::Format_RGB32);
            turned_32.fill(0x12345678u);
            ir::Field_Rotate90(picture_view(source), platform::picture_view_32(turned_32), field);
            EXPECT_EQ(turned_32, turned.convertToFormat(QImage::Format_RGB32))
                << w << " x " << h << ", field " << field;

            // The same from the field's own lines, already in 32 bits.
            if (h % 2 != 0) continue;
            QImage lines(w, h / 2, QImage::Format_RGB32);
            for (int k = 0; k < h / 2; ++k) {
                ir::RGB888_Row_To_RGB32(source.constScanLine(2 * k + (field == 1 ? 1 : 0)),
                                        reinterpret_cast<uint32_t*>(lines.scanLine(k)), w);
            }
            QImage from_lines(h, w, QImage::Format_RGB32);
            from_lines.fill(0x12345678u);
            ir::Lines_Rotate90_Doubled(platform::picture_view_32(lines),
                                       platform::picture_view_32(from_lines));
            EXPECT_EQ(from_lines, turned_32) << w << " x " << h << ", field " << field;
        }
    }
    // A target whose rows begin on cache lines, as the picture box's layer: written a
    // whole cache line at a time past the cache.
    {
        const int w = 44, h = 64;
        QImage source(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) source.setPixel(x, y, qRgb(x * 5, y * 3, x ^ y));
        QImage expected(h, w, QImage::Format_RGB888);
        ir::Field_Rotate90(picture_view(source), picture_view(expected), ir::First_field);
        QImage lines(w, h / 2, QImage::Format_RGB32);
        for (int k = 0; k < h / 2; ++k) {
            ir::RGB888_Row_To_RGB32(source.constScanLine(2 * k + 1),
                                    reinterpret_cast<uint32_t*>(lines.scanLine(k)), w);
        }
        std::vector<uint32_t> memory(static_cast<std::size_t>(h * w) + 16);
        auto* aligned = reinterpret_cast<uchar*>(
            (reinterpret_cast<std::uintptr_t>(memory.data()) + 63) / 64 * 64);
        for (const bool from_lines : {false, true}) {
            QImage target(aligned, h, w, h * 4, QImage::Format_RGB32);
            target.fill(0x12345678u);
            if (from_lines) {
                ir::Lines_Rotate90_Doubled(platform::picture_view_32(lines),
                                           platform::picture_view_32(target));
            } else {
                ir::Field_Rotate90(picture_view(source), platform::picture_view_32(target),
                                   ir::First_field);
            }
            EXPECT_EQ(target, expected.convertToFormat(QImage::Format_RGB32)) << from_lines;
        }
    }

    const QImage source = numbered(4, 4);
    QImage small(4, 2, QImage::Format_RGB32);
    QImage square(4, 4, QImage::Format_RGB32);
    expect_refused(
        [&] { ir::deinterlaceFrame2(picture_view(source), platform::picture_view_32(small), 1); },
        "deinterlaceFrame2");
    expect_refused(
        [&] { ir::Field_Rotate90(picture_view(source), platform::picture_view_32(small), 1); },
        "Field_Rotate90");
    expect_refused(
        [&] { ir::Field_Rotate90(picture_view(source), platform::picture_view_32(square), 3); },
        "Field_Rotate90");
    QImage two_lines(3, 2, QImage::Format_RGB32);  // would turn into 4 x 3
    expect_refused(
        [&] {
            ir::Lines_Rotate90_Doubled(platform::picture_view_32(two_lines),
                                       platform::picture_view_32(square));
        },
        "Lines_Rotate90_Doubled");
}

TEST(RGB888_Row_To_RGB32, GivesTheScreensPixelsForEveryRowLength) {
    for (int pixels = 0; pixels <= 21; ++pixels) {
        std::vector<uint8_t> in(static_cast<std::size_t>(pixels) * 3);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint32_t> out(static_cast<std::size_t>(pixels) + 1, 0x12345678u);
        ir::RGB888_Row_To_RGB32(in.data(), out.data(), pixels);
        for (int x = 0; x < pixels; ++x) {
            const uint8_t* p = in.data() + 3 * x;
            EXPECT_EQ(out[x], qRgb(p[0], p[1], p[2])) << pixels << " pixels, pixel " << x;
        }
        EXPECT_EQ(out.back(), 0x12345678u) << "written past " << pixels << " pixels";
    }
}

TEST(FlipImageRGB24, MirrorsLeftToRightInPlace) {
    for (const auto& [w, h] :
         {std::pair{3, 2}, std::pair{4, 3}, std::pair{1, 2}, std::pair{720, 576}}) {
        QImage picture = numbered(w, h);
        const QImage expected = picture.mirrored(true, false);
        ir::FlipImageRGB24(picture_view(picture));
        EXPECT_EQ(picture, expected) << w << " x " << h;
    }
    QImage picture = numbered(3, 1);
    ir::FlipImageRGB24(picture_view(picture));
    using P = std::pair<int, int>;
    EXPECT_EQ(origins(picture), (std::vector<std::vector<P>>{{P{2, 0}, P{1, 0}, P{0, 0}}}));
}

TEST(deinterlaceFrame2, DoublesTheLinesOfTheChosenField) {
    // Field 1 is the lower line of each pair (bottom field, first in time for DV).
    struct Case {
        int height, field;
        std::vector<int> rows;  // source row shown in each target row
    };
    for (const Case& c : {Case{6, 1, {1, 1, 3, 3, 5, 5}}, Case{6, 2, {0, 0, 2, 2, 4, 4}},
                          Case{5, 1, {1, 1, 3, 3, 3}}, Case{5, 2, {0, 0, 2, 2, 4}}, Case{1, 1, {0}},
                          Case{1, 2, {0}}}) {
        const QImage source = numbered(3, c.height);
        QImage target = filled(3, c.height, 99);
        ir::deinterlaceFrame2(picture_view(source), picture_view(target), c.field);

        QImage in_place = source.copy();
        ir::deinterlaceFrame2(picture_view(in_place), picture_view(in_place), c.field);
        EXPECT_EQ(in_place, target);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(target.pixel(x, y), source.pixel(x, c.rows[y]))
                    << "height " << c.height << ", field " << c.field << ", row " << y;
            }
        }
    }
}

TEST(linedouble, DoublesTheFirstFieldInPlace) {
    QImage picture = numbered(4, 6);
    QImage expected(4, 6, QImage::Format_RGB888);
    ir::deinterlaceFrame2(picture_view(picture), picture_view(expected), ir::First_field);
    ir::linedouble(picture_view(picture));
    EXPECT_EQ(picture, expected);
}

TEST(LBlend, KeepsTheLighterOrTheDarkerValueAndAccumulates) {
    QImage target = filled(2, 2, 100);
    QImage bright = filled(2, 2, 50);
    bright.setPixel(1, 0, qRgb(200, 10, 150));
    QImage dark = filled(2, 2, 100);
    dark.setPixel(0, 1, qRgb(250, 20, 100));

    ir::LBlend(picture_view(bright), picture_view(target), ir::LBlend_lighten);
    ir::LBlend(picture_view(dark), picture_view(target), ir::LBlend_lighten);
    EXPECT_EQ(target.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(target.pixel(1, 0), qRgb(200, 100, 150));
    EXPECT_EQ(target.pixel(0, 1), qRgb(250, 100, 100));

    QImage darkest = filled(2, 2, 100);
    ir::LBlend(picture_view(bright), picture_view(darkest), ir::LBlend_darken);
    ir::LBlend(picture_view(dark), picture_view(darkest), ir::LBlend_darken);
    EXPECT_EQ(darkest.pixel(0, 0), qRgb(50, 50, 50));
    EXPECT_EQ(darkest.pixel(1, 0), qRgb(100, 10, 100));
    EXPECT_EQ(darkest.pixel(0, 1), qRgb(50, 20, 50));
}

TEST(ABlend, BlendsByTheFactorAndAddsLaterFramesOverTheFirst) {
    const QImage first = filled(2, 1, 100);
    QImage frame2 = filled(2, 1, 100);
    frame2.setPixel(0, 0, qRgb(200, 0, 101));  // a boat passing the left pixel
    QImage frame3 = filled(2, 1, 100);
    frame3.setPixel(1, 0, qRgb(0, 250, 99));  // and then the right one (halves round away from 0)

    struct Case {
        int factor;
        QRgb left, right;  // after frames 2 and 3
    };
    for (const Case& c : {Case{50, qRgb(150, 50, 101), qRgb(50, 175, 99)},
                          Case{100, qRgb(200, 0, 101), qRgb(0, 250, 99)},
                          Case{0, qRgb(100, 100, 100), qRgb(100, 100, 100)},
                          Case{-20, qRgb(100, 100, 100), qRgb(100, 100, 100)},
                          Case{300, qRgb(200, 0, 101), qRgb(0, 250, 99)}}) {
        QImage target = first.copy();
        ir::ABlend(picture_view(frame2), picture_view(target), picture_view(first), c.factor);
        ir::ABlend(picture_view(frame3), picture_view(target), picture_view(first), c.factor);
        EXPECT_EQ(target.pixel(0, 0), c.left) << "factor " << c.factor;
        EXPECT_EQ(target.pixel(1, 0), c.right) << "factor " << c.factor;
    }
}

TEST(Transparent_Blt, LaysEveryPixelButTheKeyColourOverTheTarget) {
    // A grey (key) overlay of 21 x 5 holding a few pixels of its own: one alone in a run
    // of key pixels, one at a row's end, and a whole row of them.
    QImage overlay = filled(21, 5, 128);
    overlay.setPixel(3, 1, qRgb(255, 0, 0));
    overlay.setPixel(20, 2, qRgb(0, 255, 0));
    for (int x = 0; x < 21; ++x) overlay.setPixel(x, 4, qRgb(x, 4, 9));
    const auto expect_overlaid = [&](const QImage& target, QPoint at, int scale) {
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const int sx = (x - at.x()) / scale;
                const int sy = (y - at.y()) / scale;
                const bool inside =
                    x >= at.x() && y >= at.y() && sx < overlay.width() && sy < overlay.height();
                const QRgb from = inside ? overlay.pixel(sx, sy) : qRgb(128, 128, 128);
                const QRgb want = from == qRgb(128, 128, 128) ? qRgb(x, y, 7) : from;
                ASSERT_EQ(target.pixel(x, y), want) << x << "," << y << " scale " << scale;
            }
        }
    };
    struct Case {
        QPoint at;
        int scale;
        QSize target;
    };
    // Onto a 24-bit picture and onto the screen's 32-bit format alike.
    for (const Case c : {Case{{0, 0}, 1, {21, 5}}, Case{{4, 2}, 1, {30, 9}},
                         Case{{-3, -1}, 1, {15, 4}}, Case{{1, 1}, 2, {50, 12}}}) {
        QImage target = numbered(c.target.width(), c.target.height());
        QImage target_32 = target.convertToFormat(QImage::Format_RGB32);
        ir::Transparent_Blt(picture_view(std::as_const(overlay)), picture_view(target), c.at.x(),
                            c.at.y(), overlay.width() * c.scale, overlay.height() * c.scale,
                            0x808080);
        expect_overlaid(target, c.at, c.scale);
        ir::Transparent_Blt(picture_view(std::as_const(overlay)),
                            platform::picture_view_32(target_32), c.at.x(), c.at.y(),
                            overlay.width() * c.scale, overlay.height() * c.scale, 0x808080);
        expect_overlaid(target_32, c.at, c.scale);
    }

    // At the overlay's own size, through its runs of pixels found beforehand.
    const ir::Key_Runs runs = ir::Find_Key_Runs(picture_view(overlay), 0x808080);
    EXPECT_EQ(runs.runs.size(), 3U);  // the lone pixel, the row's last, the whole row
    QImage target_32 = numbered(21, 5).convertToFormat(QImage::Format_RGB32);
    ir::Transparent_Blt(picture_view(overlay), runs, platform::picture_view_32(target_32));
    expect_overlaid(target_32, {0, 0}, 1);
    QImage wrong_size(20, 5, QImage::Format_RGB32);
    expect_refused(
        [&] {
            ir::Transparent_Blt(picture_view(overlay), runs, platform::picture_view_32(wrong_size));
        },
        "Transparent_Blt");
}

TEST(ImageRoutines, RefuseMisfitPicturesAndLeaveTheTargetAlone) {
    const QImage source = numbered(4, 4);
    QImage small = filled(4, 2, 9);
    QImage square = filled(4, 4, 9);
    const QImage untouched = square.copy();
    const QImage first = filled(4, 4, 1);

    expect_refused([&] { ir::deinterlaceFrame2(picture_view(source), picture_view(small), 1); },
                   "deinterlaceFrame2");
    expect_refused([&] { ir::deinterlaceFrame2(picture_view(source), picture_view(square), 3); },
                   "deinterlaceFrame2");
    expect_refused([&] { ir::deinterlaceFrame2(picture_view(source), picture_view(square), 0); },
                   "deinterlaceFrame2");
    expect_refused([&] { ir::Rotate90(picture_view(source), picture_view(small)); }, "Rotate90");
    expect_refused([&] { ir::LBlend(picture_view(source), picture_view(square), 3); }, "LBlend");
    expect_refused([&] { ir::LBlend(picture_view(source), picture_view(small), 1); }, "LBlend");
    expect_refused(
        [&] { ir::ABlend(picture_view(source), picture_view(square), picture_view(small), 50); },
        "ABlend");
    EXPECT_EQ(square, untouched);

    // A target that shares memory with its source (other than deinterlacing in place).
    QImage shared = numbered(4, 4);
    platform::Picture_View whole = picture_view(shared);
    platform::Picture_View lower = whole;
    lower.bits = whole.bits.subspan(static_cast<std::size_t>(whole.stride));
    lower.height = 3;
    platform::Picture_View upper = whole;
    upper.height = 3;
    expect_refused([&] { ir::deinterlaceFrame2(upper, lower, 1); }, "deinterlaceFrame2");
    expect_refused([&] { ir::LBlend(whole, whole, 1); }, "LBlend");

    // A view that claims more memory than it has, or a line longer than its stride.
    std::vector<uint8_t> bytes(30);
    const platform::Picture_View too_high{bytes, 2, 6, 6};
    const platform::Picture_View short_stride{bytes, 4, 2, 6};
    expect_refused([&] { ir::FlipImageRGB24(too_high); }, "FlipImageRGB24");
    expect_refused([&] { ir::linedouble(short_stride); }, "deinterlaceFrame2");
}

TEST(ImageRoutines, EmptyPicturesAreNoWork) {
    QImage none;
    const platform::Picture_View empty = picture_view(none);
    ir::FlipImageRGB24(empty);
    ir::linedouble(empty);
    ir::Rotate90(empty, empty);
    SUCCEED();
}

TEST(PictureView, TakesOnlyPicturesOfItsOwnFormat) {
    QImage argb(2, 2, QImage::Format_ARGB32);
    EXPECT_THROW(picture_view(argb), platform::VbError);
    EXPECT_THROW(platform::picture_view_32(argb), platform::VbError);
    QImage rgb32(5, 3, QImage::Format_RGB32);
    EXPECT_EQ(platform::picture_view_32(rgb32).stride, 20);
    EXPECT_THROW(picture_view(rgb32), platform::VbError);
    QImage rgb(5, 3, QImage::Format_RGB888);
    const platform::Picture_View view = picture_view(rgb);
    EXPECT_EQ(view.width, 5);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.stride, 16);  // 15 bytes of pixels, padded to 4
}

TEST(GetCycleCount, GrowsAsTimePasses) {
    const int64_t before = ir::GetCycleCount();
    volatile int64_t sink = 0;
    for (int i = 0; i < 100000; ++i) sink = sink + i;
    EXPECT_GT(ir::GetCycleCount(), before);
    EXPECT_FALSE(ir::BlendVersion().empty());
}

}  // namespace
