// Renaming the open recording and writing a converted copy of it.
#include <gtest/gtest.h>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// Gives each test an open recording of three frames in its own folder. `content` keeps the exact
// bytes written, so a test can prove that the file was moved or left alone without a change.
class Rename_Test : public Recording_Test {
  protected:
    void SetUp() override {
        Recording_Test::SetUp();
        // Only the frame count is set; the stream count keeps the header's default, which the
        // converted copy below shows to be 1.
        content = container_bytes(header_text([](Cls_XML_header& h) { h.Frames_no(3); }),
                                  {pattern_frames().begin(), pattern_frames().begin() + 3});
        write_file(path("heat.ve2"), content);
        ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    }
    std::string content;
    cls_AVI_handler rec;
};

// The new name is given without a folder and is taken within the folder of the open recording. The
// same handler must then work on under the new path.
TEST_F(Rename_Test, RenamesWithinTheFolderAndReopens) {
    EXPECT_TRUE(rec.rename_file("final.ve2"));
    EXPECT_FALSE(std::filesystem::exists(path("heat.ve2")));
    EXPECT_EQ(read_file(path("final.ve2")), content);
    EXPECT_TRUE(rec.File_open());
    EXPECT_EQ(rec.File_name(), path("final.ve2"));
    EXPECT_EQ(rec.num_frames(), 3);
}

TEST_F(Rename_Test, NeverReplacesAnotherFile) {
    write_file(path("other.ve2"), "someone else's");
    prompts->answer_message(Answer::OK);
    EXPECT_FALSE(rec.rename_file("other.ve2"));
    // Comparing the whole list checks the text and also that no second message was shown.
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"New file already exists!"});
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    // A refused rename must leave the handler as it was: open, under its old name, with neither
    // file touched.
    EXPECT_TRUE(rec.File_open());
    EXPECT_EQ(rec.File_name(), path("heat.ve2"));
    EXPECT_EQ(read_file(path("other.ve2")), "someone else's");
}

TEST_F(Rename_Test, AcceptsAPlainFileNameOnly) {
    // The folder exists so that "sub/x.ve2" could really be reached. Its refusal then comes from
    // the separator in the name and not from a missing folder.
    std::filesystem::create_directories(path("sub"));
    // The first three name no file; the others would lead out of the recording's folder. The
    // backslash counts as a separator too, even on systems where it is an ordinary character.
    for (const char* name : {"", ".", "..", "sub/x.ve2", "../x.ve2", "..\\x.ve2"}) {
        SCOPED_TRACE(name);
        prompts->answer_message(Answer::OK);
        EXPECT_FALSE(rec.rename_file(name));
        EXPECT_TRUE(rec.File_open());
        EXPECT_EQ(read_file(path("heat.ve2")), content);
    }
    EXPECT_FALSE(std::filesystem::exists(path("sub/x.ve2")));
}

