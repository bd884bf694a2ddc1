// .bmp files written by cDIBSection::SavePicture, read back with Qt's own reader and with
// an independent Python check of the header fields and the pixel rows.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/cDIBSection.h"
#include "core/dib_test_helpers.h"
#include "platform/paths.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using dib_test::make;
using dib_test::run_command;
using dib_test::set_pixel;
using gdi::RGB;

// Reads a .bmp file with Python's struct module: prints the header fields and the colour
// "r,g,b" of each pixel asked for as "x,y" (y from the top), found through the offset,
// the height and the row stride the file itself gives.
constexpr const char* Bmp_Check = R"PY(
import struct, sys
data = open(sys.argv[1], 'rb').read()
kind, size, r1, r2, offset = struct.unpack_from('<2sIHHI', data, 0)
(header, width, height, planes, bits, compression, image, xppm, yppm, used, important,
 entry) = struct.unpack_from('<IiiHHIIiiIII', data, 14)
print(f"length={len(data)} type={kind.decode()} size={size} reserved={r1},{r2} offset={offset}")
print(f"header={header} width={width} height={height} planes={planes} bits={bits} "
      f"compression={compression} image={image} ppm={xppm},{yppm} colours={used},{important} "
      f"entry={entry}")
stride = (width * 3 + 3) // 4 * 4
for point in sys.argv[2:]:
    x, y = map(int, point.split(','))
    at = offset + (height - 1 - y) * stride + 3 * x
    b, g, r = data[at:at + 3]
    print(f"{x},{y}={r},{g},{b}")
)PY";

class cDIBSection_File : public test_support::Temp_Home_Test {
  protected:
    // Writes the script into the temporary home and returns what it prints. The points are
    // separated by spaces and go unquoted into the command line, so the shell hands each "x,y" to
    // the script as its own argument.
    std::string check(const fs::path& bmp, const std::string& points) {
        const fs::path script = home() / "bmp_check.py";
        test_support::write_file(script, Bmp_Check);
        return run_command("python3 " + script.string() + " " + bmp.string() + " " + points);
    }
};

TEST_F(cDIBSection_File, TwoByTwoPictureIs74BytesAndReadsBack) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(2, 2));
    set_pixel(dib, 0, 0, RGB(255, 0, 0));      // top left red
    set_pixel(dib, 1, 0, RGB(0, 255, 0));      // top right green
    set_pixel(dib, 0, 1, RGB(0, 0, 255));      // bottom left blue
    set_pixel(dib, 1, 1, RGB(255, 255, 255));  // bottom right white
    const fs::path file = home() / "small.bmp";
    ASSERT_TRUE(dib.SavePicture(file.string()));
    // A row of 2 pixels takes 6 bytes, padded to 8, so two rows take 16. The pixels start at 58:
    // 14 bytes of file header and the 44-byte bitmap record. 58 + 16 = 74.
    EXPECT_EQ(fs::file_size(file), 74u);

    EXPECT_EQ(check(file, "0,0 1,0 0,1 1,1"),
              "length=74 type=BM size=74 reserved=0,0 offset=58\n"
              "header=40 width=2 height=2 planes=1 bits=24 compression=0 image=16 ppm=0,0 "
              "colours=0,0 entry=0\n"
              "0,0=255,0,0\n1,0=0,255,0\n0,1=0,0,255\n1,1=255,255,255\n");

    // The rows in the file: the bottom row first, each padded to 8 bytes.
    const std::string bytes = test_support::read_file(file);
    // Files hold blue, green, red, while memory holds red first: blue becomes FF 00 00, white FF
    // FF FF, then two padding zeros. The explicit length 8 is needed because the literal contains
    // zero bytes.
    EXPECT_EQ(bytes.substr(58, 8), std::string("\xFF\0\0\xFF\xFF\xFF\0\0", 8));
    // The top row follows at 58 + 8 = 66: red as 00 00 FF, green as 00 FF 00, then the padding.
    EXPECT_EQ(bytes.substr(66, 8), std::string("\0\0\xFF\0\xFF\0\0\0", 8));

    QImage read(QString::fromStdString(file.string()));
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), QSize(2, 2));
    EXPECT_EQ(read.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(read.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(read.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(read.pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(cDIBSection_File, FullFrameReadsBack) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(720, 576));
    // Each channel follows a different rule, so swapped channels, flipped rows or a wrong stride
    // show up. The last pixel (719, 575) gets 719 % 256 = 207, 575 % 256 = 63 and 1294 % 251 = 39.
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) set_pixel(dib, x, y, RGB(x % 256, y % 256, (x + y) % 251));
    const fs::path file = home() / "frame.bmp";
    ASSERT_TRUE(dib.SavePicture(file.string()));
    // 720 × 3 = 2160 is already a multiple of 4, so rows have no padding and the pixels take 2160
    // × 576 bytes.
    EXPECT_EQ(fs::file_size(file), 1244160u + 58u);

    EXPECT_EQ(check(file, "0,0 719,0 0,575 719,575 300,200"),
              "length=1244218 type=BM size=1244218 reserved=0,0 offset=58\n"
              "header=40 width=720 height=576 planes=1 bits=24 compression=0 image=1244160 "
              "ppm=0,0 colours=0,0 entry=0\n"
              "0,0=0,0,0\n719,0=207,0,217\n0,575=0,63,73\n719,575=207,63,39\n"
              "300,200=44,200,249\n");

    QImage read(QString::fromStdString(file.string()));
    ASSERT_EQ(read.size(), QSize(720, 576));
    // Both sides are converted to one format, so the comparison rests on the colours and not on
    // the layout the reader chose.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
              dib.to_qimage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(cDIBSection_File, ReplacesAnExistingFile) {
    const fs::path file = home() / "old.bmp";
    // Longer than the 74 bytes of the new picture, so a file that was overwritten without being
    // truncated would keep its tail and fail the size check.
    test_support::write_file(file, std::string(1000, 'x'));
    cDIBSection dib;
    make(dib, 2, 2, RGB(1, 2, 3));
    ASSERT_TRUE(dib.SavePicture(file.string()));
    EXPECT_EQ(fs::file_size(file), 74u);
}

TEST_F(cDIBSection_File, FileThatCannotBeCreatedRaisesError17) {
    cDIBSection dib;
    make(dib, 2, 2, RGB(1, 2, 3));
    const fs::path file = home() / "no such folder" / "x.bmp";
    try {
        dib.SavePicture(file.string());
        // Reached only if SavePicture returns normally; without it the test would pass when no
        // error is raised at all.
        FAIL() << "no error raised";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), 17);
        EXPECT_EQ(e.description(), "No such file or directory");
        EXPECT_EQ(e.source(), platform::paths::program_file().stem().string() + ".cDIBSection");
    }
    // The missing folder must not be created as a side effect of the attempt.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(cDIBSection_File, FailedWriteGivesFalse) {
    // On Linux this device opens normally but fails writes as if the disk were full. That
    // separates the two outcomes: a file that cannot be created raises an error, while a failed
    // write returns false.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    cDIBSection dib;
    make(dib, 2, 2, RGB(1, 2, 3));
    EXPECT_FALSE(dib.SavePicture("/dev/full"));
}

TEST_F(cDIBSection_File, NothingIsWrittenWithoutABitmap) {
    cDIBSection dib;
    EXPECT_FALSE(dib.Create(0, 2));
    const fs::path file = home() / "none.bmp";
    // With no bitmap the answer is false, not an error, and it comes without leaving an empty file
    // behind.
    EXPECT_FALSE(dib.SavePicture(file.string()));
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
