// The result XML document on disk: saving, the file checked with xmllint and loaded
// back, the operations that save by themselves, and the saves that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "platform/vb_error.h"
#include "result_xml_test_support.h"
#include "results/Class_Kestrova_result_XML.h"
#include "support/scripted_prompts.h"
#include "support/temp_home.h"
#include "support/xmllint.h"

namespace {

using namespace result_xml_test;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Builds result documents in memory, has Serialize write them to a temporary home, and judges the
// files with xmllint, so a mistake shared by the class's own writer and loader would still show.
// XML_Filename sets the target, separately from the path given to Load_Existing_XML, so several
// tests name the same file to both. A failed Serialize shows up as a collected report or, in a
// development run, as a thrown VbError. The override and delete tests start from a second fixture
// with a prepared document, because those operations save without a Serialize call and tell of
// failure by a prompt.
constexpr const char* Serialize_Location = "Serialize of Class Module Class_Kestrova_result_XML";

class Result_XML_File_Test : public Result_XML_Test {
  protected:
    void SetUp() override {
        Result_XML_Test::SetUp();
        // GTEST_SKIP returns from this SetUp and keeps the test body from running. A derived SetUp
        // that calls this one still goes on after it, so it has to ask IsSkipped() itself.
        if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint is not installed";
    }

    // Evaluates the expression on the file as saved, not on the document in memory. A failing
    // xmllint is recorded by a non-fatal check, so the test goes on and compares whatever output
    // came back. One trailing newline is cut off, so a value that itself ends in a line break
    // keeps its own.
    static std::string xpath(const fs::path& file, const std::string& expression) {
        const test_support::Xmllint_Result r = test_support::xmllint_xpath(file, expression);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        std::string value = r.output;
        if (!value.empty() && value.back() == '\n') value.pop_back();  // xmllint's own
        return value;
    }

    static void expect_well_formed(const fs::path& file) {
        const test_support::Xmllint_Result r = test_support::xmllint_check(file);
        EXPECT_EQ(r.exit_code, 0) << r.output;
    }
};

TEST_F(Result_XML_File_Test, A_saved_course_file_is_well_formed_and_loads_back_unchanged) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    xml.Serialize();
    const fs::path file = path("QJ_Result_HeatA1 2013.xml");
    ASSERT_TRUE(reports.empty());
    // The file must equal XML() byte for byte, declaration and CR LF line breaks included. The
    // reload further down relies on the same text coming back.
    EXPECT_EQ(test_support::read_file(file), xml.XML());

    expect_well_formed(file);
    EXPECT_EQ(xpath(file, "string(/race/raceinfo/racetype)"), "course");
    EXPECT_EQ(xpath(file, "string(/race/raceinfo/lastfile)"), "True");
    EXPECT_EQ(xpath(file, "string(/race/heats/heat/@start_time)"), "14:35:12,40");
    EXPECT_EQ(xpath(file, "count(//result[@id='A1']/competitor)"), "3");
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='1']/delta_time)"), "0,48");
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='5']/elapsed_time)"), "DSQ");
    EXPECT_EQ(xpath(file, "string(/comment())"),
              "XML file containing Kestrova result data for course race.");

    // A second object starts without any state of the first, so what it returns can come only from
    // the file. Comparing the whole text also covers the whitespace nodes and the comment behind
    // the race element.
    Class_Kestrova_result_XML loaded;
    loaded.Load_Existing_XML(file.string());
    EXPECT_EQ(loaded.XML(), xml.XML());
    EXPECT_EQ(loaded.Count_Competitor_Nodes(), 3);
}

