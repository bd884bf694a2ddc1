/*
 * Registers the .ve2 file type in a temporary desktop home, then reads back the files written
 * there: the desktop entry, the MIME package and the icon. The confirmation's answer is queued
 * first, since the message appears during the call.
 */
#include "core/Module_canoe_association.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/file_association.h"
#include "platform/paths.h"
#include "support/desktop_home.h"

namespace {
namespace fs = std::filesystem;
namespace fa = platform::file_association;

using Associate_File_Extension_Test = test_support::Desktop_Home_Test;

// The command registers the running program file and the icon shipped beside it (this
// test program, with the icon copied beside it by the build) and then confirms.
TEST_F(Associate_File_Extension_Test, RegistersTheRunningProgramAndConfirms) {
    prompts->answer_message(platform::prompts::Answer::OK);
    Module_canoe::Associate_File_Extension();
    EXPECT_EQ(
        prompts->messages_shown(),
        std::vector<std::string>{"Associated the file extension .ve2 with this application!"});

    const fs::path program = platform::paths::program_file();
    const std::string entry = test_support::read_file(fa::desktop_entry_file("ve2_ext"));
    // The line breaks on both sides make this match a whole line, so extra arguments after the
    // command would fail it.
    EXPECT_NE(entry.find("\nExec=" + *fa::exec_line(program.string()) + "\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-ve2_ext;\n"), std::string::npos);
    const std::string package = test_support::read_file(fa::mime_package_file("ve2_ext"));
    EXPECT_NE(package.find("<comment>Kestrova data file</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.ve2\"/>"), std::string::npos);

    const QImage shipped(
        QString::fromStdString((program.parent_path() / "Kestrova_free.ico").string()));
    const QImage installed(QString::fromStdString(fa::program_icon_file().string()));
    // An image that cannot be read has an empty size, so two failed loads would compare equal.
    // Proving the shipped icon readable first gives the size check its meaning.
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(installed.size(), shipped.size());
}

}  // namespace
