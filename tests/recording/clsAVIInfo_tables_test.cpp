/*
 * Checks the lookup tables behind the AVI reader: descriptions by wave format tag, the list of
 * codec rows, and names by INFO code. The tests call the lookups directly, without a file, and
 * share no state. Fixed counts of tags and rows make a lost or added entry show.
 */
#include "recording/clsAVIInfo_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using namespace clsAVIInfo_tables;

TEST(clsAVIInfo_tables, WaveFormatNames) {
    struct Case {
        uint16_t tag;
        const char* name;
    };
    const Case cases[] = {
        {0x0000, "Unknown Microsoft format"},
        {0x0001, "Microsoft PCM"},
        {0x0002, "Microsoft ADPCM"},
        {0x0003, "Microsoft IEEE float"},
        {0x0006, "CCITT A-Law"},
        {0x0007, "CCITT u-Law"},
        {0x0011, "Intel ADPCM"},
        {0x0055, "MPEG Layer-3"},
        {0x2000, "Fast Multimedia AG DVM (AC3)"},
        {0xFFFE, "Microsoft extensible"},
        {0xFFFF, "Development stage codec"},
        {0x000A, "Unknown audio format"},
        {0x0066, "Unknown audio format"},
        {0x1234, "Unknown audio format"},
    };
    for (const Case& c : cases) EXPECT_EQ(Wave_Format_Name(c.tag), c.name) << c.tag;

    // Every registered tag has its own description.
    std::set<std::string_view> names;
    int listed = 0;
    // A 16-bit counter would wrap from 0xFFFF to 0 and the loop would not end, so the counter has
    // 32 bits and is narrowed for the call.
    for (uint32_t tag = 0; tag <= 0xFFFF; ++tag) {
        const auto name = Wave_Format_Name(static_cast<uint16_t>(tag));
        if (name == "Unknown audio format") continue;
        ++listed;
        names.insert(name);
    }
    EXPECT_EQ(listed, 138);
    EXPECT_EQ(names.size(), 138u);
}

TEST(clsAVIInfo_tables, CodecListStartsWithUncompressedAndNamesEveryRow) {
    const auto rows = Codec_List();
    ASSERT_EQ(rows.size(), 236u);
    // The length 4 is given because a view built from the literal alone would end at the first NUL
    // and be empty.
    EXPECT_EQ(rows.front().code, std::string_view("\0\0\0\0", 4));
    EXPECT_EQ(rows.front().description, "Uncompressed");
    EXPECT_EQ(rows.back().code, "XVID");
    for (const auto& row : rows) EXPECT_EQ(row.code.size(), 4u);
}

TEST(clsAVIInfo_tables, InfoCodeNames) {
    EXPECT_EQ(Info_Code_Name("INFO"), "Info list");
    EXPECT_EQ(Info_Code_Name("ISFT"), "Software");
    EXPECT_EQ(Info_Code_Name("ITCH"), "Technician");
    EXPECT_EQ(Info_Code_Name("isft"), "");
    EXPECT_EQ(Info_Code_Name("IXYZ"), "");
}

}  // namespace
