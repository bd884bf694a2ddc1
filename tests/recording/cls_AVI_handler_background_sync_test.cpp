// A capture's release leaves the syncs of its header rewrite to the background: openings in
// the program see the new header at once, Make_Durable finishes the work (also what a
// stopped program left in a journal), and the gathered append writes what single appends do.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "header/Cls_XML_header.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
namespace journal = Header_Rewrite_Journal;

class Background_Sync_Test : public Recording_Test {
  protected:
    // A heat file holding the first `held` pattern frames, its header counting them.
    std::string heat_file(int held, const std::string& heat = "A1") {
        const auto& all = pattern_frames();
        const std::string file = path("heat.ve2");
        write_file(file, container_bytes(header_text([&](Cls_XML_header& h) {
                                             h.Frames_no(held);
                                             h.Heat_ID(1, heat);
                                         }),
                                         {all.begin(), all.begin() + held}));
        return file;
    }

    static std::vector<std::span<const uint8_t>> group(int first, int count) {
        std::vector<std::span<const uint8_t>> frames;
        for (int k = first; k < first + count; ++k) frames.emplace_back(pattern_frames()[k % 10]);
        return frames;
    }

    // A release as the capture window makes it: frames in one gathered write, the capture
    // time, the count written at closing with its syncs left to the background.
    static void release(const std::string& file, int first, int count) {
        cls_AVI_handler rec;
        rec.File_name(file);
        rec.Defer_Header_Sync(true);
        rec.Append_DV_frames(group(first, count));
        rec.Last_Capture_time("12:34:56");
        rec.Close_File();
    }

    static std::unique_ptr<Cls_XML_header> stored_header_of(const std::string& file) {
        auto stored = std::make_unique<Cls_XML_header>();
        stored->XML_string(stored_header(read_file(file)));
        return stored;
    }
};

TEST_F(Background_Sync_Test, AnOpeningRightAfterAReleaseSeesEveryFrameAndTheNewHeader) {
    const std::string file = heat_file(2);
    release(file, 2, 3);
    release(file, 5, 4);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file, false));
    EXPECT_EQ(rec.num_frames(), 9);
    EXPECT_EQ(rec.num_Calculated_frames(), 9);
    EXPECT_EQ(rec.Last_Capture_time(), "12:34:56");
    rec.Close_File();
    EXPECT_TRUE(reports.empty());
}

TEST_F(Background_Sync_Test, MakeDurableLeavesTheHeaderInPlaceAndNoJournal) {
    const std::string file = heat_file(2);
    release(file, 2, 3);
    cls_AVI_handler::Make_Durable(file);
    EXPECT_FALSE(fs::exists(journal::Journal_Path(file)));
    const std::string bytes = read_file(file);
    EXPECT_EQ(bytes.size(), 100'005u + 5u * 144'000u);
    EXPECT_EQ(stored_header_of(file)->Frames_no(), 5);
    EXPECT_EQ(stored_header_of(file)->Last_Capture_time(), "12:34:56");
    for (int k = 0; k < 5; ++k) {
        const auto& expected = pattern_frames()[k];
        EXPECT_EQ(bytes.compare(100'005u + static_cast<std::size_t>(k) * 144'000u, 144'000u,
                                reinterpret_cast<const char*>(expected.data()), expected.size()),
                  0)
            << "frame " << k + 1;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Background_Sync_Test, MakeDurableFinishesARewriteAStoppedProgramLeftInItsJournal) {
    // The program stopped after the release wrote its journal, before anything else.
    const std::string file = heat_file(3, "Old");
    const std::string old_bytes = read_file(file);
    const std::string new_text = header_text([](Cls_XML_header& h) {
        h.Frames_no(3);
        h.Heat_ID(1, "New");
    });
    std::array<uint8_t, ve2_layout::Record_Size> record{};
    std::copy_n(old_bytes.begin(), record.size(), record.begin());
    const auto steps =
        Plan_Header_Rewrite(Vek_header_record::from_bytes(record),
                            {reinterpret_cast<const uint8_t*>(new_text.data()), new_text.size()},
                            ve2_layout::Hdrend_Offset);
    {
        Binary_File stopped = Binary_File::open(file, Binary_File::Access::Read_Write);
        journal::Begin(stopped, steps);
    }
    ASSERT_TRUE(fs::exists(journal::Journal_Path(file)));
    cls_AVI_handler::Make_Durable(file);
    EXPECT_FALSE(fs::exists(journal::Journal_Path(file)));
    EXPECT_EQ(stored_header_of(file)->Heat_ID(1), "New");
    EXPECT_TRUE(read_file(file).substr(99'999) == old_bytes.substr(99'999));
}

TEST_F(Background_Sync_Test, AGatheredAppendWritesWhatSingleAppendsWrite) {
    const std::string file = heat_file(1);
    {
        cls_AVI_handler rec;
        rec.File_name(file);
        rec.Append_DV_frames(group(1, 7));
        EXPECT_EQ(rec.DV_frames_appended(), 7);
        rec.Close_File();
    }
    const std::string gathered = read_file(file);
    const std::string single_file = heat_file(1);
    {
        cls_AVI_handler rec;
        rec.File_name(single_file);
        for (const auto& frame : group(1, 7)) rec.Append_DV_frame(frame);
        rec.Close_File();
    }
    // The header differs only in its update time; the frames are the same bytes.
    EXPECT_EQ(gathered.size(), read_file(single_file).size());
    EXPECT_TRUE(gathered.substr(100'004) == read_file(single_file).substr(100'004));
    EXPECT_EQ(stored_header_of(file)->Frames_no(), 8);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Background_Sync_Test, AGatheredAppendWithAFrameOfTheWrongSizeWritesNothing) {
    const std::string file = heat_file(2);
    const std::string before = read_file(file);
    const std::vector<uint8_t> short_frame(143'999, 0);
    std::vector<std::span<const uint8_t>> frames = group(2, 2);
    frames.emplace_back(short_frame);
    cls_AVI_handler rec;
    rec.File_name(file);
    rec.Append_DV_frames(frames);
    EXPECT_EQ(rec.DV_frames_appended(), 0);
    rec.Close_File();
    EXPECT_TRUE(read_file(file) == before);
    ASSERT_EQ(reports.size(), 1u);
}

}  // namespace
