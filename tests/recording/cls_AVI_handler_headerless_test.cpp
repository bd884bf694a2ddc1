// Recordings without a header of their own (raw DV, old single-file recordings, AVI files
// without their header chunk): they open with a fresh default header held in memory,
// and a command that would store into it says so and leaves the file as it was. Also
// the opening checks that tell such files' kinds: the DIF header of a camera's NTSC
// frame, an AVI that the AVI reader refuses, a RIFF size that claims a long run of zeros.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "recording/cls_AVI_handler.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;
namespace dv = test_support::dv_fixtures;

constexpr const char* No_Own_Header =
    "This recording has no header of its own: nothing is stored in it.";

class Headerless_Test : public Recording_Test {};

struct Headerless_Case {
    const char* name;
    std::function<void(const std::string& path)> write;
    const char* suffix;
};

class Headerless_Kinds_Test : public Headerless_Test,
                              public ::testing::WithParamInterface<Headerless_Case> {};

TEST_P(Headerless_Kinds_Test, OpensWithADefaultHeaderAndStoresNothing) {
    // A heat of another recording opened before in the same object.
    write_file(path("heat.ve2"), container_bytes(header_text([](Cls_XML_header& h) {
                                                     h.Frames_no(2);
                                                     h.Num_Lanes(3);
                                                     h.Heat_ID(1, "B-7");
                                                 }),
                                                 {pattern_frames()[0], pattern_frames()[1]}));
    const std::string file = path(std::string("clip.") + GetParam().suffix);
    GetParam().write(file);
    const std::string before = read_file(file);

    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    ASSERT_EQ(rec.Lane_count(), 3);
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_FALSE(rec.Has_XML_header());
    EXPECT_GT(rec.num_frames(), 0);
    Cls_XML_header fresh;
    fresh.Create_Header();
    EXPECT_EQ(rec.Lane_count(), fresh.Num_Lanes());
    EXPECT_EQ(rec.Heat_ID(1), fresh.Heat_ID(1));

    // Storing commands say so and write nothing.
    prompts->answer_message(Answer::OK);
    rec.Lane_count(6);
    prompts->answer_message(Answer::OK);
    rec.Write_XML_header();
    EXPECT_EQ(prompts->messages_shown(), (std::vector<std::string>{No_Own_Header, No_Own_Header}));
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Headerless_Kinds_Test,
    ::testing::Values(
        Headerless_Case{
            "RawDv", [](const std::string& p) { fs::copy_file(dv::pal_test_pattern(), p); }, "dv"},
        Headerless_Case{
            "SingleFile",
            [](const std::string& p) {
                write_file(p, sdv_bytes(1, 2, {pattern_frames()[0], pattern_frames()[1]}));
            },
            "sdv"},
        Headerless_Case{"AviWithoutHeaderChunk",
                        [](const std::string& p) { fs::copy_file(dv_avi("pal", 3), p); }, "avi"}),
    [](const auto& info) { return std::string(info.param.name); });

// A camera's blank frame carries no metadata packs at all; its DIF header still says
// 525/60.
TEST_F(Headerless_Test, CamerasNtscFrameWithoutPacksIsToldByItsDifHeader) {
    const fs::path sample = dv::camera_sample("sony_drop_frame.dv");
    if (sample.empty()) GTEST_SKIP() << "camera samples not on this machine";
    fs::copy_file(sample, path("drop.dv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("drop.dv")));
    EXPECT_TRUE(rec.NTSC());
    EXPECT_EQ(rec.Height(), 480);
    EXPECT_EQ(rec.num_frames(), 1);
    EXPECT_EQ(rec.Frame_Rate(), 30);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Headerless_Test, AviThatTheAviReaderRefusesDoesNotOpen) {
    std::string bytes = small_avi(Small_Avi{});
    bytes.replace(8, 4, "AVIX");
    write_file(path("other.avi"), bytes);
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("other.avi")));
    EXPECT_FALSE(rec.File_open());
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Corrupt file, (Incorrect AVI header)"});
}

// A RIFF size that claims a long run of zero bytes: the walk passes it in blocks and still
// finds a chunk behind it where the step-by-step walk would.
TEST_F(Headerless_Test, ChunkWalkPassesRunsOfZerosAndFindsWhatFollows) {
    using namespace riff_builder;
    std::string bytes = small_avi(Small_Avi{});
    const std::string header = header_text();
    bytes += std::string(1 << 20, '\0');
    bytes += chunk("VEXM", header + std::string(100, '\0'));
    bytes.replace(4, 4, le32(static_cast<uint32_t>(bytes.size() - 8)));
    write_file(path("zeros.avi"), bytes);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("zeros.avi")));
    EXPECT_TRUE(rec.Has_XML_header());
    EXPECT_TRUE(rec.is_Kestrova());

    // 256 MiB of zeros (a sparse file) claimed by the RIFF size.
    const std::string small = small_avi(Small_Avi{});
    constexpr uint32_t claimed = 256u << 20;
    std::string head = small;
    head.replace(4, 4, le32(claimed));
    write_file(path("claims.avi"), head);
    fs::resize_file(path("claims.avi"), claimed + 8);
    ASSERT_TRUE(rec.Open_File(path("claims.avi")));
    EXPECT_FALSE(rec.Has_XML_header());
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