TEST_F(Rename_Test, ConvertedCopyIsAnOwnContainer) {
    // The same bytes under ".ve1": the copy takes the name with ".ve2" instead, so source and copy
    // can stand side by side.
    write_file(path("old.ve1"), content);
    ASSERT_TRUE(rec.Open_File(path("old.ve1")));
    rec.Convert_TO_VE2();
    const std::string copy = read_file(path("old.ve2"));
    // 100'005 + 432'000 = 532'005 bytes: the header space and three frames, with nothing behind
    // them.
    ASSERT_EQ(copy.size(), 100'005u + 3u * 144'000u);
    EXPECT_EQ(copy.substr(0, 4), "VEK1");
    // The number at byte 4 is the length of the header space, stored low byte first. The closing
    // mark fills its last six bytes, 99'999 to 100'004, so the first frame follows directly.
    EXPECT_EQ(le32(copy, 4), 100'005);
    EXPECT_EQ(copy.substr(99'999, 6), "hdrend");
    EXPECT_EQ(copy.substr(100'005), content.substr(100'005));
    Cls_XML_header header;
    header.XML_string(stored_header(copy));
    EXPECT_EQ(header.Frames_no(), 3);
    EXPECT_EQ(header.Streams_no(), 1);
    // The default header with its golf section: nothing of it is left out.
    EXPECT_TRUE(header.is_Golf());
    EXPECT_TRUE(header.is_Kestrova());
    // The number at byte 12 is the length of the header text. It exceeds the largest signed 16-bit
    // value here, so it must be handled as a 32-bit number throughout.
    EXPECT_GT(le32(copy, 12), 32'767);
    EXPECT_EQ(static_cast<std::size_t>(le32(copy, 12)), stored_header(copy).size());
    EXPECT_EQ(read_file(path("old.ve1")), content);
    EXPECT_TRUE(rec.File_open());

    // A second handler reads the copy while the first still has the source open.
    cls_AVI_handler reader;
    ASSERT_TRUE(reader.Open_File(path("old.ve2")));
    EXPECT_EQ(reader.num_frames(), 3);
}

TEST_F(Rename_Test, ConvertNeverOverwritesAFile) {
    // The copy of a ".ve2" recording would be the recording itself.
    EXPECT_THROW(rec.Convert_TO_VE2(), platform::VbError);
    EXPECT_EQ(read_file(path("heat.ve2")), content);
    write_file(path("old.ve1"), content);
    write_file(path("old.ve2"), "keep");
    ASSERT_TRUE(rec.Open_File(path("old.ve1")));
    // Here the target is a different file that already exists. The conversion must fail before
    // writing, as its old contents are checked next.
    EXPECT_THROW(rec.Convert_TO_VE2(), platform::VbError);
    EXPECT_EQ(read_file(path("old.ve2")), "keep");
}

// The frames of a converted copy: everything behind its header space.
std::vector<Frame> copied_frames(const std::string& copy_path) {
    const std::string copy = read_file(copy_path);
    std::vector<Frame> frames;
    // Takes whole frames only. A copy of 532'005 bytes gives frames at 100'005, 244'005 and
    // 388'005; bytes left over at the end are reported by the check below.
    for (std::size_t at = 100'005; at + 144'000 <= copy.size(); at += 144'000) {
        frames.emplace_back(copy.begin() + static_cast<std::ptrdiff_t>(at),
                            copy.begin() + static_cast<std::ptrdiff_t>(at + 144'000));
    }
    EXPECT_EQ((copy.size() - 100'005) % 144'000, 0u);
    return frames;
}

// Has no set-up of its own: each test brings a source in another format and opens it itself.
class Convert_Test : public Recording_Test {};

TEST_F(Convert_Test, RawDVCopyHoldsTheSameFrames) {
    namespace dv = test_support::dv_fixtures;
    // The copy is written next to its source, so the fixture is first copied into the test's
    // folder to keep the shared one free of new files.
    std::filesystem::copy_file(dv::pal_test_pattern(), path("clip.dv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("clip.dv")));
    rec.Convert_TO_VE2();
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of the frames.
    EXPECT_TRUE(copied_frames(path("clip.ve2")) == pattern_frames());
    // Frames in the copy start at byte 100'005, so the sums leave out its header and can equal
    // those of the raw file.
    EXPECT_EQ(framemd5(path("clip.ve2"), 100'005), framemd5(path("clip.dv")));
    EXPECT_TRUE(reports.empty());

    cls_AVI_handler reader;
    ASSERT_TRUE(reader.Open_File(path("clip.ve2")));
    EXPECT_EQ(reader.num_frames(), 10);
    EXPECT_EQ(reader.num_Calculated_frames(), 10);
}

TEST_F(Convert_Test, SingleFileCopyHoldsTheFirstStreamOfEveryGroup) {
    const std::vector<Frame>& f = pattern_frames();
    // Two streams, three frame groups behind a header record of 21,974 bytes.
    write_file(path("old.sdv"), sdv_bytes(2, 3, {f[0], f[1], f[2], f[3], f[4], f[5]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    rec.Convert_TO_VE2();
    // With two streams the groups are f0/f1, f2/f3 and f4/f5; the first stream of each is f0, f2
    // and f4.
    EXPECT_TRUE(copied_frames(path("old.ve2")) == (std::vector<Frame>{f[0], f[2], f[4]}));
    Cls_XML_header header;
    header.XML_string(stored_header(read_file(path("old.ve2"))));
    EXPECT_EQ(header.Frames_no(), 3);
    // The header must describe the copy, which has one stream, and not the source with its two.
    EXPECT_EQ(header.Streams_no(), 1);
}

TEST_F(Convert_Test, AviCopyHoldsTheVideoFrames) {
    std::filesystem::copy_file(dv_avi("pal", 4), path("clip.avi"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("clip.avi")));
    rec.Convert_TO_VE2();
    const std::vector<std::string> copy = framemd5(path("clip.ve2"), 100'005);
    // The count is checked on its own, because two empty lists would also compare as equal.
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy, framemd5(path("clip.avi"), 0, "avi"));
}

TEST_F(Convert_Test, FramesOfAnotherSizeLeaveNoCopy) {
    // NTSC frames are 120,000 bytes: an own container holds PAL frames only.
    namespace dv = test_support::dv_fixtures;
    std::filesystem::copy_file(dv::ntsc_test_pattern(), path("ntsc.dv"));
    const std::string before = read_file(path("ntsc.dv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("ntsc.dv")));
    // A plain try block instead of EXPECT_THROW, since the text of the error is examined too.
    try {
        rec.Convert_TO_VE2();
        ADD_FAILURE() << "no failure raised";
    } catch (const platform::VbError& e) {
        // The blank after the number matters: "Frame 1 " does not match "Frame 10".
        EXPECT_NE(e.description().find("Frame 1 "), std::string::npos) << e.description();
    }
    // The failure must not leave a begun copy behind; it would also block a later conversion,
    // which refuses an existing target.
    EXPECT_FALSE(std::filesystem::exists(path("ntsc.ve2")));
    EXPECT_EQ(read_file(path("ntsc.dv")), before);
    EXPECT_TRUE(rec.File_open());
}

TEST_F(Convert_Test, AFrameThatCannotBeReadLeavesNoCopy) {
    // The file loses its last frame after opening: the read of frame 3 fails.
    const std::vector<Frame>& f = pattern_frames();
    write_file(path("cut.sdv"), sdv_bytes(1, 3, {f[0], f[1], f[2]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("cut.sdv")));
    // One missing byte is enough to make the third frame incomplete. The two before it stay whole,
    // so the conversion must give up a copy although most of it could be read.
    std::filesystem::resize_file(path("cut.sdv"), std::filesystem::file_size(path("cut.sdv")) - 1);
    EXPECT_THROW(rec.Convert_TO_VE2(), platform::VbError);
    EXPECT_FALSE(std::filesystem::exists(path("cut.ve2")));
}

}  // namespace
