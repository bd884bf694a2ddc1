/*
 * Tests reading and writing single settings in an INI file, including what happens when the file,
 * the value or the path itself is missing. Each test starts with the global g_Ini_Path naming a
 * file in the temporary home that does not exist yet; tests of the start-up path clear it first. A
 * write returns 1 on success and 0 after showing a message, while a read falls back to the
 * caller's default. The last test hands a written file to Python to confirm that another parser
 * sees the same values.
 */
#include "core/Non_dependant_ini.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "core/End_Program.h"
#include "core/Module_vek_Globals.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Module_vek_Globals::g_Ini_Path;
using Non_dependant::Read_Ini_Value;
using Non_dependant::Write_Ini_Value;
using test_support::read_file;
using test_support::write_file;
using Answer = platform::prompts::Answer;

class Ini_Value_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // Counts requests to end the program and then returns, so a test can go on and check the
        // number afterwards.
        Set_End_Program_Hook([this](int) { ++program_ends; });
        g_Ini_Path = (home() / "Kestrova.ini").string();
    }
    int program_ends = 0;
};

TEST_F(Ini_Value_Test, MissingFileGivesEachReadersDefaultAndEmptyDefaultGivesNA) {
    struct Case {
        const char* section;
        const char* key;
        const char* default_value;
        const char* expected;
    };
    // A missing value gives the caller's default unchanged, and only an empty default is replaced
    // by "N/A". A caller that passes an empty default therefore has to compare with "N/A", not
    // with an empty text.
    for (const Case c :
         {Case{"Canoe", "event_name", "NOEVENT", "NOEVENT"}, Case{"Canoe", "Lanes", "None", "None"},
          Case{"Canoe", "Lane_Zero", "1", "1"}, Case{"Canoe", "export_folder", "C:\\", "C:\\"},
          Case{"windowpos", "Frm_export", "0,0", "0,0"}, Case{"Canoe", "last_dir", "", "N/A"},
          Case{"canoe", "save_folder1", "", "N/A"}, Case{"multicameras", "video:0", "", "N/A"}}) {
        EXPECT_EQ(Read_Ini_Value(c.section, c.key, g_Ini_Path, c.default_value), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_FALSE(fs::exists(g_Ini_Path)) << "reading creates nothing";
}

TEST_F(Ini_Value_Test, WrittenValuesReadBackAndEmptyValuesBehaveAsMissing) {
    EXPECT_EQ(Write_Ini_Value("Canoe", "save_folder1", "/srv/heats", g_Ini_Path), 1);
    // Storing an empty text succeeds, yet the later read treats it as missing and returns the
    // default. An empty value cannot be told from one that was never written.
    EXPECT_EQ(Write_Ini_Value("Canoe", "event_logo", "", g_Ini_Path), 1);
    EXPECT_EQ(Write_Ini_Value("Canoe", "event_name", "", g_Ini_Path), 1);
    EXPECT_EQ(Write_Ini_Value("Canoe", "last_dir", "N/A", g_Ini_Path), 1);

    // Section and key are matched without regard to case: "canoe" and "SAVE_FOLDER1" find what was
    // written as "Canoe" and "save_folder1".
    EXPECT_EQ(Read_Ini_Value("canoe", "SAVE_FOLDER1", g_Ini_Path, ""), "/srv/heats");
    EXPECT_EQ(Read_Ini_Value("Canoe", "event_logo", g_Ini_Path, "N/A"), "N/A");
    EXPECT_EQ(Read_Ini_Value("Canoe", "event_name", g_Ini_Path, "NOEVENT"), "NOEVENT");
    // Here "N/A" is stored text, but the result is the same as for a missing value with an empty
    // default.
    EXPECT_EQ(Read_Ini_Value("Canoe", "last_dir", g_Ini_Path, ""), "N/A");

    // The write accepts 600 characters and reports success; the read returns no more than the
    // first 511, without any failure.
    EXPECT_EQ(Write_Ini_Value("Canoe", "Lanes", std::string(600, '7'), g_Ini_Path), 1);
    EXPECT_EQ(Read_Ini_Value("Canoe", "Lanes", g_Ini_Path, "None"), std::string(511, '7'));
}

TEST_F(Ini_Value_Test, EmptyPathRunsTheInitialisationAndUsesItsPathAtOnce) {
    g_Ini_Path.clear();
    // Placed where the initialisation looks for the settings, so finding "Sprint Cup" proves that
    // the path was set before the value was read.
    write_file(data_home() / "Kestrova" / "Kestrova.ini", "[Canoe]\nevent_name=Sprint Cup\n");
    // The path argument is the same global that the initialisation fills in during the call. The
    // value must come from the new path, not from the empty text it held at the start.
    EXPECT_EQ(Read_Ini_Value("Canoe", "event_name", g_Ini_Path, "NOEVENT"), "Sprint Cup");
    EXPECT_EQ(fs::path(g_Ini_Path), data_home() / "Kestrova" / "Kestrova.ini");
}

TEST_F(Ini_Value_Test, PathStillEmptyAfterInitialisationShowsMessageAndGivesEmptyText) {
    g_Ini_Path.clear();
    write_file(home() / "not_a_folder", "x");
    // The data home is a plain file here, so no application folder can be made below it and the
    // initialisation cannot produce a path.
    setenv("XDG_DATA_HOME", (home() / "not_a_folder").c_str(), 1);
    prompts->answer_message(Answer::OK);  // the application-data folder cannot be made
    prompts->answer_message(Answer::OK);  // so the settings folder is missing
    prompts->answer_message(Answer::OK);  // "Ini_file_path is empty!"
    // With no path at all the result is an empty text, not the default "NOEVENT" that a missing
    // file would give.
    EXPECT_EQ(Read_Ini_Value("Canoe", "event_name", g_Ini_Path, "NOEVENT"), "");
    ASSERT_EQ(prompts->messages_shown().size(), 3u);
    EXPECT_EQ(prompts->messages_shown()[2], "Ini_file_path is empty!");
    EXPECT_EQ(prompts->shown()[2].title, "");
    // The failed initialisation asks once for the program to end. Since the hook returns, the read
    // continues to its own message and result.
    EXPECT_EQ(program_ends, 1);
}

TEST_F(Ini_Value_Test, FailedWriteShowsItsMessageOncePerWriteAndGoesOn) {
    write_file(g_Ini_Path, "[Canoe]\nevent_name=Old\n");
    // Leaves the file readable but not writable, so opening it for writing fails with error 13.
    // Permission bits do not stop root, so the test needs an ordinary user.
    fs::permissions(g_Ini_Path, fs::perms::owner_read);
    prompts->answer_message(Answer::OK);
    prompts->answer_message(Answer::OK);
    EXPECT_EQ(Write_Ini_Value("Canoe", "event_name", "New", g_Ini_Path), 0);
    EXPECT_EQ(Write_Ini_Value("Canoe", "ShowLanes", "True", g_Ini_Path), 0);
    // Write access is given back before the checks, so a failed assertion cannot leave the file
    // read-only.
    fs::permissions(g_Ini_Path, fs::perms::owner_all);

    const std::string expected =
        "Writing to INI file failed! Path = " + g_Ini_Path + "\r\n Error = 13 Permission denied";
    ASSERT_EQ(prompts->shown().size(), 2u);
    // Both writes name the same path and error, so the two messages are identical; the section and
    // key do not appear in them.
    for (const auto& shown : prompts->shown()) {
        EXPECT_EQ(shown.text, expected);
        EXPECT_EQ(shown.title, " Vek Error");
        EXPECT_EQ(shown.icon, platform::prompts::Icon::Critical);
        EXPECT_EQ(shown.buttons, platform::prompts::Buttons::OK);
    }
    EXPECT_EQ(read_file(g_Ini_Path), "[Canoe]\nevent_name=Old\n");
}

TEST_F(Ini_Value_Test, EmptyPathWriteFailsWithItsMessage) {
    prompts->answer_message(Answer::OK);
    // Unlike a read, a write with an empty path does not run the initialisation; it fails with
    // error 2 and shows the empty path in its message.
    EXPECT_EQ(Write_Ini_Value("Canoe", "event_name", "x", ""), 0);
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_TRUE(prompts->messages_shown()[0].starts_with(
        "Writing to INI file failed! Path = \r\n Error = 2 "));
}

// The file our writer made must mean the same to Python's configparser.
TEST_F(Ini_Value_Test, FileWeWroteReadsBackTheSameInPythonsConfigparser) {
    // The event name holds characters that INI parsers may treat specially: %, =, ;, # and an
    // apostrophe, besides a letter outside ASCII. The long digit text and the negative numbers
    // must also come back as plain text.
    const std::map<std::pair<std::string, std::string>, std::string> values = {
        {{"Canoe", "capture_type"}, "multiple"},
        {{"Canoe", "event_name"}, "Regatta 50% = Ägir's; Cup #1"},
        {{"Canoe", "Lanes"}, "015020030040045060060080075100090120105140120160135180150200"},
        {{"Canoe", "Goalline"}, "100,200,300,400"},
        {{"Canoe", "ShowLanes"}, "True"},
        {{"Settings", "timingcorrection"}, "-40"},
        {{"windowpos", "Frm_export"}, "1200,300,0,0"},
        {{"windowpos", "Form_capture_multi_file"}, "-150,45000,0,0"},
    };
    for (const auto& [where, value] : values)
        ASSERT_EQ(Write_Ini_Value(where.first, where.second, value, g_Ini_Path), 1);
    // Overwrite one in place, as the program does.
    ASSERT_EQ(Write_Ini_Value("CANOE", "CAPTURE_TYPE", "single", g_Ini_Path), 1);

    const fs::path script = home() / "dump.py";
    // Interpolation is switched off so that "50%" stays literal, and optionxform keeps the keys'
    // case, which configparser would otherwise lower. Fields end in 0x1f and records in 0x1e,
    // since neither occurs in the values, whereas commas and equals signs do.
    write_file(script,
               "import configparser, sys\n"
               "p = configparser.ConfigParser(interpolation=None)\n"
               "p.optionxform = str\n"
               "p.read(sys.argv[1], encoding='utf-8')\n"
               "for s in p.sections():\n"
               "    for k, v in p.items(s):\n"
               "        sys.stdout.write(s + '\\x1f' + k + '\\x1f' + v + '\\x1e')\n");
    // The single quotes keep the shell from splitting the two paths at blanks.
    const std::string command = "python3 '" + script.string() + "' '" + g_Ini_Path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose gives the exit status, so a script that fails or a missing python3 stops the test
    // before its output is parsed.
    ASSERT_EQ(pclose(pipe), 0) << output;

    std::map<std::pair<std::string, std::string>, std::string> parsed;
    // Each pass takes one record up to 0x1e and starts the next just after it; the loop ends when
    // no terminator is left.
    for (std::size_t start = 0, end; (end = output.find('\x1e', start)) != std::string::npos;
         start = end + 1) {
        const std::string record = output.substr(start, end - start);
        const auto a = record.find('\x1f');
        const auto b = record.find('\x1f', a + 1);
        // For section "Canoe" and key "Lanes", a is 5 and b is 11, so the key's length is 11 - 5 -
        // 1 = 5. The value is whatever follows b.
        parsed[{record.substr(0, a), record.substr(a + 1, b - a - 1)}] = record.substr(b + 1);
    }
    auto expected = values;
    // The overwrite used upper-case names, but the original spelling has to remain. A second entry
    // under "CAPTURE_TYPE" would make the maps differ.
    expected[{"Canoe", "capture_type"}] = "single";
    EXPECT_EQ(parsed, expected);
}

}  // namespace
