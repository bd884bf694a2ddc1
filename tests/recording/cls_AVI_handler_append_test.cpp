// Appending frames to an own container: the count written at closing, the match of the
// header's count with the file's length, and appends that must not happen.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/trace_channel.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "support/trace_listener.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

class Append_Test : public Recording_Test {
  protected:
    // A heat file holding `held` frames whose header counts `counted`.
    std::string heat_file(int held, int32_t counted, const std::string& tail = {}) {
        const auto& all = pattern_frames();
        std::vector<Frame> frames(all.begin(), all.begin() + held);
        const std::string file = path("heat.ve2");
        write_file(
            file,
            container_bytes(header_text([&](Cls_XML_header& h) { h.Frames_no(counted); }), frames) +
                tail);
        return file;
    }

    static int32_t stored_count(const std::string& file) {
        Cls_XML_header stored;
        stored.XML_string(stored_header(read_file(file)));
        return stored.Frames_no();
    }

    void append(const std::string& file, int count) {
        cls_AVI_handler rec;
        rec.File_name(file);
        for (int i = 0; i < count; ++i) rec.Append_DV_frame(pattern_frames()[i % 10]);
        rec.Close_File();
    }
};

TEST_F(Append_Test, ClosingAddsTheAppendedFramesToTheHeader) {
    const std::string file = heat_file(2, 2);
    append(file, 3);
    EXPECT_EQ(read_file(file).size(), 100'005u + 5u * 144'000u);
    EXPECT_EQ(stored_count(file), 5);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.num_frames(), rec.num_Calculated_frames());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Append_Test, HeaderCountingFewerFramesThanTheFileHoldsIsReconciled) {
    // A capture that stopped before its count was written left 4 frames counted as 1.
    const std::string file = heat_file(4, 1);
    append(file, 2);
    EXPECT_EQ(read_file(file).size(), 100'005u + 6u * 144'000u);
    EXPECT_EQ(stored_count(file), 6);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Append_Test, HeaderCountingMoreFramesThanTheFileHoldsIsReconciled) {
    const std::string file = heat_file(2, 9);
    append(file, 1);
    EXPECT_EQ(stored_count(file), 3);
}

