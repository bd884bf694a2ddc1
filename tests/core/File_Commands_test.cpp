/*
 * Checks that registering the program for an extension writes a file type package, a program entry
 * and icons, and that the desktop's own tools then lead from a recording to that type and program.
 * The fixture keeps the arguments as members, so a test changes one and calls associate again. The
 * steps run in the order file type, program entry, icon; the first failure shows a message and
 * ends the association, and what earlier steps wrote stays.
 */
#include "core/File_Commands.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/file_association.h"
#include "support/desktop_home.h"
#include "support/run_tool.h"

namespace {
namespace fs = std::filesystem;
namespace fa = platform::file_association;

class File_Commands_Test : public test_support::Desktop_Home_Test {
  protected:
    std::string extension = ".ve2";
    // The blank in the folder name makes the tests cover the quoting of the path.
    std::string program_path = "/opt/Kestrova 3/kestrova";
    std::string class_name = "ve2_ext";
    std::string description = "Kestrova data file";
    std::string icon_path;

    void SetUp() override {
        Desktop_Home_Test::SetUp();
        // An icon file as the program ships it: an ICO picture of 32 x 16 pixels.
        QImage picture(32, 16, QImage::Format_ARGB32);
        // A single colour, so that a pixel can be compared exactly after scaling.
        picture.fill(QColor(20, 70, 150));
        icon_path = (home() / "Kestrova_free.ico").string();
        // A Qt without its ICO plugin fails here, and gtest then does not run the test body.
        ASSERT_TRUE(picture.save(QString::fromStdString(icon_path), "ICO"));
    }

    bool associate() {
        return File_Commands::Create_File_Association(extension, program_path, class_name,
                                                      description, icon_path);
    }

    // Both paths follow from the class name "ve2_ext"; a test that changes class_name has to look
    // elsewhere.
    fs::path package() const { return fa::mime_package_file("ve2_ext"); }
    fs::path entry() const { return fa::desktop_entry_file("ve2_ext"); }
};

// The whole association, checked with the tools a desktop uses to find it.
TEST_F(File_Commands_Test, AVe2FileIsOfOurTypeAndOpensWithTheProgram) {
    if (const auto missing = missing_tool(
            {"update-mime-database", "xdg-mime", "mimetype", "desktop-file-validate", "xmllint"});
        !missing.empty()) {
        GTEST_SKIP() << missing << " is not installed; the association check needs it";
    }
    ASSERT_TRUE(associate());
    EXPECT_TRUE(prompts->shown().empty()) << "the caller confirms, not this procedure";

    const auto lint = test_support::run_tool({"xmllint", "--noout", package().string()});
    EXPECT_TRUE(lint.ok()) << lint.err;
    const auto valid = test_support::run_tool({"desktop-file-validate", entry().string()});
    EXPECT_TRUE(valid.ok()) << valid.out << valid.err;
    // Searched with its line breaks, so the whole line has to match. The path is quoted because of
    // its blank; %f, which stands for the file to open, must stay outside the quotes.
    EXPECT_NE(test_support::read_file(entry()).find("\nExec=\"/opt/Kestrova 3/kestrova\" %f\n"),
              std::string::npos);

    const fs::path recording = home() / "Heat 7.ve2";
    // The contents carry no mark of a format, so the type has to come from the name. The
    // upper-case name below must lead to the same type.
    test_support::write_file(recording, std::string(200, '\0'));
    const auto type = test_support::run_tool({"xdg-mime", "query", "filetype", recording.string()});
    EXPECT_EQ(type.out, "application/x-ve2_ext\n") << type.err;
    const auto upper = home() / "HEAT8.VE2";
    test_support::write_file(upper, "x");
    EXPECT_EQ(test_support::run_tool({"xdg-mime", "query", "filetype", upper.string()}).out,
              "application/x-ve2_ext\n");
    const auto opener =
        test_support::run_tool({"xdg-mime", "query", "default", "application/x-ve2_ext"});
    EXPECT_EQ(opener.out, "kestrova-ve2_ext.desktop\n") << opener.err;

    // The icon, in the theme size, as the file type's and as the program's.
    for (const fs::path& icon : {fa::mime_icon_file("ve2_ext"), fa::program_icon_file()}) {
        const QImage read(QString::fromStdString(icon.string()), "PNG");
        EXPECT_EQ(read.size(), QSize(48, 48)) << icon;
        // 32 x 16 enlarged by 1.5 is 48 x 24, which centred fills rows 12 to 35: the middle has
        // the colour, and row 2 is transparent.
        EXPECT_EQ(read.pixelColor(24, 24), QColor(20, 70, 150)) << icon;
        EXPECT_EQ(read.pixelColor(24, 2).alpha(), 0) << "a wide picture keeps its proportions";
    }
    // The slash of the type application/x-ve2_ext becomes a dash, the form in which icon themes
    // name file types.
    EXPECT_EQ(fa::mime_icon_file("ve2_ext"),
              data_home() / "icons/hicolor/48x48/mimetypes/application-x-ve2_ext.png");
}

TEST_F(File_Commands_Test, RunningItTwiceGivesTheSameFiles) {
    ASSERT_TRUE(associate());
    const std::string first_package = test_support::read_file(package());
    const std::string first_entry = test_support::read_file(entry());
    ASSERT_TRUE(associate());
    EXPECT_EQ(test_support::read_file(package()), first_package);
    EXPECT_EQ(test_support::read_file(entry()), first_entry);

    // A renamed program file is registered under its new name, in the same entry.
    program_path = "/opt/Kestrova 3/kestrova-renamed";
    ASSERT_TRUE(associate());
    EXPECT_NE(test_support::read_file(entry()).find("Exec=\"/opt/Kestrova 3/kestrova-renamed\" %f"),
              std::string::npos);
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(data_home() / "applications")) {
        if (e.path().extension() == ".desktop") entries.push_back(e.path());
    }
    // The entry is named after the class and not the program file, so the renamed program replaces
    // the old entry instead of adding a second.
    EXPECT_EQ(entries, std::vector<fs::path>{entry()});
}

