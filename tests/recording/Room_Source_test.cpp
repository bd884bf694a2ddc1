// The headers of the rooms an index leaves, read through a mapping of the file once rooms
// come close behind one another: a file another program cuts short while it is read ends
// no read in a crash; what it no longer holds is read through the file, which tells it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "recording/AVI_Chunk_Reader.h"
#include "recording/Binary_File.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;

class Room_Source_Test : public Recording_Test {};

TEST_F(Room_Source_Test, AFileCutShortWhileReadIsReadThroughTheFile) {
    // 4 MB of 512-byte filler chunks: every room a close run, so the file is mapped.
    constexpr int64_t Room = 512;
    constexpr int64_t Length = 4 << 20;
    std::string bytes;
    bytes.reserve(Length);
    while (static_cast<int64_t>(bytes.size()) < Length)
        bytes += riff_builder::chunk("JUNK", std::string(Room - 8, '\0'));
    test_support::write_file(path("cut.avi"), bytes);
    Binary_File file = Binary_File::open(path("cut.avi"), Binary_File::Access::Read);
    avi_chunks::Room_Source source(file, Length);

    std::filesystem::resize_file(path("cut.avi"), 1 << 20);
    int64_t read = 0;
    int64_t refused = 0;
    for (int64_t p = 0; p + Room <= Length; p += Room) {
        try {
            const std::optional<avi_chunks::Room_Header> header = source.header(p, p + Room);
            if (header && header->id == "JUNK") ++read;
        } catch (const std::exception&) {
            ++refused;  // the file no longer holds these bytes
        }
    }
    EXPECT_EQ(read, (1 << 20) / Room);
    EXPECT_EQ(read + refused, Length / Room);
}

}  // namespace
