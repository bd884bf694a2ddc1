// Appending the header chunk to an AVI file: only behind the real end of the file's last
// RIFF list, with that list's size checked against the file first, and only where the
// opening's walk over the chunks finds it; a file whose sizes do not allow it is refused
// with a message and left byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opendml_avi.h"
#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using namespace riff_builder;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

class Avi_Append_Test : public Recording_Test {};

struct Refused_Append {
    const char* name;
    std::string (*bytes)();
    const char* why;
};

const Refused_Append refused_appends[] = {
    {"RiffSizeZero",
     [] {
         std::string b = small_avi(Small_Avi{});
         b.replace(4, 4, le32(0));
         return b;
     },
     "no RIFF AVI list at its start"},
    {"RiffSizeBeyondTheFile",
     [] {
         std::string b = small_avi(Small_Avi{});
         b.replace(4, 4, le32(static_cast<uint32_t>(b.size()) + 1'000'000));
         return b;
     },
     "a RIFF size runs past the end of the file"},
    {"BytesBehindTheRiff", [] { return small_avi(Small_Avi{}) + std::string(64, 'x'); },
     "bytes follow the last RIFF list"},
    // The opening's walk would step from these over the appended chunk.
    {"IndexOfOddSizeCutShort",
     [] {
         std::string b = small_avi(Small_Avi{});
         const std::size_t idx1 = b.rfind("idx1");
         b.replace(idx1 + 4, 4, le32(static_cast<uint32_t>(b.size() - idx1 - 8 + 1)));
         return b;
     },
     "a chunk before it runs past the end of its RIFF list"},
    {"HeaderListBeyondTheFile",
     [] {
         std::string b = small_avi(Small_Avi{});
         b.replace(16, 4, le32(static_cast<uint32_t>(b.size())));
         return b;
     },
     "a chunk before it runs past the end of its RIFF list"},
};

TEST_F(Avi_Append_Test, FilesWhoseSizesDoNotAllowItAreRefusedUnchanged) {
    for (const Refused_Append& c : refused_appends) {
        write_file(path("heat.avi"), c.bytes());
        const std::string before = read_file(path("heat.avi"));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("heat.avi"))) << c.name;
        prompts->answer_message(Answer::OK);
        rec.Append_XML_header();
        EXPECT_EQ(prompts->messages_shown().back(),
                  std::string("The chunk cannot be appended to this AVI file safely (") + c.why +
                      "); the file is left as it was.")
            << c.name;
        EXPECT_FALSE(rec.Has_XML_header()) << c.name;
        rec.Close_File();
        EXPECT_TRUE(read_file(path("heat.avi")) == before) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

// In an OpenDML file the chunk goes behind the last "RIFF AVIX" list and counts into its
// size; the first RIFF and its continuation stay as they were.
TEST_F(Avi_Append_Test, OpenDmlFileGetsTheChunkBehindItsLastRiff) {
    OpenDML_Avi shape;
    for (int i = 1; i <= 5; ++i) shape.frames.push_back("frame " + std::to_string(i) + " data");
    shape.in_first = 3;
    const std::string before = opendml_avi(shape);
    write_file(path("long.avi"), before);
    const std::size_t second = before.find("RIFF", 12);
    ASSERT_NE(second, std::string::npos);
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("long.avi")));
        rec.Append_XML_header();
        EXPECT_TRUE(rec.Has_XML_header());
    }
    const std::string after = read_file(path("long.avi"));
    ASSERT_GT(after.size(), before.size());
    // Everything before the second RIFF's size field is untouched, so is its content.
    EXPECT_TRUE(after.substr(0, second + 4) == before.substr(0, second + 4));
    EXPECT_TRUE(after.substr(second + 8, before.size() - second - 8) == before.substr(second + 8));
    EXPECT_EQ(static_cast<std::size_t>(le32(after, second + 4)), after.size() - second - 8);
    EXPECT_EQ(after.substr(before.size(), 4), "VEXM");

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(path("long.avi")));
    EXPECT_TRUE(reopened.Has_XML_header());
    EXPECT_TRUE(reopened.is_Kestrova());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
