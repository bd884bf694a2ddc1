// The viewer's "Open Newest File" submenu: the newest recordings of the folder opened
// from last, and opening one of them.
#include <gtest/gtest.h>

#include <QMenu>
#include <chrono>
#include <filesystem>

#include "core/Module_canoe_globals.h"
#include "recording/obj_AVI.h"
#include "viewer/Viewer_Recent_Files.h"
#include "viewer/open_test_support.h"

namespace {

using namespace open_test;
namespace fs = std::filesystem;
using Viewer_Recent_Files::Entry_Name;
using Viewer_Recent_Files::Entry_Names;

using Recent_Files_Test = Open_Test;

// Gathers positions 0 to 3 so that one assertion can compare the whole submenu. Its callers run
// open_submenu first, and a position without a file gives an empty string.
std::array<std::string, 4> entry_names(const Frm_kanot_2& form) {
    std::array<std::string, 4> names;
    for (int k = 0; k < 4; ++k) names[static_cast<std::size_t>(k)] = Entry_Name(form, k);
    return names;
}

// Emits the signal a QMenu gives just before it appears, so the entries are filled without a popup
// on the screen.
void open_submenu(Frm_kanot_2& form) {
    emit form.item_Open_Newest_Root->aboutToShow();
}

TEST(Viewer_Recent_Files_Entries, NamesOfTheFirstFourListedFiles) {
    EXPECT_EQ(Entry_Names({}), (std::array<std::string, 4>{"[no files]", "", "", ""}));
    // Each listed string is a 19-character time stamp with the file name joined straight on, so
    // the name begins at index 19. Empty strings in the list stay empty names.
    EXPECT_EQ(Entry_Names({"2013-06-09 14:39:12heat 2.ve2", "", ""}),
              (std::array<std::string, 4>{"heat 2.ve2", "", "", ""}));
    // The input runs from h6 down to h1 and is already newest first. The check is therefore of the
    // cut to four, with h2 and h1 dropped, and not of any sorting.
    std::vector<std::string> six;
    for (int i = 6; i >= 1; --i)
        six.push_back("2013-06-09 14:39:1" + std::to_string(i) + "h" + std::to_string(i) + ".ve2");
    EXPECT_EQ(Entry_Names(six),
              (std::array<std::string, 4>{"h6.ve2", "h5.ve2", "h4.ve2", "h3.ve2"}));
}

TEST_F(Recent_Files_Test, NewestRecordingsOfTheLastFolderNewestFirst) {
    const fs::path folder = home() / "regatta";
    const auto now = fs::file_time_type::clock::now();
    // Ten files: two recordings above 1 MiB, one of exactly 1 MiB, and others.
    const std::string older = write_heat("regatta/heat 1.ve2", {}, 8);
    // Both heats get eight frames instead of the default three, which takes them over the size
    // limit.
    const std::string newer = write_heat("regatta/heat 2.ve2", {}, 8);
    // The times are set an hour apart because files written one after the other could share the
    // same second, which would leave their order open.
    fs::last_write_time(older, now - std::chrono::hours(2));
    fs::last_write_time(newer, now - std::chrono::hours(1));
    // Each of these files fails for a reason of its own. 1,048,576 bytes is exactly the limit,
    // which shows that a file must be larger than it; small.ve2 has the right extension but one
    // byte; big.avi is large enough but has another extension.
    test_support::write_file(folder / "exact.ve2", std::string(1'048'576, 'x'));
    test_support::write_file(folder / "small.ve2", "x");
    test_support::write_file(folder / "big.avi", std::string(2'000'000, 'x'));
    for (int i = 0; i < 5; ++i)
        test_support::write_file(folder / ("note" + std::to_string(i) + ".txt"), "x");
    settings("[Canoe]\nlast_dir=" + folder.string() + "\n");

    Frm_kanot_2& form = viewer();
    open_submenu(form);
    EXPECT_EQ(Module_canoe::g_Folders.Recording_Folder, folder.string());
    EXPECT_EQ(entry_names(form), (std::array<std::string, 4>{"heat 2.ve2", "heat 1.ve2", "", ""}));
    EXPECT_EQ(form.item_Open_Newest[0]->text().toStdString(), "heat 2.ve2");
    EXPECT_TRUE(form.item_Open_Newest[0]->isVisible());

    // Position 1 is the second newest, so the older heat must open. A list in the wrong order
    // would open the newer one.
    form.item_Open_Newest[1]->trigger();
    EXPECT_EQ(form.m_Viewer_File, older);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    // An empty entry does nothing: the recording stays open.
    form.item_Open_Newest[2]->trigger();
    EXPECT_EQ(form.m_Viewer_File, older);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Recent_Files_Test, NameWithAnAmpersandShowsAndOpensAsItIs) {
    // The ampersand is in both the folder and the file name, so both parts of the path are tried.
    const fs::path folder = home() / "A&B";
    const std::string path = write_heat("A&B/Heat 1 & 2.ve2", {}, 8);
    settings("[Canoe]\nlast_dir=" + folder.string() + "\n");
    Frm_kanot_2& form = viewer();
    open_submenu(form);
    // Qt reads a single ampersand in an action's text as a shortcut mark and draws a doubled one
    // as one character. The path opened below must still hold the single ampersand.
    EXPECT_EQ(form.item_Open_Newest[0]->text().toStdString(), "Heat 1 && 2.ve2");
    form.item_Open_Newest[0]->trigger();
    EXPECT_EQ(form.m_Viewer_File, path);
    EXPECT_TRUE(Module_recording::obj_AVI().File_open());
}

TEST_F(Recent_Files_Test, WithoutAFolderTheListSaysNoFilesAndChoosingItFindsNoFile) {
    Frm_kanot_2& form = viewer();
    open_submenu(form);
    // The fixture's settings hold an empty Canoe section, so there is no last_dir and the folder
    // reads "N/A".
    EXPECT_EQ(Module_canoe::g_Folders.Recording_Folder, "N/A");
    EXPECT_EQ(entry_names(form), (std::array<std::string, 4>{"[no files]", "", "", ""}));
    // The answer is lined up before the trigger because the message comes up during it. Unlike an
    // empty entry, "[no files]" is tried as a file and ends in this message, without an error
    // report.
    prompts->answer_message(platform::prompts::Answer::OK);
    form.item_Open_Newest[0]->trigger();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"File does not exist!"});
    EXPECT_FALSE(Module_recording::obj_AVI().File_open());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
