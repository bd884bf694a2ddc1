// Creating a heat file: the own container's layout, the appended frames as other tools
// read them, and the frame count written when the file is closed.
#include <gtest/gtest.h>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;

// Each test drives a recording object through the order that capture needs, which is name, create,
// initiate, append and close, and then checks the bytes left on disk or opens the file with a
// second object. The file must be named before it is created, and it has a file number before the
// header area is laid down. Closing ends the append session and leaves the frame count in the
// stored header. Failure tests look at the scripted prompts and collected reports instead.
class Create_Test : public Recording_Test {
  protected:
    // Creates and initiates a heat file the way the capture window does.
    void create(cls_AVI_handler& rec, const std::string& file) {
        rec.File_name(file);
        rec.Create_File();
        // A failed creation leaves the number at 0; this assertion then ends only the helper, so
        // the calling test still runs on.
        ASSERT_GT(rec.File_num(), 0);
        rec.Initiate_file();
    }
};

TEST_F(Create_Test, CreationRunsTheCodecCheckWhenNoneRanYet) {
    // Must come before the object is built, because constructing it is what fills the global.
    ASSERT_TRUE(Module_vek_Globals::g_DV_FourCC.empty());
    cls_AVI_handler rec;
    EXPECT_EQ(Module_vek_Globals::g_DV_FourCC, "CDVC");
    EXPECT_FALSE(rec.File_open());
}