TEST_F(Result_XML_File_Test, A_loaded_file_is_extended_and_saved_over_itself) {
    // The marathon window's way: load the race's file, add, save after each change.
    const std::string file = path("KestrovaMarathon_Temp.xml");
    {
        Class_Kestrova_result_XML first;
        first.Initialize_DOM();
        first.XML_Filename(file);
        first.RaceType("marathon");
        first.Create_Heat_node("3", "Masters", "10:00:00");
        first.Create_Result_Node("3");
        first.Create_Competitor_Node("3", "112", "0:41:10,20", "", "", "/data/a.ve2", "1200");
        first.Serialize();
    }
    Class_Kestrova_result_XML xml;
    xml.XML_Filename(file);
    xml.Load_Existing_XML(file);
    // Heat 3 is already in the loaded file, so this call must change nothing, which the count of
    // one heat below confirms. The caller can therefore repeat the heat and result calls before
    // each new competitor without looking first.
    xml.Create_Heat_node("3", "ignored", "ignored");
    xml.Create_Result_Node("3");
    xml.Create_Competitor_Node("3", "113", "0:42:00,00", "", "", "/data/b.ve2", "1400");
    xml.Serialize();
    ASSERT_TRUE(reports.empty());

    expect_well_formed(file);
    EXPECT_EQ(xpath(file, "count(//heat)"), "1");
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='113']/video_frame)"), "1400");
    // The line breaks of the first save stay, and each entry brings its own.
    EXPECT_EQ(child_names(xml.Document().select_node("//result").node()),
              (Strings{"\r\n", "competitor", "\r\n", "competitor"}));
    // The 13 children are the nine information elements and the four line breaks of the default
    // tree. A loader that dropped whitespace-only text would leave nine here, and the layout would
    // be lost at the next save.
    EXPECT_EQ(child_names(xml.Document().select_node("//raceinfo").node()).size(), 13u);
}

TEST_F(Result_XML_File_Test, Saving_the_same_heat_again_replaces_the_file) {
    Class_Kestrova_result_XML xml;
    build_course(xml);
    xml.Serialize();
    Class_Kestrova_result_XML again;
    build_course(again);
    // build_course gives three competitors, and this one is added as a further entry even where
    // the number is already in use. The count of 4 below thus shows that the second document's
    // text is in the file and that the two saves were not joined.
    again.Create_Competitor_Node("A1", "2", "00:42,00", "0,78", "3", "", "");
    again.Serialize();
    const fs::path file = path("QJ_Result_HeatA1 2013.xml");
    EXPECT_EQ(xpath(file, "count(//competitor)"), "4");
    EXPECT_TRUE(reports.empty());
    // No temporary file is left beside it.
    int files = 0;
    // The search takes any name that contains QJ_Result, so a leftover whose name extends the
    // target's name would be counted too.
    for (const auto& entry : fs::directory_iterator(home()))
        if (entry.path().filename().string().find("QJ_Result") != std::string::npos) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Result_XML_File_Test, Texts_of_any_kind_leave_the_file_well_formed) {
    Class_Kestrova_result_XML xml;
    xml.Initialize_DOM();
    xml.XML_Filename(path("texts.xml"));
    // XML 1.0 allows no 0x01 or 0x1F, not even as character references, so these two must be
    // dropped. 0x7F is allowed and stays. The angle brackets, the ampersand and the quotes must
    // come back through the parser as they were given.
    xml.EventName("Åre <Cup> & \"Kanot\" \x01\x1F\x7F end");
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte. The expected text
    // has U+FFFD (EF BF BD) for the 0xC3 alone and keeps 0x28 as "(", and the lone 0xFF becomes
    // U+FFFD as well.
    xml.Capture_Host("bad \xC3\x28 utf-8 \xFF");
    // XML forbids two hyphens in a row inside a comment and a hyphen right before its end. This
    // text has both, so written unchanged it would make the whole file unreadable for xmllint.
    xml.Set_Comment("a -- b -");
    // The literal is split because a hex escape takes all hex digits that follow: "\x021" would be
    // one character, not 0x02 and then "1". The control byte is dropped, so the identifier is
    // stored as H1.
    xml.Create_Heat_node(
        "H\x02"
        "1",
        "N\xE9", "12:00 \xE2\x82\xAC");
    xml.Create_Result_Node(
        "H\x02"
        "1");
    xml.Create_Competitor_Node(
        "H\x02"
        "1",
        "7\x0B", "0:01\t,00\r\n", "", "", "", "");
    xml.Serialize();
    ASSERT_TRUE(reports.empty());
    const fs::path file = path("texts.xml");
    expect_well_formed(file);
    EXPECT_EQ(xpath(file, "string(//event)"), "Åre <Cup> & \"Kanot\" \x7F end");
    EXPECT_EQ(xpath(file, "string(//capturehost)"), "bad \xEF\xBF\xBD( utf-8 \xEF\xBF\xBD");
    EXPECT_EQ(xpath(file, "string(//heat/@start_time)"), "12:00 \xE2\x82\xAC");
    // Lookups take the same texts as the additions did.
    std::string video;
    int32_t frame = 0;
    EXPECT_EQ(xml.Count_Competitor_Nodes(), 1);
    // Both identifiers lost their control byte on the way in. The read below passes the uncleaned
    // texts again, so a lookup has to clean its arguments the same way or it would miss the entry.
    EXPECT_EQ(count_at(xml, "//result[@id='H1']/competitor[@nbr='7']"), 1u);
    xml.Read_Competitor_node(
        "H\x02"
        "1",
        "7\x0B", video, frame);
    EXPECT_EQ(video, "");
}

