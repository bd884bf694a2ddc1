/*
 * Exercises binary file access on real files inside the fixture's folder: positions counted from
 * one, the ways of opening, refused operations, truncation and the read-only attribute. Each test
 * writes its input with the support helpers, works on it through a Binary_File and then compares
 * either the bytes on disk or the error number. Failing calls run inside error_of, so a test can
 * go on after a throw and check several failures on one object.
 */
#include "recording/Binary_File.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <string>

#include "platform/vb_error.h"
#include "recording_test_support.h"

namespace {

using recording_test::Recording_Test;
namespace err = platform::vb_err;

// Turns a thrown VbError into its number, with 0 for a call that returns normally. Other exception
// types are not caught here and fail the test.
template <class F>
int error_of(F&& call) {
    try {
        call();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

// The span borrows the text's bytes without copying, so the text must outlive the call that uses
// it; the string literals passed here do.
std::span<const uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class Binary_File_Test : public Recording_Test {};

TEST_F(Binary_File_Test, PositionsCountFromOne) {
    test_support::write_file(path("a.bin"), "ABCDEFGH");
    Binary_File f = Binary_File::open(path("a.bin"), Binary_File::Access::Read_Write);
    EXPECT_GT(f.number(), 0);
    EXPECT_EQ(f.position(), 1);
    EXPECT_EQ(f.length(), 8);

    std::array<uint8_t, 3> got{};
    f.read_at(3, got);  // the third byte is "C"
    EXPECT_EQ(std::string(got.begin(), got.end()), "CDE");

    // Three bytes from position 8 fill 8, 9 and 10, which leaves the position at 11 and the file
    // at ten bytes.
    f.seek(8);
    f.write(bytes_of("xyz"));  // overwrites the last byte and grows the file
    EXPECT_EQ(f.position(), 11);
    f.close();
    EXPECT_EQ(f.number(), 0);
    EXPECT_EQ(test_support::read_file(path("a.bin")), "ABCDEFGxyz");
}

TEST_F(Binary_File_Test, OpeningModes) {
    // Existing files only by default.
    EXPECT_EQ(error_of([&] { Binary_File::open(path("none"), Binary_File::Access::Read); }),
              err::File_not_found);
    test_support::write_file(path("old"), "old content");
    // New_Only never touches an existing file.
    EXPECT_EQ(error_of([&] {
                  Binary_File::open(path("old"), Binary_File::Access::Read_Write,
                                    Binary_File::Create::New_Only);
              }),
              err::File_already_exists);
    EXPECT_EQ(test_support::read_file(path("old")), "old content");
    // Create_Or_Truncate keeps no tail of the old file.
    Binary_File::open(path("old"), Binary_File::Access::Read_Write,
                      Binary_File::Create::Create_Or_Truncate)
        .write(bytes_of("new"));
    EXPECT_EQ(test_support::read_file(path("old")), "new");
    // A folder is not a file.
    EXPECT_EQ(error_of([&] { Binary_File::open(home().string(), Binary_File::Access::Read); }),
              err::Path_file_access_error);
}

TEST_F(Binary_File_Test, ReadsPastTheEndAndWritesToReadOnlyFilesFail) {
    test_support::write_file(path("short"), "1234");
    Binary_File f = Binary_File::open(path("short"), Binary_File::Access::Read);
    std::array<uint8_t, 4> got{};
    // Four bytes from position 2 would need bytes 2 to 5, but the file ends at 4.
    EXPECT_EQ(error_of([&] { f.read_at(2, got); }), err::Input_past_end_of_file);
    // Position 0 lies before the first byte and gives the same number as an object with no open
    // file, two checks below.
    EXPECT_EQ(error_of([&] { f.read_at(0, got); }), err::Bad_file_name_or_number);
    EXPECT_EQ(error_of([&] { f.write_at(1, bytes_of("x")); }), err::Bad_file_mode);
    EXPECT_EQ(error_of([&] { Binary_File{}.length(); }), err::Bad_file_name_or_number);
}

TEST_F(Binary_File_Test, TruncateAndReadOnlyAttribute) {
    test_support::write_file(path("t"), "0123456789");
    Binary_File f = Binary_File::open(path("t"), Binary_File::Access::Read_Write);
    f.truncate(4);
    EXPECT_EQ(f.length(), 4);
    f.close();
    EXPECT_FALSE(Binary_File::read_only_attribute(path("t")));
    chmod(path("t").c_str(), 0444);
    EXPECT_TRUE(Binary_File::read_only_attribute(path("t")));
}

}  // namespace