TEST_F(Create_Test, InitiatedFileHasTheContainerLayout) {
    cls_AVI_handler rec;
    create(rec, path("heat1.ve2"));
    EXPECT_TRUE(rec.File_Initiated());
    rec.Close_File();
    EXPECT_FALSE(rec.File_open());
    EXPECT_FALSE(rec.File_Initiated());

    const std::string bytes = read_file(path("heat1.ve2"));
    ASSERT_EQ(bytes.size(), 100'005u);
    EXPECT_EQ(bytes.substr(0, 4), "VEK1");
    EXPECT_EQ(le32(bytes, 4), 100'005);
    EXPECT_EQ(le32(bytes, 8), 0);
    EXPECT_EQ(le32(bytes, 16), 0);
    // The text's length is stored at byte 12 and the text itself starts at byte 20, so the padding
    // begins at 20 + length.
    const auto length = static_cast<std::size_t>(le32(bytes, 12));
    const std::string text = bytes.substr(20, length);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<update_program>Kestrova, Full version</update_program>"),
              std::string::npos);
    // Everything between the text and the end mark must be zero. The mark's 6 bytes from 99,999
    // give the total of 100,005.
    EXPECT_EQ(bytes.find_first_not_of('\0', 20 + length), 99'999u);
    EXPECT_EQ(bytes.substr(99'999), "hdrend");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Create_Test, FiftyAppendedFramesReadBackByFfmpeg) {
    const std::vector<Frame> frames = pattern_frames(50);
    ASSERT_EQ(frames.size(), 50u);
    const std::string file = path("heat2.ve2");
    {
        cls_AVI_handler rec;
        create(rec, file);
        rec.Write_XML_header();
        rec.Close_File();
        // The name is set again after the close, and the appends then work without an explicit
        // open.
        rec.File_name(file);
        for (const Frame& f : frames) rec.Append_DV_frame(f);
        EXPECT_EQ(rec.DV_frames_appended(), 50);
        rec.Close_File();
        EXPECT_EQ(rec.DV_frames_appended(), 0);
        rec.Close_File();  // a second close does nothing
    }
    EXPECT_TRUE(reports.empty());

    const std::string bytes = read_file(file);
    // Appending must not move the header area: 100,005 + 50 × 144,000 = 7,300,005 bytes.
    ASSERT_EQ(bytes.size(), 100'005u + 50u * 144'000u);
    EXPECT_EQ(bytes.substr(0, 4), "VEK1");
    EXPECT_EQ(le32(bytes, 4), 100'005);
    EXPECT_EQ(bytes.substr(99'999, 6), "hdrend");
    Cls_XML_header stored;
    stored.XML_string(stored_header(bytes));
    EXPECT_EQ(stored.Frames_no(), 50);

    const auto source = framemd5(test_support::dv_fixtures::pal_test_pattern(50));
    ASSERT_EQ(source.size(), 50u);
    // The offset skips the header area, so only the frame data is compared with the source, frame
    // by frame.
    EXPECT_EQ(framemd5(file, 100'005), source);

    cls_AVI_handler reopened;
    ASSERT_TRUE(reopened.Open_File(file));
    EXPECT_EQ(reopened.num_frames(), 50);
    EXPECT_EQ(reopened.num_Calculated_frames(), 50);
    // 50 PAL frames at 40 ms each make 2000 ms.
    EXPECT_EQ(reopened.Clip_length(), 2000);
    EXPECT_TRUE(reopened.is_Kestrova());
}

TEST_F(Create_Test, AppendsWhileTheNewFileIsStillOpen) {
    cls_AVI_handler rec;
    create(rec, path("open.ve2"));
    // Here the frames follow Initiate_file directly, with no close or renaming in between, and the
    // one close must still store the count of 10.
    for (const Frame& f : pattern_frames()) rec.Append_DV_frame(f);
    rec.Close_File();
    cls_AVI_handler check;
    ASSERT_TRUE(check.Open_File(path("open.ve2")));
    EXPECT_EQ(check.num_frames(), 10);
    EXPECT_EQ(check.num_Calculated_frames(), 10);
}

TEST_F(Create_Test, CreateFileKeepsNoTailOfAnOldFile) {
    test_support::write_file(path("old.ve2"), std::string(300'000, '\x01'));
    cls_AVI_handler rec;
    create(rec, path("old.ve2"));
    rec.Close_File();
    const std::string bytes = read_file(path("old.ve2"));
    EXPECT_EQ(bytes.size(), 100'005u);
    // The search starts after the first 20 bytes because the stored value 100,005 is 0x000186A5,
    // which itself contains a 0x01 byte.
    EXPECT_EQ(bytes.find('\x01', 20), std::string::npos);
}

TEST_F(Create_Test, CreateFileFailureSaysSoAndStopsTheCapture) {
    // The answer is queued first, since Create_File shows its message during the call.
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    cls_AVI_handler rec;
    rec.File_name(path("no-such-folder/heat.ve2"));
    rec.Create_File();
    EXPECT_EQ(rec.File_num(), 0);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_EQ(prompts->messages_shown()[0],
              "File error! Check capture folder! \n53 File not found");
    rec.Initiate_file();  // nothing without a file
    EXPECT_FALSE(std::filesystem::exists(path("no-such-folder/heat.ve2")));
}

TEST_F(Create_Test, HeaderWriteOnAClosedContainerOpensAndClosesIt) {
    cls_AVI_handler rec;
    create(rec, path("closed.ve2"));
    rec.Close_File();
    rec.File_name(path("closed.ve2"));
    rec.Write_XML_header();
    EXPECT_FALSE(rec.File_open());
    EXPECT_TRUE(reports.empty());
    // The rewrite stays inside the reserved area, so the size is unchanged.
    EXPECT_EQ(read_file(path("closed.ve2")).size(), 100'005u);

    // A recording kind without a header text is left alone; a missing file is not made.
    rec.File_name(path("clip.dv"));
    rec.Write_XML_header();
    EXPECT_FALSE(std::filesystem::exists(path("clip.dv")));
    rec.File_name(path("gone.ve2"));
    rec.Write_XML_header();
    EXPECT_FALSE(std::filesystem::exists(path("gone.ve2")));
    // One entry means that only the missing container was reported, and the .dv name passed
    // silently.
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Write_XML_header of Class Module cls_AVI_handler"});
}

}  // namespace