TEST_F(Result_XML_File_Test, A_file_in_ISO_8859_1_loads_and_is_saved_as_UTF_8) {
    const std::string file = path("latin1.xml");
    test_support::write_file(file,
                             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<race><raceinfo>"
                             "<event>Sj\xF6 Regatta</event></raceinfo><heats/><results/></race>");
    Class_Kestrova_result_XML xml;
    xml.XML_Filename(file);
    xml.Load_Existing_XML(file);
    xml.Serialize();
    expect_well_formed(file);
    // The single ISO-8859-1 byte F6 has to be decoded on loading and written as the UTF-8 pair C3
    // B6. The declaration must change with it, or the next load would read the pair as two
    // characters.
    EXPECT_EQ(xpath(file, "string(//event)"), "Sj\xC3\xB6 Regatta");
    EXPECT_EQ(test_support::read_file(file).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0),
              0u);
}

TEST_F(Result_XML_File_Test, A_file_that_does_not_load_leaves_an_empty_document) {
    // An unclosed element, plain text and an empty file. The object holds a full course before
    // each load, so the checks show that a failed load discards the old content instead of keeping
    // it, and that it does so without a report.
    for (const std::string& content :
         {std::string("<race><heats>"), std::string("not xml"), std::string()}) {
        test_support::write_file(path("broken.xml"), content);
        Class_Kestrova_result_XML xml;
        build_course(xml);
        xml.Load_Existing_XML(path("broken.xml"));
        EXPECT_EQ(xml.XML(), "") << content;
        EXPECT_EQ(xml.Count_Competitor_Nodes(), 0);
        // The start values differ from the expected ones, so the test notices if the read leaves
        // its output arguments untouched when the document is empty.
        std::string video = "stale";
        int32_t frame = 5;
        xml.Read_Competitor_node("A1", "3", video, frame);
        EXPECT_EQ(video, "");
        EXPECT_EQ(frame, 0);
    }
    Class_Kestrova_result_XML missing;
    missing.Load_Existing_XML(path("no such file.xml"));
    EXPECT_EQ(missing.Count_Competitor_Nodes(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Result_XML_File_Test, Loading_keeps_the_file_name_set_before) {
    Class_Kestrova_result_XML source;
    build_course(source);
    source.Serialize();
    Class_Kestrova_result_XML xml;
    xml.XML_Filename(path("copy.xml"));
    // The path loaded from must not become the save target: the following Serialize has to write
    // copy.xml, the name set one line earlier.
    xml.Load_Existing_XML(path("QJ_Result_HeatA1 2013.xml"));
    xml.Serialize();
    EXPECT_EQ(test_support::read_file(path("copy.xml")), source.XML());
}

// A file that names no encoding is read as cp1252 (one with a UTF-8 byte-order mark as
// UTF-8); the save writes UTF-8 and one well-formed declaration that says so, at the
// start of the file (also where the file had it behind another node, twice, or with an
// attribute XML does not know), so every later load and save keeps the texts as they were.
TEST_F(Result_XML_File_Test, Files_without_a_declared_encoding_keep_their_texts_through_saves) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In cp1252 the bytes E9 and 80 are é and the euro sign. As UTF-8 those two characters take C3
    // A9 and E2 82 AC, which is what the second body holds and what each save must contain.
    const std::string body = "<race><raceinfo><event>R\xE9gate \x80</event></raceinfo></race>";
    const std::string utf8_body =
        "<race><raceinfo><event>R\xC3\xA9gate \xE2\x82\xAC</event></raceinfo></race>";
    for (const Case& c :
         {Case{"no declaration", body},
          Case{"declaration without encoding", "<?xml version=\"1.0\"?>\r\n" + body},
          Case{"byte-order mark only", "\xEF\xBB\xBF" + utf8_body},
          Case{"declaration behind a comment", "<!--c--><?xml version=\"1.0\"?>" + body},
          Case{"two declarations", "<?xml version=\"1.0\"?><!--c--><?xml version=\"1.0\"?>" + body},
          Case{"encoding after a look-alike",
               "<?xml version=\"1.0\" encodingx=\"a\" encoding=\"utf-8\"?>" + utf8_body}}) {
        const std::string file = path("marathon.xml");
        test_support::write_file(file, c.bytes);
        // The first round converts the file, and the next two load what the round before them
        // saved. Reading that UTF-8 text as cp1252 would turn é into two characters, and the wrong
        // text would grow with each round.
        for (int round = 0; round < 3; ++round) {
            Class_Kestrova_result_XML xml;
            xml.XML_Filename(file);
            xml.Load_Existing_XML(file);
            xml.Serialize();
            ASSERT_TRUE(reports.empty()) << c.name;
            const std::string saved = test_support::read_file(file);
            EXPECT_TRUE(saved.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << c.name;
            // The search starts at index 1 to pass over the declaration at index 0, so any hit is
            // a second declaration.
            EXPECT_EQ(saved.find("<?xml", 1), std::string::npos) << c.name;
            expect_well_formed(file);
            EXPECT_EQ(xpath(file, "string(//event)"), "R\xC3\xA9gate \xE2\x82\xAC") << c.name;
        }
    }
}

// ---- Saves that fail ----

TEST_F(Result_XML_File_Test, A_failed_save_is_reported_and_leaves_document_and_files_alone) {
    const std::string protected_file = path("protected.xml");
    test_support::write_file(protected_file, "<old/>");
    ::chmod(protected_file.c_str(), 0444);
    fs::create_directory(home() / "a folder");
    struct Case {
        std::string target;
        int32_t number;
    };
    // Each target fails in its own way: no name, a missing folder, a read-only file, and a folder
    // in place of a file. The error number must tell them apart as listed, with the empty name and
    // the folder sharing one number.
    for (const Case& c : {Case{"", platform::vb_err::Path_file_access_error},
                          Case{path("no folder/result.xml"), platform::vb_err::Path_not_found},
                          Case{protected_file, platform::vb_err::Permission_denied},
                          Case{path("a folder"), platform::vb_err::Path_file_access_error}}) {
        // Reports add up over the loop, so without this the second case would find two locations
        // instead of one. The ASSERT on the list also guards the access to reports[0].
        reports.clear();
        Class_Kestrova_result_XML xml;
        build_course(xml);
        const std::string before = xml.XML();
        xml.XML_Filename(c.target);
        xml.Serialize();
        ASSERT_EQ(report_locations(), Strings{Serialize_Location}) << c.target;
        EXPECT_EQ(reports[0].errnum, c.number) << c.target;
        EXPECT_EQ(xml.XML(), before);
    }
    EXPECT_EQ(test_support::read_file(protected_file), "<old/>");
    EXPECT_FALSE(fs::exists(home() / "no folder"));
}

TEST_F(Result_XML_File_Test, An_empty_document_never_replaces_a_file) {
    const std::string file = path("results.xml");
    test_support::write_file(file, "<race/>");
    Class_Kestrova_result_XML xml;
    xml.XML_Filename(file);
    // The object was neither built nor loaded, so its text is empty. Serialize must report that as
    // a failure before it touches the target, or the existing results would be replaced by
    // nothing.
    xml.Serialize();
    EXPECT_EQ(report_locations(), Strings{Serialize_Location});
    EXPECT_EQ(test_support::read_file(file), "<race/>");
}

TEST_F(Result_XML_File_Test, In_a_development_run_a_failed_save_reaches_the_caller) {
    // With b_Compiled false the error leaves Serialize as a VbError and no report is made. With
    // the fixture's usual setting the same missing folder gives a report and no exception.
    Module_vek_Globals::b_Compiled = false;
    Class_Kestrova_result_XML xml;
    build_course(xml);
    xml.XML_Filename(path("no folder/result.xml"));
    EXPECT_THROW(xml.Serialize(), platform::VbError);
    EXPECT_TRUE(reports.empty());
}

// ---- Override and delete save by themselves ----

class Result_XML_Override_Test : public Result_XML_File_Test {
  protected:
    void SetUp() override {
        Result_XML_File_Test::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to stop by itself.
        // Nothing below calls Serialize, so the file does not exist until an operation under test
        // saves it.
        if (IsSkipped()) return;
        file = path("KestrovaMarathon_Temp.xml");
        xml.Initialize_DOM();
        xml.XML_Filename(file);
        xml.Create_Result_Node("3");
        xml.Create_Competitor_Node("3", "112", "0:41:10,20", "", "", "/data/a.ve2", "1200");
        xml.Create_Competitor_Node("3", "113", "0:42:00,00", "", "", "", "");
    }

    std::string file;
    Class_Kestrova_result_XML xml;
};

TEST_F(Result_XML_Override_Test, An_override_replaces_time_and_video_place_and_saves) {
    // Delta time and place are passed but must not be stored. The entry had three children and
    // still has three, with the time, video file and frame replaced in place rather than appended.
    EXPECT_TRUE(xml.Override_Competitor_Node("3", "112", "0:41:11,00", "ignored", "ignored",
                                             "/data/b.ve2", "1210"));
    EXPECT_TRUE(prompts->messages_shown().empty());
    expect_well_formed(file);
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='112']/elapsed_time)"), "0:41:11,00");
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='112']/video_file)"), "/data/b.ve2");
    EXPECT_EQ(xpath(file, "string(//competitor[@nbr='112']/video_frame)"), "1210");
    EXPECT_EQ(xpath(file, "count(//competitor[@nbr='112']/*)"), "3");
}

