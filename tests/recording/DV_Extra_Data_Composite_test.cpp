// The capture record's byte layout: tags, byte order, the comment and the tag search.
#include "recording/DV_Extra_Data_Composite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Record = DV_Extra_Data_Composite;

TEST(DV_Extra_Data_Composite, FreshRecordHoldsTagsLengthAndZeros) {
    const Record record = Record::Fresh();
    // Reads four bytes as text, since the tags sit in the record without a terminating zero.
    const auto text_at = [&](std::size_t offset) {
        return std::string(record.bytes.begin() + offset, record.bytes.begin() + offset + 4);
    };
    EXPECT_EQ(text_at(0), "ZKCD");
    EXPECT_EQ(text_at(8), "CD01");
    EXPECT_EQ(text_at(74), "ZKFC");
    EXPECT_EQ(text_at(186), "ZKEM");
    // The length follows the first tag with its low byte first: 0xC0, 0x00 is 192.
    EXPECT_EQ(record.bytes[4], 0xC0);
    EXPECT_EQ(record.bytes[5], 0x00);
    EXPECT_TRUE(record.Has_Tag());
    EXPECT_EQ(record.capture_tick(), 0);
    EXPECT_FALSE(record.linear());
}

TEST(DV_Extra_Data_Composite, IntegersAreLittleEndianAndSigned) {
    Record record;
    record.set_int32(Record::Frame_Tick, 1'000'000);
    // 1,000,000 is 0x000F4240, so from offset 12 the bytes run 40, 42, 0F, 00.
    EXPECT_EQ(record.bytes[12], 0x40);
    EXPECT_EQ(record.bytes[13], 0x42);
    EXPECT_EQ(record.bytes[14], 0x0F);
    EXPECT_EQ(record.bytes[15], 0x00);
    record.set_int32(Record::Capture_Tick, -5);
    record.set_int16(Record::Goal_Offset, -20);
    record.set_int16(Record::Linear, -1);
    EXPECT_EQ(record.frame_tick(), 1'000'000);
    EXPECT_EQ(record.capture_tick(), -5);
    EXPECT_EQ(record.goal_offset(), -20);
    // The flag is stored as the 16-bit number -1 and reads back as true; the zero of a fresh
    // record reads as false.
    EXPECT_TRUE(record.linear());
}

TEST(DV_Extra_Data_Composite, Comment) {
    Record record;
    EXPECT_EQ(record.comment(), "");

    record.set_comment(std::string(100, 'x'));
    EXPECT_EQ(record.comment(), std::string(80, 'x'));
    EXPECT_EQ(record.bytes[Record::Comment + 79], 'x');
    EXPECT_EQ(record.bytes[Record::Hit], 0) << "the comment stays inside its 80 bytes";

    record.set_comment("abc");
    EXPECT_EQ(record.comment(), "abc");
    // The shorter text replaces one that filled the whole field, so the 77 bytes behind it must be
    // cleared or old x characters would show up in the comment.
    for (std::size_t i = 3; i < 80; ++i) EXPECT_EQ(record.bytes[Record::Comment + i], 0);

    record.set_comment("Zieleinlauf \xC3\xA4");  // UTF-8 in memory, one byte in the record
    // The twelve characters before it take indexes 0 to 11. The two UTF-8 bytes C3 A4 shrink to
    // the single byte E4 at index 12 and grow back to two when read.
    EXPECT_EQ(record.bytes[Record::Comment + 12], 0xE4);
    EXPECT_EQ(record.comment(), "Zieleinlauf \xC3\xA4");
}

TEST(DV_Extra_Data_Composite, TagSearchCoversOffsetsUpTo30000) {
    struct Case {
        std::size_t offset;
        std::optional<int32_t> found;
    };
    // Offset 30000 is still searched and 30001 is not, although the frame has ample room behind
    // both.
    for (const Case c :
         {Case{0, 0}, Case{12000, 12000}, Case{30000, 30000}, Case{30001, std::nullopt}}) {
        std::vector<uint8_t> frame(144'000, 0);
        std::copy_n("ZKCD", 4, frame.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(Record::Find_In_Frame(frame), c.found) << c.offset;
    }
    EXPECT_EQ(Record::Find_In_Frame(std::vector<uint8_t>(144'000, 0)), std::nullopt);
    // A tag whose record would run past the frame's end is no record.
    std::vector<uint8_t> short_frame(300, 0);
    // The record's last tag alone ends 190 bytes in, so a record at 200 would need at least 390
    // bytes and the frame has 300. Asking for that offset directly is refused as well.
    std::copy_n("ZKCD", 4, short_frame.begin() + 200);
    EXPECT_EQ(Record::Find_In_Frame(short_frame), std::nullopt);
    EXPECT_FALSE(Record::From_Frame(short_frame, 200));
}

}  // namespace
