/*
 * Runs the ini reader and writer on real files in the test's home folder. Where the layout
 * matters, a test lays down exact bytes, calls write and compares the whole file, because a read
 * alone would not show which line changed, which line end was used or whether the neighbours
 * survived. read answers with plain text and gives an empty string when it finds nothing; write
 * returns an error that tests false on success, which is why the writes that must work stand in
 * ASSERT_FALSE.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace ini = platform::ini_file;
using test_support::read_file;
using test_support::write_file;

class Ini_File_Test : public test_support::Temp_Home_Test {
  protected:
    // Just the path: nothing is created here, so a test that needs existing content calls
    // write_file first.
    fs::path file() const { return home() / "Kestrova.ini"; }
};

// Mixes what a person might type: a lower-case section, a blank after a value, tabs around "=", an
// empty value. The expected texts of the write tests repeat these bytes, so a change here must be
// carried into them.
const std::string hand_written =
    "; written by hand\r\n"
    "[canoe]\r\n"
    "event_name = Spring Regatta 2024 \r\n"
    "Lane_num=5\r\n"
    "\r\n"
    "[Settings]\r\n"
    "  timingcorrection\t=\t-40\r\n"
    "empty=\r\n";

TEST_F(Ini_File_Test, HandWrittenFileReadsWithoutRegardToCaseBlanksOrLineEnds) {
    write_file(file(), hand_written);
    // The blank before the CR LF is not part of the value, though the blanks inside it are.
    EXPECT_EQ(ini::read(file(), "Canoe", "event_name"), "Spring Regatta 2024");
    EXPECT_EQ(ini::read(file(), "CANOE", "LANE_NUM"), "5");
    EXPECT_EQ(ini::read(file(), "settings", "TimingCorrection"), "-40");
    EXPECT_EQ(ini::read(file(), "Settings", "Lane_num"), "") << "keys belong to their section";
    // This check and the three after it give the same empty string for an empty value, a missing
    // key, a missing section and a missing file, so a caller cannot tell these apart from the
    // result.
    EXPECT_EQ(ini::read(file(), "Settings", "empty"), "");
    EXPECT_EQ(ini::read(file(), "Canoe", "missing"), "");
    EXPECT_EQ(ini::read(file(), "windowpos", "Frm_export"), "");
    EXPECT_EQ(ini::read(home() / "none.ini", "Canoe", "event_name"), "");
    EXPECT_EQ(ini::read(home(), "Canoe", "event_name"), "") << "a folder reads as no file";
}

TEST_F(Ini_File_Test, WriteReplacesValueInPlaceAndKeepsEveryOtherLine) {
    write_file(file(), hand_written);
    // The file keeps its own spelling of the key and the blanks around "=". The blank that
    // followed the old value goes with it, so "= Spring Regatta 2024 " becomes "= Autumn Cup".
    ASSERT_FALSE(ini::write(file(), "Canoe", "EVENT_NAME", "Autumn Cup"));
    ASSERT_FALSE(ini::write(file(), "settings", "timingcorrection", "250"));
    EXPECT_EQ(read_file(file()),
              "; written by hand\r\n"
              "[canoe]\r\n"
              "event_name = Autumn Cup\r\n"
              "Lane_num=5\r\n"
              "\r\n"
              "[Settings]\r\n"
              "  timingcorrection\t=\t250\r\n"
              "empty=\r\n");
}

TEST_F(Ini_File_Test, WriteAddsKeyAtSectionEndAndSectionAtFileEndWithFilesLineEnd) {
    write_file(file(), hand_written);
    // The section's end is its last line with text: last_dir goes below Lane_num=5 and above the
    // blank line that separates the sections.
    ASSERT_FALSE(ini::write(file(), "CANOE", "last_dir", "/home/op/heats"));
    // No such section exists yet, so the header is written too, spelled as the caller gives it.
    ASSERT_FALSE(ini::write(file(), "windowpos", "Frm_export", "1200,300,0,0"));
    EXPECT_EQ(read_file(file()),
              "; written by hand\r\n"
              "[canoe]\r\n"
              "event_name = Spring Regatta 2024 \r\n"
              "Lane_num=5\r\n"
              "last_dir=/home/op/heats\r\n"
              "\r\n"
              "[Settings]\r\n"
              "  timingcorrection\t=\t-40\r\n"
              "empty=\r\n"
              "[windowpos]\r\n"
              "Frm_export=1200,300,0,0\r\n");
}

TEST_F(Ini_File_Test, WriteCreatesFileAndReadsBack) {
    ASSERT_FALSE(ini::write(file(), "Canoe", "capture_type", "multiple"));
    ASSERT_FALSE(ini::write(file(), "Canoe", "event_name", "Ågersjö Kanot"));
    ASSERT_FALSE(ini::write(file(), "Settings", "timingcorrection", "0"));
    // Canoe is no longer the last section by now, and the key must still be replaced where it
    // stands rather than added again at the end.
    ASSERT_FALSE(ini::write(file(), "Canoe", "capture_type", "single"));
    // With no earlier lines to take a line end from, a new file gets plain LF.
    EXPECT_EQ(read_file(file()),
              "[Canoe]\ncapture_type=single\nevent_name=Ågersjö Kanot\n"
              "[Settings]\ntimingcorrection=0\n");
    EXPECT_EQ(ini::read(file(), "canoe", "EVENT_NAME"), "Ågersjö Kanot");
}

TEST_F(Ini_File_Test, LastLineWithoutLineEndGetsOneBeforeANewLine) {
    write_file(file(), "[Canoe]\nA=1");
    // Without a line end put in first, the two entries would run together as "A=1B=2".
    ASSERT_FALSE(ini::write(file(), "Canoe", "B", "2"));
    EXPECT_EQ(read_file(file()), "[Canoe]\nA=1\nB=2\n");
    // Replacing the value on an unfinished last line adds no line end, unlike adding a key after
    // it.
    write_file(file(), "[Canoe]\nA=1");
    ASSERT_FALSE(ini::write(file(), "Canoe", "A", "3"));
    EXPECT_EQ(read_file(file()), "[Canoe]\nA=3");
}

// CR LF, LF and a lone CR all end a line, also at the end of the file: no value keeps a
// CR, and writing another key leaves the other values as they read.
TEST_F(Ini_File_Test, LoneCarriageReturnEndsALineLikeTheOthers) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The three contents hold the same values and differ just in their line ends, so one list of
    // expected pairs serves them all.
    for (const Case& c :
         {Case{"mixed", "[Canoe]\rA=1\r\nB=2\nC=3\r"}, Case{"cr only", "[Canoe]\rA=1\rB=2\rC=3\r"},
          Case{"last cr", "[Canoe]\r\nA=1\r\nB=2\r\nC=3\r"}}) {
        write_file(file(), c.content);
        for (const auto& [key, value] :
             {std::pair{"A", "1"}, std::pair{"B", "2"}, std::pair{"C", "3"}})
            EXPECT_EQ(ini::read(file(), "Canoe", key), value) << c.name << " " << key;
        // Each content ends in a lone CR, which already finishes the line of C; D has to start a
        // line of its own behind it.
        ASSERT_FALSE(ini::write(file(), "Canoe", "D", "4")) << c.name;
        for (const auto& [key, value] :
             {std::pair{"A", "1"}, std::pair{"B", "2"}, std::pair{"C", "3"}, std::pair{"D", "4"}})
            EXPECT_EQ(ini::read(file(), "Canoe", key), value) << c.name << " " << key;
        // The lines the write did not touch keep their own line ends.
        EXPECT_TRUE(read_file(file()).starts_with(c.content)) << c.name;
    }
}

TEST_F(Ini_File_Test, FirstMatchingSectionAndKeyCountAndCommentsNeverMatch) {
    // The text starts with a UTF-8 byte order mark, which must not hide the section header right
    // behind it and must still be there after the write.
    write_file(file(),
               "\xEF\xBB\xBF[Canoe]\n;Lanes=commented\nLanes=first\nLanes=second\n"
               "[CANOE]\nLanes=third\nother line without equals\n");
    EXPECT_EQ(ini::read(file(), "Canoe", "Lanes"), "first");
    // write has to pick the same line that read picks. If it changed the second Lanes or the one
    // under [CANOE], the next read would still give "first".
    ASSERT_FALSE(ini::write(file(), "Canoe", "Lanes", "new"));
    EXPECT_EQ(read_file(file()),
              "\xEF\xBB\xBF[Canoe]\n;Lanes=commented\nLanes=new\nLanes=second\n"
              "[CANOE]\nLanes=third\nother line without equals\n");
}

TEST_F(Ini_File_Test, ValueIsCutTo511Characters) {
    // The limit applies when reading: 600 characters go into the file and 511 come back.
    const std::string long_value(600, 'x');
    ASSERT_FALSE(ini::write(file(), "Canoe", "event_logo", long_value));
    EXPECT_EQ(ini::read(file(), "Canoe", "event_logo"), std::string(511, 'x'));
    EXPECT_NE(read_file(file()).find(long_value), std::string::npos) << "the file keeps it all";

    // Characters, not bytes: 600 two-byte characters come back as 511 whole ones.
    std::string wide;
    // In UTF-8 this makes 1200 bytes, and 511 characters of it are 1022 bytes. A cut at 511 bytes
    // would leave 255 characters and half of another.
    for (int i = 0; i < 600; ++i) wide += "é";
    ASSERT_FALSE(ini::write(file(), "Canoe", "event_name", wide));
    EXPECT_EQ(ini::read(file(), "Canoe", "event_name"), wide.substr(0, 511 * 2));
}

TEST_F(Ini_File_Test, ReadOnlyFileIsRefusedAndLeftAsItWas) {
    write_file(file(), hand_written);
    // Takes away the owner's write permission on the file alone. The folder stays writable, so
    // swapping in a new file would still be possible; the refusal has to come from the file's own
    // mode.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read);
    const auto ec = ini::write(file(), "Canoe", "event_name", "x");
    EXPECT_EQ(ec, std::errc::permission_denied);
    EXPECT_EQ(read_file(file()), hand_written);
    EXPECT_EQ(ini::read(file(), "Canoe", "event_name"), "Spring Regatta 2024");
    fs::permissions(file(), fs::perms::owner_all);
}

TEST_F(Ini_File_Test, ReadOnlyOrMissingFolderIsRefused) {
    const fs::path folder = home() / "locked";
    fs::create_directories(folder);
    write_file(folder / "Kestrova.ini", "[Canoe]\nA=1\n");
    // The folder can still be searched and read, but no entry can be added or replaced in it. The
    // existing file keeps its own mode, so its refusal comes from the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ini::write(folder / "Kestrova.ini", "Canoe", "A", "2"), std::errc::permission_denied);
    EXPECT_EQ(ini::write(folder / "new.ini", "Canoe", "A", "2"), std::errc::permission_denied);
    // Write permission comes back so that the folder's entries can be removed again.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(read_file(folder / "Kestrova.ini"), "[Canoe]\nA=1\n");
    EXPECT_FALSE(fs::exists(folder / "new.ini"));

    // write creates a missing file but not a missing folder.
    EXPECT_EQ(ini::write(home() / "no_such_folder" / "Kestrova.ini", "Canoe", "A", "1"),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(ini::write("", "Canoe", "A", "1"), std::errc::no_such_file_or_directory);
}

TEST_F(Ini_File_Test, RewriteLeavesNoTemporaryFileAndKeepsPermissions) {
    write_file(file(), "[Canoe]\nA=1\n");
    // A narrow mode, so that a rewrite which puts a new file in place has to carry the permissions
    // over to pass.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(ini::write(file(), "Canoe", "A", "2"));
    int entries = 0;
    // Just the number of entries matters; a temporary file left behind would make it three.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(home())) ++entries;
    EXPECT_EQ(entries, 2) << "the settings file and the runtime folder only";
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Ini_File_Test, WriteThroughLinkChangesTheLinkedFile) {
    const fs::path real = home() / "real.ini";
    write_file(real, "[Canoe]\nA=1\n");
    fs::create_symlink(real, file());
    ASSERT_FALSE(ini::write(file(), "Canoe", "A", "2"));
    // Both checks are needed: renaming a new file over the link would turn it into a plain file
    // and leave real.ini at A=1.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(read_file(real), "[Canoe]\nA=2\n");
}

TEST_F(Ini_File_Test, TextsThatWouldBreakTheLineStructureAreRefused) {
    write_file(file(), "[Canoe]\nA=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Written out, these texts would read back as something else: key "A=B" with value "x" gives
    // "A=B=x", which is key A with value "B=x", and ";A" gives a comment. Names that are empty or
    // blank are refused as well.
    for (const Case c :
         {Case{"Canoe", "A", "two\nlines"}, Case{"Canoe", "A", "cr\rhere"},
          Case{"Canoe", "A=B", "x"}, Case{"Canoe", "[A]", "x"}, Case{"Canoe", ";A", "x"},
          Case{"Ca]noe", "A", "x"}, Case{"Canoe\n[Other", "A", "x"}, Case{"", "A", "x"},
          Case{"Canoe", "", "x"}, Case{"Canoe", "  ", "x"}}) {
        EXPECT_EQ(ini::write(file(), c.section, c.key, c.value), std::errc::invalid_argument)
            << c.section << "/" << c.key << "/" << c.value;
    }
    // One check after the loop is enough, since the ten cases share the file and a change by one
    // of them would still show.
    EXPECT_EQ(read_file(file()), "[Canoe]\nA=1\n");
}

}  // namespace