TEST_F(Result_XML_Override_Test, An_override_of_an_entry_without_video_changes_the_time_only) {
    expect_messages(1);
    // Entry 113 has no video children to replace. The time is changed before that comes to light,
    // so the call returns false with the new time in memory and no file written.
    EXPECT_FALSE(
        xml.Override_Competitor_Node("3", "113", "0:43:00,00", "", "", "/data/c.ve2", "1300"));
    EXPECT_EQ(prompts->messages_shown(), Strings{"Override failed!"});
    EXPECT_EQ(prompts->shown().back().buttons, platform::prompts::Buttons::OK);
    EXPECT_EQ(text_at(xml, "//competitor[@nbr='113']/elapsed_time"), "0:43:00,00");
    EXPECT_FALSE(fs::exists(file));  // not saved
    EXPECT_TRUE(reports.empty());
}

TEST_F(Result_XML_Override_Test, An_override_that_cannot_save_tells_the_caller) {
    expect_messages(2);
    EXPECT_FALSE(xml.Override_Competitor_Node("3", "999", "0:40:00,00", "", "", "", ""));
    xml.XML_Filename(path("no folder/x.xml"));
    // The entry exists here and the save is what fails. The document keeps the new values, as the
    // frame "1" shows, so false does not mean that nothing was changed. The failure is told by
    // prompt and return value, without a report.
    EXPECT_FALSE(xml.Override_Competitor_Node("3", "112", "0:40:00,00", "", "", "/d.ve2", "1"));
    EXPECT_EQ(prompts->messages_shown(), (Strings{"Override failed!", "Override failed!"}));
    EXPECT_EQ(text_at(xml, "//competitor[@nbr='112']/video_frame"), "1");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Result_XML_Override_Test, Deleting_removes_the_entry_keeps_its_line_break_and_saves) {
    xml.Delete_Competitor_Node("3", "112");
    EXPECT_TRUE(prompts->messages_shown().empty());
    expect_well_formed(file);
    EXPECT_EQ(xpath(file, "count(//competitor)"), "1");
    // Each competitor is preceded by its own line break. Removing 112 takes the element alone,
    // which leaves two breaks in a row before 113.
    EXPECT_EQ(child_names(xml.Document().select_node("//result").node()),
              (Strings{"\r\n", "\r\n", "competitor"}));

    expect_messages(1);
    xml.Delete_Competitor_Node("3", "112");
    EXPECT_EQ(prompts->messages_shown(), Strings{"Delete failed!"});
}

}  // namespace
