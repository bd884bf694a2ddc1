// The service commands that move files never replace one without asking and never leave
// a half-copied file under the target name: renaming onto an existing file, copying onto
// an existing copy, a copy that fails, and the conversion onto an existing recording.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Module_canoe_globals.h"
#include "platform/clock.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "viewer/Viewer_File_Service.h"
#include "viewer/menu_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::prompts::Answer;
using test_support::read_file;

// Fixture for the rename, copy and convert commands. It adds a fake clock and a folder listing to
// the menu fixture, whose scripted prompts must be given their answers before an item is
// triggered, because the item asks while it runs.
class File_Service_Test : public menu_test::Menu_Test {
  protected:
    void SetUp() override {
        // The base fixture is set up first, so nothing it does can replace the fake clock set
        // below.
        Menu_Test::SetUp();
        // The copy's closing wait passes on the fake clock.
        platform::clock::use_fake(1, {});
    }

    // Lists the bare names in a folder, so a test can compare the complete contents and notice a
    // leftover file under any name. The folder must exist, as directory_iterator throws otherwise.
    std::vector<std::string> names_in(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives entries in no fixed order, so the names are sorted before they
        // are compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(File_Service_Test, RenameOntoAnExistingFileAsksAndNoKeepsBoth) {
    const std::string path = write_heat("Heat1_a.ve2");
    test_support::write_file(home() / "taken.ve2", "another recording");
    Frm_kanot_2& form = open(path);
    // The recording's bytes serve twice: after No they must still be at the old path, and after
    // Yes they must be at the new one.
    const std::string before = read_file(path);

    // The two answers follow the order in which the item asks: first the new name, then whether to
    // replace the file found there.
    prompts->answer_input((home() / "taken.ve2").string());
    prompts->answer_message(Answer::No);
    form.item_rename_file->trigger();
    // The whole list is compared, so a second question or an additional failure message would fail
    // the test too.
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{(home() / "taken.ve2").string() +
                                                                  " already exists. Replace it?"});
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(read_file(home() / "taken.ve2"), "another recording");

    // The refused rename keeps nothing of the name typed before, so the second attempt has to be
    // given it again.
    prompts->answer_input((home() / "taken.ve2").string());
    prompts->answer_message(Answer::Yes);
    form.item_rename_file->trigger();
    // The old path is gone and the target holds the recording's bytes, which together make it a
    // move and not a copy.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(read_file(home() / "taken.ve2"), before);
    EXPECT_TRUE(reports.empty());
}