TEST_F(File_Commands_Test, TheFirstFailedStepIsNamedAndEndsTheAssociation) {
    struct Case {
        std::string name;
        // Breaks one step; runs after the data folder is removed and before associate.
        std::function<void()> arrange;
        std::string message_start;
        bool entry_written;
    };
    const Case cases[] = {
        {"mime folder blocked",
         [this] { test_support::write_file(data_home() / "mime", "a file, not a folder"); },
         "Error: writing the file type failed!\r\n", false},
        {"relative program path", [this] { program_path = "kestrova"; },
         "Error: writing the program entry failed!\r\nthe program path \"kestrova\" cannot "
         "stand in a program entry",
         false},
        {"no icon file", [this] { icon_path = (home() / "missing.ico").string(); },
         "Error: installing the icon failed!\r\nthe icon file ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears what the previous case left, such as the plain file in place of the mime folder,
        // which would make the later cases fail at the first step too.
        fs::remove_all(data_home(), ec);
        // The arranging functions change the fixture's own members, so both paths are put back at
        // the end of each round.
        const auto saved_program = program_path;
        const auto saved_icon = icon_path;
        c.arrange();
        prompts->answer_message(platform::prompts::Answer::OK);
        EXPECT_FALSE(associate());
        ASSERT_FALSE(prompts->messages_shown().empty());
        // Only the beginning is compared, as the rest can hold a path below the temporary home.
        EXPECT_TRUE(prompts->messages_shown().back().starts_with(c.message_start))
            << prompts->messages_shown().back();
        EXPECT_EQ(fs::exists(entry()), c.entry_written);
        program_path = saved_program;
        icon_path = saved_icon;
    }
}

TEST_F(File_Commands_Test, MissingToolsAreSkippedNotFailed) {
    // Copied into a string, because setenv may invalidate the text getenv points to.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const fs::path empty = home() / "no-tools";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    const bool associated = associate();
    // Restored directly after the call, since other tests in this process find their tools through
    // PATH.
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(associated);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(fs::exists(package()));
    EXPECT_TRUE(fs::exists(entry()));
    // update-mime-database writes this file, so its absence shows that the tool was not run.
    EXPECT_FALSE(fs::exists(data_home() / "mime" / "mime.cache"));
}

}  // namespace
