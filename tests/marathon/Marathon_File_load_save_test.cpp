// Saving, loading and checking the marathon file, and what a missing, damaged or
// truncated file does: a clear message, an empty document, and the file left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/Module_canoe_globals.h"
#include "marathon_test_support.h"
#include "platform/paths.h"
#include "platform/vb_error.h"

namespace {

using marathon_test::Marathon_Test;
using Field = Marathon_File::Heat_Field;

// The flag follows the disk at each check: it stays false while the file is missing and turns true
// once the file is there. An answer is queued for the first check alone, since finding the file
// shows no message.
TEST_F(Marathon_Test, CheckFindsTheFileOrSaysItIsMissing) {
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Check_Marathon();
    EXPECT_FALSE(file.m_Found_Marathon_file);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"No Marathon XML file found!"});

    test_support::write_file(marathon_path(), marathon_test::new_file_bytes("x"));
    file.Check_Marathon();
    EXPECT_TRUE(file.m_Found_Marathon_file);
    EXPECT_EQ(prompts->messages_shown().size(), 1u);
}

// A folder is created under the file's own name, so a check for mere existence would wrongly find
// it.
TEST_F(Marathon_Test, AFolderOfTheFileNameDoesNotCountAsTheFile) {
    std::filesystem::create_directories(marathon_path());
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Check_Marathon();
    EXPECT_FALSE(file.m_Found_Marathon_file);
}

TEST_F(Marathon_Test, SaveWithoutAMarathonFileSaysSoAndWritesNothing) {
    // This builds the document in memory alone: it neither writes the file nor sets the found
    // flag. The save goes by that flag, so it refuses although there is a document it could write.
    file.Create_Kestrova_Marathon_File();
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Save_Marathon_File();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"No Marathon file! (smf)"});
    EXPECT_FALSE(std::filesystem::exists(marathon_path()));
}

TEST_F(Marathon_Test, LoadReadsTheFieldsAndTheRaceName) {
    std::string bytes = marathon_test::new_file_bytes("Vltava 42");
    // The number is free text and need not equal the id. It is "17" here while the heat is still
    // looked up by its id, 7.
    bytes = marathon_test::with_field(bytes, 7, "heat_num", "17");
    bytes = marathon_test::with_field(bytes, 7, "heat_name", "C2 Mixed");
    bytes = marathon_test::with_field(bytes, 7, "heat_start", "11:02:03");
    bytes = marathon_test::with_field(bytes, 7, "heat_running", "f");
    test_support::write_file(marathon_path(), bytes);
    file.m_Found_Marathon_file = true;
    file.Load_Marathon_file();

    EXPECT_EQ(file.event_name(), "Vltava 42");
    EXPECT_EQ(file.heat_field(7, Field::heat_num), "17");
    EXPECT_EQ(file.heat_field(7, Field::heat_name), "C2 Mixed");
    EXPECT_EQ(file.heat_field(7, Field::heat_start), "11:02:03");
    EXPECT_EQ(file.heat_field(7, Field::heat_running), "f");
    // The neighbouring heat is still empty, so the values went to heat 7 alone.
    EXPECT_EQ(file.heat_field(8, Field::heat_start), "");
    EXPECT_TRUE(prompts->shown().empty());
}