TEST_F(File_Service_Test, RenameCancelledOrToABareNameInTheSameFolder) {
    const std::string path = write_heat("Heat1_a.ve2");
    Frm_kanot_2& form = open(path);
    // An empty optional stands for a cancelled input box. The recording must stay where it is.
    prompts->answer_input(std::nullopt);
    form.item_rename_file->trigger();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(prompts->shown().at(0).title, "Name change");

    // A name without a folder has to end up beside the recording in home(), not in the process's
    // working directory.
    prompts->answer_input("Heat1_b.ve2");
    form.item_rename_file->trigger();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(home() / "Heat1_b.ve2"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(File_Service_Test, RenameOfAMissingFileIsReported) {
    const std::string path = write_heat("Heat1_a.ve2");
    Frm_kanot_2& form = open(path);
    // The file disappears after the form has opened it, so the rename starts from a path that no
    // longer exists.
    fs::remove(path);
    prompts->answer_input((home() / "new.ve2").string());
    form.item_rename_file->trigger();
    // ASSERT stops the test here when the count is wrong, so reports[0] below is not read from an
    // empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "rename_file of Form frm_kanot_2");
    // 53 is Visual Basic's number for "File not found".
    EXPECT_EQ(reports[0].errnum, 53);
    EXPECT_FALSE(fs::exists(home() / "new.ve2"));
}

TEST_F(File_Service_Test, CopyOntoAnExistingCopyAsksFirst) {
    const std::string path = write_heat("Heat2_a.ve2");
    Frm_kanot_2& form = open(path);
    test_support::write_file(home() / "copies" / "Heat2_a.ve2", "older copy");
    // The command joins this folder with the file name of the last captured file, so the target is
    // copies/Heat2_a.ve2, just where the older copy lies.
    Module_canoe::g_Folders.Copy_Folder = (home() / "copies").string();
    Module_canoe::g_Last_Captured_File = path;

    prompts->answer_message(Answer::No);
    form.item_test_copy->trigger();
    EXPECT_EQ(read_file(home() / "copies" / "Heat2_a.ve2"), "older copy");

    prompts->answer_message(Answer::Yes);
    form.item_test_copy->trigger();
    EXPECT_EQ(read_file(home() / "copies" / "Heat2_a.ve2"), read_file(path));
    // A single name in the folder shows that the replacement left no temporary or backup file
    // beside the copy.
    EXPECT_EQ(names_in(home() / "copies"), std::vector<std::string>{"Heat2_a.ve2"});
    // Each of the two runs asks one question, which makes two messages. A failure message would be
    // the third.
    EXPECT_EQ(prompts->messages_shown().size(), 2u) << "no \"Copy Failed\"";
}

TEST_F(File_Service_Test, FailedCopySaysSoAndLeavesNothingUnderTheTargetName) {
    Frm_kanot_2& form = open(write_heat("Heat2_a.ve2"));
    // The destination folder exists here, so the failure can only come from the missing source.
    fs::create_directories(home() / "copies");
    Module_canoe::g_Folders.Copy_Folder = (home() / "copies").string();
    // The last captured file need not be the open recording. Here it names a file that was never
    // written.
    Module_canoe::g_Last_Captured_File = (home() / "gone.ve2").string();
    prompts->answer_message(Answer::OK);
    form.item_test_copy->trigger();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Copy Failed"});
    // An empty folder rules out a partial file under a temporary name as well as one under the
    // target name.
    EXPECT_TRUE(names_in(home() / "copies").empty());
}

TEST_F(File_Service_Test, CopyWithoutItsFolderSaysItCannotFindIt) {
    Frm_kanot_2& form = open(write_heat("Heat2_a.ve2"));
    // The source exists and no copy folder is set in this test, so only the destination can be at
    // fault.
    Module_canoe::g_Last_Captured_File = (home() / "Heat2_a.ve2").string();
    prompts->answer_message(Answer::OK);
    form.item_test_copy->trigger();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Can't find destination folder for file copy!"});
}

TEST_F(File_Service_Test, CopyReportsItsProgressAndNeedsTheTargetFolder) {
    const std::string from = write_heat("Heat2_a.ve2");
    fs::create_directories(home() / "copies");
    int progress_calls = 0;
    // Copy is called directly, without the menu item, to see its return value and its progress
    // calls.
    EXPECT_EQ(Viewer_File_Service::Copy(from, (home() / "copies" / "x.ve2").string(),
                                        [&](int64_t total, int64_t done) {
                                            ++progress_calls;
                                            // The amount done may reach the total but not pass it.
                                            // A display that divides one by the other then stays
                                            // within 100 percent.
                                            EXPECT_LE(done, total);
                                        }),
              Viewer_File_Service::Outcome::Done);
    // Even a small recording must report progress at least once.
    EXPECT_GE(progress_calls, 1);
    // A missing target folder raises an error instead of giving an Outcome. The progress callback
    // is left out here, as it is optional.
    EXPECT_THROW(Viewer_File_Service::Copy(from, (home() / "no folder" / "x.ve2").string()),
                 platform::VbError);
    // Copy must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(home() / "no folder"));
}

TEST_F(File_Service_Test, ConvertOntoAnExistingRecordingAsksAndNoLeavesIt) {
    Frm_kanot_2& form = open(write_heat("Heat2_a.ve2"));
    // The source holds no frames, which gives the "0 frames converted!" expected after the second
    // run.
    test_support::write_file(home() / "old.sdv", recording_test::sdv_bytes(1, 0, {}));
    // The converted recording takes the source's name with the extension .ve2, so this file stands
    // in its way.
    test_support::write_file(home() / "old.ve2", "a recording with results");
    prompts->answer_file((home() / "old.sdv").string());
    prompts->answer_message(Answer::No);
    form.item_convert->trigger();
    EXPECT_EQ(read_file(home() / "old.ve2"), "a recording with results");
    // After No only the question has been shown. The closing message with the frame count must not
    // follow a refused conversion.
    EXPECT_EQ(prompts->messages_shown().size(), 1u);

    prompts->answer_file((home() / "old.sdv").string());
    // A full conversion shows two boxes after the file dialog: Yes answers the replace question
    // and OK closes the frame count.
    prompts->answer_message(Answer::Yes);
    prompts->answer_message(Answer::OK);
    form.item_convert->trigger();
    // The list still holds the messages of the first run, so only the last one is looked at.
    EXPECT_EQ(prompts->messages_shown().back(), "0 frames converted!");
    // A separate handler opens the result. The old text is not a recording, so a successful
    // opening shows that it was really replaced.
    cls_AVI_handler converted;
    ASSERT_TRUE(converted.Open_File((home() / "old.ve2").string()));
    EXPECT_EQ(converted.Heat_ID(1), "h99");
    converted.Close_File();
}

TEST_F(File_Service_Test, ConvertCancelledDoesNothingAndABadFileIsReported) {
    Frm_kanot_2& form = open(write_heat("Heat2_a.ve2"));
    // An empty optional is a cancelled file dialog, after which no message may appear.
    prompts->answer_file(std::nullopt);
    form.item_convert->trigger();
    EXPECT_TRUE(prompts->messages_shown().empty());

    test_support::write_file(home() / "bad.sdv", "far too short");
    prompts->answer_file((home() / "bad.sdv").string());
    // No message answer is queued, because the failure goes to the error reports and not to a
    // message box.
    form.item_convert->trigger();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "item_convert_Click of Form frm_kanot_2");
    // The conversion must not leave an empty or partial recording behind when its source cannot be
    // read.
    EXPECT_FALSE(fs::exists(home() / "bad.ve2"));
}

}  // namespace
