// The headers of the rooms an index leaves, read through the file (by block once rooms come
// close behind one another) while another program cuts the file short between two reads: no
// read ends in a crash; bytes the file no longer holds are refused as a read past its end,
// and an opening met by such a cut returns, with the frames it read or refused with a message.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Binary_File.h"
#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;

class Room_Source_Test : public Recording_Test {
  protected:
    void TearDown() override {
        avi_chunks::Watch_Room_Reads({});
        Recording_Test::TearDown();
    }
};

// Cuts the file at `path` to `length` bytes when the room header of the given count (from 0)
// is about to be read, once; the count of room headers read is given back.
std::shared_ptr<int64_t> Cut_At_Read(const std::string& path, int64_t read,
                                     const std::function<int64_t(int64_t)>& length) {
    auto reads = std::make_shared<int64_t>(0);
    avi_chunks::Watch_Room_Reads([=](int64_t position) {
        if ((*reads)++ == read) std::filesystem::resize_file(path, length(position));
    });
    return reads;
}

TEST_F(Room_Source_Test, AFileCutShortBetweenTwoReadsRefusesOnlyWhatItNoLongerHolds) {
    // 4 MB of 512-byte filler chunks: every room close behind the one before, so they are
    // read by block. The file is cut to 1 MB at the room read given.
    constexpr int64_t Room = 512;
    constexpr int64_t Length = 4 << 20;
    constexpr int64_t Cut = 1 << 20;
    constexpr int64_t Rooms = Length / Room;
    std::string bytes;
    bytes.reserve(Length);
    while (static_cast<int64_t>(bytes.size()) < Length)
        bytes += riff_builder::chunk("JUNK", std::string(Room - 8, '\0'));
    struct Case {
        const char* name;
        int64_t read;  // the room read (from 0) before which the file is cut
    };
    for (const Case& c :
         {Case{"before the first read", 0}, Case{"among the first rooms, read one by one", 5},
          Case{"at the first read of a block", 16}, Case{"inside the first block", 200},
          Case{"at a later block behind the new end", 3000},
          Case{"before the last room", Rooms - 1}}) {
        SCOPED_TRACE(c.name);
        test_support::write_file(path("cut.avi"), bytes);
        Binary_File file = Binary_File::open(path("cut.avi"), Binary_File::Access::Read);
        avi_chunks::Room_Source source(file, Length);
        Cut_At_Read(path("cut.avi"), c.read, [](int64_t) { return Cut; });
        int64_t read = 0;
        int64_t refused = 0;
        for (int64_t p = 0; p + Room <= Length; p += Room) {
            try {
                const std::optional<avi_chunks::Room_Header> header = source.header(p, p + Room);
                ASSERT_TRUE(header && header->id == "JUNK" && header->size == Room - 8)
                    << "room at " << p;
                ++read;
            } catch (const platform::VbError& e) {
                EXPECT_EQ(e.number(), err::Input_past_end_of_file) << "room at " << p;
                EXPECT_GE(p + 8, Cut) << "the file still holds the room at " << p;
                ++refused;
            }
        }
        EXPECT_GE(read, Cut / Room);
        EXPECT_EQ(read + refused, Rooms);
        avi_chunks::Watch_Room_Reads({});
    }
}

TEST_F(Room_Source_Test, AnOpeningMetByACutBetweenTwoReadsOfItsRoomWalkReturns) {
    // 3,000 frames with a JUNK chunk behind every chunk, large enough to hold a frame chunk:
    // the opening reads every room, close behind one another.
    Small_Avi shape;
    shape.with_audio = true;
    shape.frames.clear();
    for (int i = 1; i <= 3000; ++i) {
        std::string frame = "frame " + std::to_string(i) + " ";
        frame.resize(40, 'f');
        shape.frames.push_back(frame);
    }
    shape.junk_after = 100;
    const std::string whole = small_avi(shape);
    int messages = 0;
    auto before =
        platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
            [&messages](const platform::prompts::Message&) { ++messages; }));

    test_support::write_file(path("heat.avi"), whole);
    const int64_t first = avi_chunks::Room_Headers_Read();
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("heat.avi")));
        ASSERT_EQ(rec.num_frames(), 3000);
    }
    const int64_t rooms = avi_chunks::Room_Headers_Read() - first;
    ASSERT_GT(rooms, 3000) << "the opening reads the rooms";
    ASSERT_EQ(messages, 0);

    struct Case {
        const char* name;
        int64_t read;
        std::function<int64_t(int64_t)> length;  // of the file cut at the room at a position
    };
    const auto at_room = [](int64_t position) { return position; };
    const auto in_its_block = [](int64_t position) { return position + 4000; };
    for (const Case& c :
         {Case{"at the first room", 0, at_room},
          Case{"at the first room read by block", 16, at_room},
          Case{"inside the block read next", 16, in_its_block}, Case{"halfway", rooms / 2, at_room},
          Case{"halfway, inside the block", rooms / 2, in_its_block},
          Case{"at the last room", rooms - 1, at_room}}) {
        SCOPED_TRACE(c.name);
        test_support::write_file(path("heat.avi"), whole);
        messages = 0;
        const std::shared_ptr<int64_t> reads = Cut_At_Read(path("heat.avi"), c.read, c.length);
        cls_AVI_handler rec;
        const bool opened = rec.Open_File(path("heat.avi"));
        if (opened) {
            EXPECT_LE(rec.num_frames(), 3000);
        } else {
            EXPECT_GE(messages, 1) << "a refusal is told";
        }
        EXPECT_GT(*reads, c.read) << "the file was cut";
        avi_chunks::Watch_Room_Reads({});
    }
    platform::prompts::set_backend(std::move(before));
}

}  // namespace
