#include "platform/file_association.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/desktop_home.h"
#include "support/run_tool.h"

namespace {
namespace fs = std::filesystem;
namespace fa = platform::file_association;

using File_Association_Test = test_support::Desktop_Home_Test;

TEST(File_Association_Names, TypeIconAndEntryNamesFollowTheClass) {
    EXPECT_EQ(fa::mime_type("ve2_ext"), "application/x-ve2_ext");
    EXPECT_EQ(fa::mime_type("VE2_Ext"), "application/x-ve2_ext");
    EXPECT_EQ(fa::mime_icon_name("ve2_ext"), "application-x-ve2_ext");
    EXPECT_EQ(fa::desktop_file_id("ve2_ext"), "kestrova-ve2_ext.desktop");
}

TEST(File_Association_Exec, TheProgramPathIsOneQuotedArgument) {
    struct Case {
        std::string path;
        std::optional<std::string> exec;
    };
    const Case cases[] = {
        {"/usr/bin/kestrova", R"("/usr/bin/kestrova" %f)"},
        {"/opt/Kestrova 3/kestrova", R"("/opt/Kestrova 3/kestrova" %f)"},
        {"/opt/a\"b`c$d/k", R"("/opt/a\\"b\\`c\\$d/k" %f)"},
        {"/opt/back\\slash/k", R"("/opt/back\\\\slash/k" %f)"},
        {"/opt/100%/k", R"("/opt/100%%/k" %f)"},
        {"/opt/it's;&|<>~*?#()/k", R"("/opt/it's;&|<>~*?#()/k" %f)"},
        {"/opt/gr\xC3\xBC\xC3\x9F"
         "e/k",
         "\"/opt/gr\xC3\xBC\xC3\x9F"
         "e/k\" %f"},
        {"kestrova", std::nullopt},
        {"", std::nullopt},
        {"/opt/new\nline/k", std::nullopt},
        {"/opt/tab\t/k", std::nullopt},
        {"/opt/\xFF/k", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fa::exec_line(c.path), c.exec);
    }
}

TEST(File_Association_Texts, ExtensionAndClassMustBeNamesATypeCanCarry) {
    fa::Association a{".ve2", "/usr/bin/kestrova", "ve2_ext", "Kestrova data file", ""};
    EXPECT_TRUE(fa::mime_package_text(a));
    EXPECT_TRUE(fa::desktop_entry_text(a));
    for (const char* extension : {"ve2", ".", ".v*2", ".v e2", ".ve2/x", ""}) {
        a.extension = extension;
        EXPECT_FALSE(fa::mime_package_text(a)) << extension;
    }
    a.extension = ".ve2";
    for (const char* class_name : {"", "_x", "ve2 ext", "ve2/ext", "a\"b"}) {
        a.class_name = class_name;
        EXPECT_FALSE(fa::mime_package_text(a)) << class_name;
        EXPECT_FALSE(fa::desktop_entry_text(a)) << class_name;
    }
}

// The files we write, read back by the tools that the desktop itself uses.
TEST_F(File_Association_Test, TheFilesPassTheDesktopTools) {
    if (const auto missing = missing_tool({"xmllint", "desktop-file-validate"}); !missing.empty()) {
        GTEST_SKIP() << missing << " is not installed; the check needs it";
    }
    const fa::Association a{".ve2", "/opt/Kestrova \"3\"/kes$trova", "ve2_ext",
                            "Kestrova <data> & \"file\"\x01", ""};
    ASSERT_TRUE(fa::write_mime_package(a).ok);
    ASSERT_TRUE(fa::write_desktop_entry(a).ok);

    const fs::path package = data_home() / "mime" / "packages" / "kestrova-ve2_ext.xml";
    const fs::path entry = data_home() / "applications" / "kestrova-ve2_ext.desktop";
    EXPECT_EQ(fa::mime_package_file("ve2_ext"), package);
    EXPECT_EQ(fa::desktop_entry_file("ve2_ext"), entry);

    const auto lint = test_support::run_tool({"xmllint", "--noout", package.string()});
    EXPECT_TRUE(lint.ok()) << lint.err;
    const auto comment = test_support::run_tool(
        {"xmllint", "--xpath", "string(//*[local-name()='comment'])", package.string()});
    EXPECT_EQ(comment.out, "Kestrova <data> & \"file\" \n");
    const auto glob = test_support::run_tool(
        {"xmllint", "--xpath", "string(//*[local-name()='glob']/@pattern)", package.string()});
    EXPECT_EQ(glob.out, "*.ve2\n");

    const auto valid = test_support::run_tool({"desktop-file-validate", entry.string()});
    EXPECT_TRUE(valid.ok()) << valid.out << valid.err;
    EXPECT_EQ(valid.out + valid.err, "") << "no hints or warnings either";
}

// The program entry run by GLib's launcher: the program gets the file's path as its one
// argument, whatever characters the program's folder or the file name hold. (Not "%":
// GLib looks for the program before it turns the entry's "%%" back into "%", so it finds
// no program in such a folder; the entry is still the one the Desktop Entry rules ask for.)
TEST_F(File_Association_Test, TheLauncherRunsTheProgramWithTheFile) {
    if (const auto missing = missing_tool({"gio", "sh"}); !missing.empty()) {
        GTEST_SKIP() << missing << " is not installed; the check needs it";
    }
    const fs::path folder = home() / "odd \"$HOME\" `x` \\ it's";
    fs::create_directories(folder);
    const fs::path program = folder / "kestrova";
    const fs::path said = home() / "arguments.txt";
    test_support::write_file(
        program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + said.string() +
                     ".tmp\"\nmv \"" + said.string() + ".tmp\" \"" + said.string() + "\"\n");
    fs::permissions(program, fs::perms(0755));
    const fs::path recording = home() / "heat 1 $(date).ve2";
    test_support::write_file(recording, "x");

    const fa::Association a{".ve2", program.string(), "ve2_ext", "Kestrova data file", ""};
    ASSERT_TRUE(fa::write_desktop_entry(a).ok);
    const auto launched = test_support::run_tool(
        {"gio", "launch", fa::desktop_entry_file("ve2_ext").string(), recording.string()});
    ASSERT_TRUE(launched.ok()) << launched.err;
    for (int i = 0; i < 100 && !fs::exists(said); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(test_support::read_file(said), recording.string() + "|");
}

TEST_F(File_Association_Test, AFolderInTheWayIsAFailureThatSaysWhere) {
    test_support::write_file(data_home() / "applications", "a file, not a folder");
    const fa::Association a{".ve2", "/usr/bin/kestrova", "ve2_ext", "Kestrova data file", ""};
    const fa::Step_Result r = fa::write_desktop_entry(a);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.detail.find((data_home() / "applications").string()), std::string::npos)
        << r.detail;
}

TEST_F(File_Association_Test, AnIconThatCannotBeReadIsAFailureThatNamesIt) {
    const std::string icon = (home() / "Kestrova_free.ico").string();
    test_support::write_file(icon, "not a picture");
    const fa::Association a{".ve2", "/usr/bin/kestrova", "ve2_ext", "Kestrova data file", icon};
    const fa::Step_Result r = fa::install_icon(a);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.detail, "the icon file " + icon + " cannot be read");
    EXPECT_FALSE(fs::exists(fa::mime_icon_file("ve2_ext")));
}

TEST_F(File_Association_Test, ToolsThatAreNotInstalledSkipTheirSteps) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const fs::path empty = home() / "no-tools";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    const fa::Association a{".ve2", "/usr/bin/kestrova", "ve2_ext", "Kestrova data file", ""};
    const fa::Step_Result update = fa::update_mime_database();
    const fa::Step_Result set_default = fa::set_default_application(a);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(update.ok && update.skipped);
    EXPECT_EQ(update.detail, "update-mime-database is not installed");
    EXPECT_TRUE(set_default.ok && set_default.skipped);
    EXPECT_EQ(set_default.detail, "xdg-mime is not installed");
}

}  // namespace