// A damaged file: the load names it and why, the document stays empty, the table keeps
// what it showed, edits fail on the missing element, and a save leaves the file as it was.
struct Damage {
    // This also becomes the last part of the test's name, where gtest accepts only letters, digits
    // and underscores.
    const char* name;
    std::string bytes;
    const char* reason;  // part of the message
    // gtest finds this function by argument type and prints the short name; without it, a failure
    // would print the raw bytes of the struct.
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

class Damaged_File_Test : public Marathon_Test, public ::testing::WithParamInterface<Damage> {};

TEST_P(Damaged_File_Test, LoadSaysWhyAndLosesNothing) {
    const Damage& damage = GetParam();
    test_support::write_file(marathon_path(), damage.bytes);
    // The marker in the first row shows later whether a fill after the failed load touched the
    // table.
    table.rows[0].heat_name = "shown before";
    file.m_Found_Marathon_file = true;

    prompts->answer_message(platform::prompts::Answer::OK);
    file.Load_Marathon_file();

    const auto messages = prompts->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    // The message has to name the file, give the reason and say that the file was left alone; each
    // part is checked separately, so a failure shows which one is missing.
    EXPECT_NE(messages[0].find("Marathon file could not be read: " + marathon_path().string()),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find(damage.reason), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("The file is left unchanged"), std::string::npos) << messages[0];
    // pugixml can leave the nodes it read before an error in the tree, so the load has to clear
    // the document itself. Otherwise a later save could write half a start list.
    EXPECT_FALSE(file.Marathon_File_DOM().first_child()) << "nothing of a damaged file is kept";
    EXPECT_EQ(file.XML_text(), "");

    // With an empty document there is no heat to match, so the fill changes no box, not even to an
    // empty text.
    file.Load_Form_Data();
    EXPECT_EQ(table.rows[0].heat_name, "shown before");
    EXPECT_TRUE(table.changes.empty());

    // Writing a field does not create missing elements, so an edit made after a failed load raises
    // an error and is not lost in silence.
    EXPECT_THROW(file.set_heat_field(1, Field::heat_start, "10:00:00"), platform::VbError);
    // The document is empty here and the found flag was set before the load. If the save wrote it,
    // the damaged file and whatever could still be recovered from it would be gone.
    file.Save_Marathon_File();
    EXPECT_EQ(test_support::read_file(marathon_path()), damage.bytes);
}

// The cuts and the line positions below are counted in this text, so a change in the layout of a
// new file moves them.
const std::string whole = marathon_test::new_file_bytes("Race");

INSTANTIATE_TEST_SUITE_P(
    Marathon, Damaged_File_Test,
    ::testing::Values(
        Damage{"TruncatedInAHeat", whole.substr(0, 1500),
               "Error parsing start element tag (line 65, position 10)"},
        Damage{"TruncatedBeforeTheRootEnds", whole.substr(0, whole.size() - 27),
               "Start-end tags mismatch (line 156, position 7)"},
        Damage{"TruncatedInTheDeclaration", whole.substr(0, 20),
               "Error parsing document declaration/processing instruction (line 1, position 20)"},
        Damage{"Empty", "", "Reason: the file is empty"},
        Damage{"NotXml", "heat 1, 10:00:00\r\nheat 2, 10:05:00\r\n",
               "No document element found (line 3, position 1)"},
        Damage{"MismatchedTags", marathon_test::with_field(whole, 2, "heat_name", "<b>bold</i>"),
               "Start-end tags mismatch (line 12, position 21)"},
        Damage{"ZeroBytes", std::string(4096, '\0'), "No document element found"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(Marathon_Test, AMissingFileLeavesTheDocumentEmptyAndIsNamed) {
    // Creating the file fills the document and sets the flag, so after the removal the load itself
    // has to notice that the file is gone. It must also drop the older document, or a save could
    // bring back outdated heats.
    file.Create_Marathon_file();
    std::filesystem::remove(marathon_path());
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Load_Marathon_file();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Marathon file not found: " + marathon_path().string()});
    EXPECT_EQ(file.XML_text(), "");
}

TEST_F(Marathon_Test, AnUnreadableFileIsNamedWithTheReason) {
    std::filesystem::create_directories(marathon_path());  // a folder where the file should be
    // Check_Marathon does not accept a folder, so the flag is set by hand to take the load as far
    // as the failing read.
    file.m_Found_Marathon_file = true;
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Load_Marathon_file();
    const auto messages = prompts->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Marathon file could not be read: " + marathon_path().string(), 0),
              0u)
        << messages[0];
    EXPECT_EQ(file.XML_text(), "");
}

TEST_F(Marathon_Test, ACreatedFileSurvivesALoadOfADamagedOneUntilCreatedAgain) {
    file.Create_Marathon_file();
    const std::string good = test_support::read_file(marathon_path());
    test_support::write_file(marathon_path(), good.substr(0, good.size() / 2));
    prompts->answer_message(platform::prompts::Answer::OK);
    // The object held a complete document until this load. The damaged file empties it, so the
    // following save has nothing to write and the half file stays.
    file.Load_Marathon_file();
    file.Save_Marathon_File();
    EXPECT_EQ(test_support::read_file(marathon_path()), good.substr(0, good.size() / 2));

    // Creating the file is the way out of the damaged state: it builds a new document and writes
    // it. The race name box is unchanged, so the bytes equal those of the first file.
    file.Create_Marathon_file();
    EXPECT_EQ(test_support::read_file(marathon_path()), good);
}

TEST_F(Marathon_Test, AFailedSaveIsReportedAndKeepsTheOldFile) {
    arm_traps();
    file.Create_Marathon_file();
    const std::string before = test_support::read_file(marathon_path());
    file.set_heat_field(1, Field::heat_name, "changed");

    // The save takes its target from this global, which now points into a folder that does not
    // exist. The first file keeps its path and can be compared afterwards.
    Module_canoe::g_Marathon_File = (data_folder() / "missing" / "marathon.xml").string();
    file.Save_Marathon_File();
    ASSERT_EQ(reports.size(), 1u);
    // The report names the routine that failed and carries the error number for a missing path,
    // and its text has to include the path that was tried.
    EXPECT_EQ(reports[0].errproc, "Save_Marathon_File of Form Form_Kestrova_marathon");
    EXPECT_EQ(reports[0].errnum, platform::vb_err::Path_not_found);
    EXPECT_NE(reports[0].errdesc.find("missing"), std::string::npos) << reports[0].errdesc;
    EXPECT_EQ(test_support::read_file(marathon_path()), before);
}

TEST_F(Marathon_Test, ASaveKeepsTheFilesPermissions) {
    file.Create_Marathon_file();
    // The mode 0640 differs from the common default of 0644, so a save that put a new file in
    // place without carrying the permissions over would be noticed.
    std::filesystem::permissions(marathon_path(), std::filesystem::perms(0640));
    file.set_heat_field(1, Field::heat_start, "08:00:00");
    file.Save_Marathon_File();
    EXPECT_EQ(std::filesystem::status(marathon_path()).permissions(), std::filesystem::perms(0640));
    // The new start time proves that the file was really written; a save that did nothing would
    // keep the permissions too.
    EXPECT_NE(test_support::read_file(marathon_path()).find("<heat_start>08:00:00</heat_start>"),
              std::string::npos);
}

TEST_F(Marathon_Test, WritingAFieldTheDocumentLacksFailsWithTheMissingObject) {
    // Nothing was loaded or created yet, so the document has no element for the race name and the
    // write fails.
    EXPECT_THROW(file.set_event_name("x"), platform::VbError);
    file.Create_Marathon_file();
    // The error is caught by hand because its number and text are examined. ADD_FAILURE covers the
    // case where nothing is thrown, which would otherwise pass unnoticed.
    try {
        file.set_heat_field(31, Field::heat_start, "10:00:00");
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Object_variable_not_set);
        // The text names the element that was looked for, with the heat's id. Reading the same
        // heat gives no value instead of an error.
        EXPECT_NE(e.description().find("heat[@id='31']/heat_start"), std::string::npos)
            << e.description();
    }
}

TEST_F(Marathon_Test, TheDumpGoesToTheApplicationDataFolder) {
    table.race = "Dump";
    file.Create_Marathon_file();
    // The dump writes the document as it is in memory, in the same bytes a save would give, to a
    // folder of its own and not over the marathon file.
    file.Dump_XML();
    EXPECT_EQ(test_support::read_file(platform::paths::app_data_folder() / "marathon.xml"),
              marathon_test::new_file_bytes("Dump"));
}

}  // namespace