TEST_F(Append_Test, PartialFrameAtTheEndIsDropped) {
    const std::string file = heat_file(2, 2, std::string(50'000, '\x55'));
    append(file, 1);
    const std::string bytes = read_file(file);
    ASSERT_EQ(bytes.size(), 100'005u + 3u * 144'000u);
    const Frame& third = pattern_frames()[0];
    EXPECT_EQ(bytes.substr(100'005 + 2 * 144'000), std::string(third.begin(), third.end()));
    EXPECT_EQ(stored_count(file), 3);
    EXPECT_EQ(framemd5(file, 100'005).size(), 3u);
}

TEST_F(Append_Test, AppendNeverMakesAFile) {
    cls_AVI_handler rec;
    rec.File_name(path("missing.ve2"));
    rec.Append_DV_frame(pattern_frames()[0]);
    EXPECT_FALSE(std::filesystem::exists(path("missing.ve2")));
    EXPECT_EQ(rec.DV_frames_appended(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "append_dv_frame of cls_avi_handler");
    EXPECT_EQ(reports[0].errnum, 53);
}

TEST_F(Append_Test, RefusedAppendsLeaveTheFileAlone) {
    const std::string file = heat_file(2, 2);
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    rec.File_name(file);
    rec.Append_DV_frame(std::vector<uint8_t>(120'000, 0));  // not a PAL frame
    test_support::write_file(path("notes.ve2"), std::string(200'000, 'n'));
    cls_AVI_handler other;
    other.File_name(path("notes.ve2"));
    other.Append_DV_frame(pattern_frames()[0]);  // no own container
    other.Close_File();
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);
    EXPECT_EQ(read_file(path("notes.ve2")), std::string(200'000, 'n'));
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Append_Test, CloseEmptiesTheObjectEvenWhenTheCountCannotBeWritten) {
    const std::string file = heat_file(1, 1);
    cls_AVI_handler rec;
    rec.File_name(file);
    rec.Append_DV_frame(pattern_frames()[1]);
    // The header has grown beyond its space: the count's write is refused.
    Cls_XML_header longer;
    longer.XML_string(rec.XML_Header_string());
    longer.Heat_comment(1, std::string(100'000, 'c'));
    rec.XML_Header_string(longer.XML_string());
    const std::string before = read_file(file);
    rec.Close_File();
    EXPECT_FALSE(rec.File_open());
    EXPECT_EQ(rec.DV_frames_appended(), 0);
    EXPECT_EQ(read_file(file), before);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Write_XML_header of Class Module cls_AVI_handler"});

    // The count is not carried over into the next recording.
    const std::string next = path("next.ve2");
    write_file(next, container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(0); }), {}));
    rec.File_name(next);
    rec.Append_DV_frame(pattern_frames()[2]);
    rec.Close_File();
    EXPECT_EQ(stored_count(next), 1);
    // The first file's frames are still there for its next append to adopt.
    append(file, 1);
    EXPECT_EQ(stored_count(file), 3);
}

TEST_F(Append_Test, DevelopmentRunChecksTheFrameStart) {
    Module_vek_Globals::b_Compiled = false;
    const std::string file = heat_file(0, 0);
    Frame bad = pattern_frames()[0];
    bad[0] = 0;
    cls_AVI_handler rec;
    rec.File_name(file);
    rec.Append_DV_frame(bad);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    rec.Close_File();
    EXPECT_EQ(stored_count(file), 1);  // written all the same
    // And a failure goes through to the caller, the object then closed.
    rec.File_name(path("absent.ve2"));
    EXPECT_THROW(rec.Append_DV_frame(pattern_frames()[0]), platform::VbError);
}

TEST_F(Append_Test, GapsInTheCameraTimecodeAreTraced) {
    // The trace viewer is looked for at the first trace.
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    const std::vector<Frame> frames = pattern_frames(50);
    const std::string file = heat_file(0, 0);
    cls_AVI_handler rec;
    rec.File_name(file);
    const auto append_parsed = [&](int index) {
        DV_Timecode_module::DV_Header_Parse(frames[static_cast<std::size_t>(index)]);
        rec.Append_DV_frame(frames[static_cast<std::size_t>(index)]);
    };
    const auto gap_traces = [&] {
        std::vector<std::string> gaps;
        while (auto line = viewer.receive(100)) {
            const std::size_t at = line->find("Expected DV frame ");
            if (at != std::string::npos) gaps.push_back(line->substr(at));
        }
        return gaps;
    };
    append_parsed(5);  // timecode frame numbers up to 10 are not followed
    append_parsed(20);
    append_parsed(21);
    append_parsed(30);
    EXPECT_EQ(gap_traces(),
              (std::vector<std::string>{"Expected DV frame \t1\tReceived frame \t20\t",
                                        "Expected DV frame \t22\tReceived frame \t30\t"}));
    rec.Close_File();
}

// A write that fails part-way (a full disk, here a file size limit) leaves a part of a
// frame; the same open recording's later appends go directly behind the last whole
// frame, so every frame whose append returned success reads back as it was written.
TEST_F(Append_Test, AppendsAfterAFailedOneGoBehindTheLastWholeFrame) {
    struct Case {
        const char* name;
        int group;          // frames handed to the failing append at once
        int64_t room;       // bytes the disk had left for it
        int whole_written;  // frames of it that reached the disk whole
    };
    const auto& f = pattern_frames();
    for (const Case& c : {Case{"inside a group of three", 3, 216'000, 1},
                          Case{"inside a single frame", 1, 100'000, 0}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        const std::string file = heat_file(1, 1);
        cls_AVI_handler rec;
        rec.File_name(file);
        std::vector<std::span<const uint8_t>> group;
        for (int k = 0; k < c.group; ++k) group.emplace_back(f[1 + k]);
        {
            const File_Size_Limit full(100'005 + 144'000 + c.room);
            rec.Append_DV_frames(group);
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].errproc, "append_dv_frame of cls_avi_handler");
        EXPECT_EQ(rec.DV_frames_appended(), c.whole_written);

        // Room again: three more frames, one by one and as a group.
        rec.Append_DV_frame(f[5]);
        const std::vector<std::span<const uint8_t>> more{f[6], f[7]};
        rec.Append_DV_frames(more);
        rec.Close_File();
        EXPECT_EQ(reports.size(), 1u);

        std::vector<Frame> expected{f[0]};
        for (int k = 0; k < c.whole_written; ++k) expected.push_back(f[1 + k]);
        expected.insert(expected.end(), {f[5], f[6], f[7]});
        std::string frames;
        for (const Frame& frame : expected) frames.append(frame.begin(), frame.end());
        const std::string bytes = read_file(file);
        EXPECT_EQ(bytes.size(), 100'005u + frames.size());
        EXPECT_TRUE(bytes.substr(100'005) == frames);
        EXPECT_EQ(stored_count(file), static_cast<int32_t>(expected.size()));
        cls_AVI_handler reopened;
        ASSERT_TRUE(reopened.Open_File(file));
        EXPECT_EQ(reopened.num_frames(), static_cast<int32_t>(expected.size()));
        reopened.Read_Frame(static_cast<int32_t>(expected.size()), 1);
        const auto last = reopened.Frame_address();
        EXPECT_TRUE(Frame(last.begin(), last.end()) == f[7]);
    }
}

// A recording deleted, or replaced by another file, while it is open takes no more
// frames: the first append after says so, and counts nothing.
TEST_F(Append_Test, AppendAfterTheFileIsGoneIsReportedAndCountsNothing) {
    const auto& f = pattern_frames();
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        reports.clear();
        const std::string file = heat_file(1, 1);
        cls_AVI_handler rec;
        rec.File_name(file);
        rec.Append_DV_frame(f[1]);
        ASSERT_TRUE(reports.empty());
        std::filesystem::remove(file);
        const std::string other = replaced ? read_file(heat_file(2, 2)) : std::string();
        rec.Append_DV_frame(f[2]);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].errproc, "append_dv_frame of cls_avi_handler");
        EXPECT_NE(reports[0].errdesc.find("was deleted or replaced while it was open"),
                  std::string::npos)
            << reports[0].errdesc;
        EXPECT_EQ(rec.DV_frames_appended(), 1);
        rec.Close_File();
        // The file now under that name is not touched.
        EXPECT_EQ(read_file(file), other);
    }
}

TEST_F(Append_Test, FrameWritesStayBehindTheHeader) {
    cls_AVI_handler rec;
    rec.File_name(path("w.ve2"));
    rec.Create_File();
    rec.Initiate_file();
    rec.Write_DV_frame(pattern_frames()[3]);
    rec.Write_frame(pattern_frames()[4]);
    EXPECT_EQ(rec.DV_frames_appended(), 0);
    rec.Position_after_XML_header();  // inside the header's space
    rec.Write_DV_frame(pattern_frames()[5]);
    EXPECT_EQ(report_locations(), std::vector<std::string>{"write_dv_frame of cls_avi_handler"});
    rec.Close_File();
    const std::string bytes = read_file(path("w.ve2"));
    EXPECT_EQ(bytes.size(), 100'005u + 2u * 144'000u);
    EXPECT_EQ(bytes.substr(99'999, 6), "hdrend");
}

}  // namespace
