// Rewriting the header text of an own container in place.
#include <gtest/gtest.h>

#include "header/Cls_XML_header.h"
#include "recording/Vek_header_record.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

class Header_Rewrite_Test : public Recording_Test {
  protected:
    void SetUp() override {
        Recording_Test::SetUp();
        file = path("heat.ve2");
        write_file(file, container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(10); }),
                                         pattern_frames()));
        ASSERT_TRUE(rec.Open_File(file));
        frames_md5 = framemd5(file, 100'005);
        ASSERT_EQ(frames_md5.size(), 10u);
    }

    // Rewrites the open recording's header with heat 1's comment set to `comment`.
    void rewrite_with_comment(const std::string& comment) {
        Cls_XML_header changed;
        changed.XML_string(rec.XML_Header_string());
        changed.Heat_comment(1, comment);
        rec.XML_Header_string(changed.XML_string());
        rec.Write_XML_header();
    }

    std::string heat_comment_stored() const {
        Cls_XML_header stored;
        stored.XML_string(stored_header(read_file(file)));
        return stored.Heat_comment(1);
    }

    std::string file;
    cls_AVI_handler rec;
    std::vector<std::string> frames_md5;
};

TEST_F(Header_Rewrite_Test, LongerAndShorterHeadersLeaveTheFramesAlone) {
    const std::size_t size = read_file(file).size();
    const int32_t first_length = le32(read_file(file), 12);

    rewrite_with_comment(std::string(5000, 'L'));
    std::string bytes = read_file(file);
    EXPECT_EQ(bytes.size(), size);
    const int32_t long_length = le32(bytes, 12);
    EXPECT_GT(long_length, first_length + 4999);
    EXPECT_EQ(heat_comment_stored(), std::string(5000, 'L'));
    EXPECT_EQ(bytes.substr(99'999, 6), "hdrend");
    EXPECT_EQ(framemd5(file, 100'005), frames_md5);

    const std::string long_bytes = bytes;
    rewrite_with_comment("S");
    bytes = read_file(file);
    EXPECT_EQ(bytes.size(), size);
    const int32_t short_length = le32(bytes, 12);
    EXPECT_LT(short_length, long_length);
    EXPECT_EQ(heat_comment_stored(), "S");
    // The new text is followed by its 100 zero bytes, and then by what the longer text
    // left; the record's length tells where the text ends.
    const auto end = static_cast<std::size_t>(20 + short_length);
    EXPECT_EQ(bytes.substr(end, 100), std::string(100, '\0'));
    const auto left = static_cast<std::size_t>(long_length - short_length - 100);
    EXPECT_EQ(bytes.substr(end + 100, left), long_bytes.substr(end + 100, left));
    EXPECT_NE(bytes.substr(end + 100, left), std::string(left, '\0'));
    EXPECT_EQ(framemd5(file, 100'005), frames_md5);
    EXPECT_TRUE(reports.empty());

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    EXPECT_EQ(reopened.num_frames(), 10);
}

TEST_F(Header_Rewrite_Test, AHeaderOfMoreThan32767BytesIsRewrittenAndReadBack) {
    // A header with the golf section beside this program's, as the converted copies have.
    Cls_XML_header golf;
    golf.Golfing(true);
    golf.Create_Header();
    golf.Frames_no(10);
    const std::string text = golf.XML_string();
    ASSERT_GT(text.size(), 32'767u);
    rec.XML_Header_string(text);
    rec.Write_XML_header();
    EXPECT_TRUE(reports.empty());
    const std::string bytes = read_file(file);
    // The text as written (with the update stamp) and its length in the record.
    EXPECT_GT(le32(bytes, 12), 32'767);
    EXPECT_EQ(static_cast<std::size_t>(le32(bytes, 12)), stored_header(bytes).size());
    EXPECT_EQ(bytes.substr(99'999, 6), "hdrend");
    EXPECT_EQ(framemd5(file, 100'005), frames_md5);

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    Cls_XML_header read_back;
    read_back.XML_string(reopened.XML_Header_string());
    EXPECT_TRUE(read_back.is_Golf());
    EXPECT_EQ(reopened.num_frames(), 10);
    // And it is rewritten again from there.
    rewrite_with_comment("after");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(heat_comment_stored(), "after");
}

TEST_F(Header_Rewrite_Test, OversizeHeaderIsRefusedBeforeAnythingIsWritten) {
    const std::string before = read_file(file);
    // 100,000 characters: beyond the header space before "hdrend".
    rewrite_with_comment(std::string(100'000, 'O'));
    EXPECT_EQ(read_file(file), before);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Write_XML_header of Class Module cls_AVI_handler");
    EXPECT_EQ(reports[0].errnum, 5);
    EXPECT_NE(reports[0].errdesc.find("does not fit the header space of the recording"),
              std::string::npos)
        << reports[0].errdesc;

    // Beyond the header space of a recording whose first frame lies early: refused as
    // well.
    reports.clear();
    std::string early = before;
    early.replace(4, 4, std::string("\xa8\x61\x00\x00", 4));  // data offset 25,000
    write_file(file, early);
    rewrite_with_comment(std::string(5'000, 'O'));
    EXPECT_EQ(read_file(file), early);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errnum, 5);
}

// Every point at which a header rewrite can stop leaves a header that reads back as the
// old one or the new one, whether the text grows or shrinks.
TEST_F(Header_Rewrite_Test, EveryStopPointLeavesAReadableHeader) {
    struct Case {
        std::string old_comment, new_comment;
    };
    for (const Case& c :
         {Case{"", std::string(9000, 'N')}, Case{std::string(9000, 'O'), std::string(200, 'N')}}) {
        SCOPED_TRACE(c.new_comment.size());
        const auto text_with = [](const std::string& comment) {
            return header_text([&](Cls_XML_header& h) {
                h.Frames_no(10);
                h.Heat_comment(1, comment);
            });
        };
        const std::string before = container_bytes(text_with(c.old_comment), pattern_frames());
        const std::string new_text = text_with(c.new_comment);

        std::array<uint8_t, 20> record_bytes{};
        std::copy_n(before.begin(), 20, record_bytes.begin());
        const auto steps = Plan_Header_Rewrite(
            Vek_header_record::from_bytes(record_bytes),
            {reinterpret_cast<const uint8_t*>(new_text.data()), new_text.size()}, 99'999);
        std::string bytes = before;
        for (std::size_t done = 0; done <= steps.size(); ++done) {
            if (done > 0) {
                const auto& s = steps[done - 1];
                bytes.replace(static_cast<std::size_t>(s.offset), s.bytes.size(),
                              std::string(s.bytes.begin(), s.bytes.end()));
            }
            write_file(file, bytes);
            cls_AVI_handler reader;
            ASSERT_TRUE(reader.Open_File(file)) << "stopped after " << done << " writes";
            Cls_XML_header read_back;
            read_back.XML_string(reader.XML_Header_string());
            const std::string comment = read_back.Heat_comment(1);
            if (done == steps.size()) {
                EXPECT_EQ(comment, c.new_comment);
            } else {
                EXPECT_TRUE(comment == c.old_comment || comment == c.new_comment)
                    << "stopped after " << done << " writes";
            }
        }
    }
}

}  // namespace
