// Filling the heat table from the marathon file: what each box shows, and texts too long
// for their boxes.
#include <gtest/gtest.h>

#include "marathon_test_support.h"

namespace {

using marathon_test::Marathon_Test;
using Field = Marathon_File::Heat_Field;

// Puts the bytes on disk, sets the found flag by hand in place of Check_Marathon, and loads. The
// file must be written before the load, which reads it as it stands at that moment. Bytes that
// cannot be parsed make the load show a message, so a test using such bytes has to queue an answer
// first.
void load(Marathon_File& file, const std::filesystem::path& path, const std::string& bytes) {
    test_support::write_file(path, bytes);
    file.m_Found_Marathon_file = true;
    file.Load_Marathon_file();
}

// The file lies on disk, but it was neither checked nor loaded. The fill works from the flag and
// the loaded document, so a file merely being there must not change the table.
TEST_F(Marathon_Test, WithoutAMarathonFileTheTableKeepsItsTexts) {
    test_support::write_file(marathon_path(), marathon_test::new_file_bytes("Race"));
    file.Load_Form_Data();
    // An empty list of changes also rules out a box being rewritten with the text it already had,
    // which comparing the texts alone would not show.
    EXPECT_TRUE(table.changes.empty());
    EXPECT_EQ(table.rows[0].start, "00:00:00");
    EXPECT_EQ(table.race, "Name of race");
}

// The mark is compared as exact text, without trimming or folding case: "T", "true" and " t" count
// as not running, just as "f" and an empty element do. Italic is the sign of a heat that is not
// running.
TEST_F(Marathon_Test, OnlyTIsRunningEveryOtherTextIsItalicAMissingMarkChangesNothing) {
    struct Case {
        int heat;
        const char* stored;  // nullptr: no heat_running element
        bool italic_before, italic_after;
    };
    // Heats 1 to 6 start with the opposite of the expected style, so a fill that did nothing would
    // fail. Heats 7 and 8 have no mark and start with one style each, so a fill that forced either
    // style would fail on one of them.
    const Case cases[] = {
        {1, "t", true, false},    {2, "f", false, true},      {3, "", false, true},
        {4, "T", false, true},    {5, "true", false, true},   {6, " t", false, true},
        {7, nullptr, true, true}, {8, nullptr, false, false},
    };
    std::string bytes = marathon_test::new_file_bytes("Race");
    for (const Case& c : cases) {
        if (c.stored) {
            bytes = marathon_test::with_field(bytes, c.heat, "heat_running", c.stored);
        } else {
            // The search for the element starts at the heat's own opening tag, so the marks of
            // earlier heats stay. The text must match a new file's element exactly, line end
            // included, or find gives npos and erase throws.
            const std::string element = "<heat_running>t</heat_running>\r\n";
            const std::size_t heat_at = bytes.find("<heat id=\"" + std::to_string(c.heat) + "\">");
            bytes.erase(bytes.find(element, heat_at), element.size());
        }
        // Heat ids count from 1 and table rows from 0, so heat 7 is row 6.
        table.rows[c.heat - 1].start_italic = c.italic_before;
    }
    load(file, marathon_path(), bytes);
    file.Load_Form_Data();
    for (const Case& c : cases) {
        EXPECT_EQ(table.rows[c.heat - 1].start_italic, c.italic_after)
            << "heat " << c.heat << " running " << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(Marathon_Test, StartTimesAreShownExactlyAsStored) {
    std::string bytes = marathon_test::new_file_bytes("Race");
    // No text is checked or put in order as a time: "25:99:00" and "soon" reach the box unchanged,
    // and " 9:00" keeps its leading space.
    const char* starts[] = {"14:05:30", "25:99:00", "soon", " 9:00", "00:00:00"};
    for (int i = 0; i < 5; ++i)
        bytes = marathon_test::with_field(bytes, i + 1, "heat_start", starts[i]);
    load(file, marathon_path(), bytes);
    file.Load_Form_Data();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.rows[i].start, starts[i]);
    // Heat 6 still has the empty heat_start of a new file, and its box is empty too; no default
    // time is put in its place.
    EXPECT_EQ(table.rows[5].start, "");
}

// Rows are matched to heats by the exact text of the id, from "1" to "30". A heat with another id,
// or with none, fills no row, and rows without a heat keep what they showed.
TEST_F(Marathon_Test, OnlyRowsWhoseIdsTheFileHoldsAreFilledTheFirstMatchCounting) {
    const std::string crlf = "\r\n";
    // The id attribute is passed with its leading space, so an empty text gives a heat without an
    // id. The number is the name with an "n" before it, which would reveal a mix-up of the two
    // boxes.
    auto heat = [&](const std::string& id_attribute, const std::string& name) {
        return "<heat" + id_attribute + "><heat_num>n" + name + "</heat_num>" + crlf +
               "<heat_name>" + name + "</heat_name>" + crlf + "<heat_running>t</heat_running>" +
               crlf + "<heat_start>10:00:00</heat_start>" + crlf + "</heat>";
    };
    // The order of the heats matters. "03" stands before "3", so comparing ids as numbers would
    // put "padded" in the third row, and the second heat with id "3" would win if the last match
    // counted.
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + crlf + "<Kestrova_marathon_file>" +
        "<event_name>Hand made</event_name>" + crlf + heat("", "no id") +
        heat(" id=\"0\"", "zero") + heat(" id=\"31\"", "thirty-one") +
        heat(" id=\"03\"", "padded") + heat(" id=\"x\"", "letter") + heat(" id=\"3\"", "three") +
        heat(" id=\"3\"", "second three") + heat(" id=\"30\"", "thirty") +
        "<extra><heat_name>ignored</heat_name></extra>" + crlf + "</Kestrova_marathon_file>" + crlf;
    load(file, marathon_path(), bytes);
    ASSERT_TRUE(prompts->shown().empty());
    // The marker text tells a row that was left alone from one that was filled with an empty text.
    for (auto& row : table.rows) row = {"keep", "keep", "keep", false};
    file.Load_Form_Data();

    for (int row = 0; row < 30; ++row) {
        // Row 2 belongs to heat 3 and row 29 to heat 30, the two ids in the file that have a row.
        if (row == 2 || row == 29) continue;
        EXPECT_EQ(table.rows[row].heat_name, "keep") << "row " << row;
        EXPECT_EQ(table.rows[row].start, "keep") << "row " << row;
    }
    EXPECT_EQ(table.rows[2].heat_name, "three");
    EXPECT_EQ(table.rows[2].heat_number, "nthree");
    EXPECT_EQ(table.rows[2].start, "10:00:00");
    EXPECT_EQ(table.rows[29].heat_name, "thirty");
    EXPECT_EQ(table.race, "Hand made");
}

// Length is counted in UTF-16 units. With room for 8, the emoji and seven digits make 2 + 7 = 9
// and are not shown, while the emoji and six digits make 8 and are. Eight accented letters fit,
// although they take 16 bytes in UTF-8.
TEST_F(Marathon_Test, TextsTooLongForTheirBoxesAreToldOnceAndKeptWholeInTheFile) {
    table.capacity = 8;  // characters, counted as the window's boxes count them
    const std::string cut = "123456789";
    struct Case {
        int heat;
        Field field;
        const char* element;
        std::string stored;  // as it stands in the file
        std::string whole;   // as the document holds it
        bool shown;
    };
    const Case cases[] = {
        {1, Field::heat_name, "heat_name", "12345678", "12345678", true},
        {2, Field::heat_name, "heat_name", cut, cut, false},
        // Latin-1 letters take one place each, however the file stores them.
        {3, Field::heat_num, "heat_num", "&#233;&#233;&#233;&#233;&#233;&#233;&#233;&#233;",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
        // A character beyond the Basic Multilingual Plane takes two.
        {4, Field::heat_start, "heat_start", "&#128512;1234567", "\U0001F6001234567", false},
        {5, Field::heat_start, "heat_start", "&#128512;123456", "\U0001F600123456", true},
    };
    std::string bytes = marathon_test::new_file_bytes("Race name of twenty");
    for (const Case& c : cases)
        bytes = marathon_test::with_field(bytes, c.heat, c.element, c.stored);
    load(file, marathon_path(), bytes);
    // The boxes show an earlier start list, as at a reload after a front-office copy.
    for (auto& row : table.rows) row = {"old", "old", "old", false};
    table.race = "old";
    // One answer is queued because the three texts that do not fit are told in a single message.
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Load_Form_Data();

    // A text that does not fit empties its box: neither the "old" text nor a shortened one may
    // stay there, as either could pass for the stored text. The document still holds the whole
    // text.
    for (const Case& c : cases) {
        const auto& row = table.rows[c.heat - 1];
        const std::string& box = c.field == Field::heat_name  ? row.heat_name
                                 : c.field == Field::heat_num ? row.heat_number
                                                              : row.start;
        EXPECT_EQ(box, c.shown ? c.whole : "") << "heat " << c.heat << " " << c.element;
        EXPECT_EQ(file.heat_field(c.heat, c.field), c.whole);
    }
    EXPECT_EQ(table.race, "");
    ASSERT_EQ(prompts->shown().size(), 1u);
    const auto& told = prompts->shown()[0];
    EXPECT_EQ(told.icon, platform::prompts::Icon::Exclamation);
    EXPECT_EQ(told.text, "Marathon file " + marathon_path().string() +
                             "\r\n"
                             "These texts are too long to show (a box holds at most 8 "
                             "characters):\r\n"
                             "heat 2 name (9 characters)\r\n"
                             "heat 4 start time (9 characters)\r\n"
                             "race name (19 characters)\r\n"
                             "Their boxes are left empty and the file keeps the texts whole. "
                             "Typing into such a box replaces its text in the file.");
    // Emptying a box during the fill must not count as typing, or the empty text would replace the
    // one the file keeps.
    EXPECT_FALSE(file.Has_Unsaved_Edits());

    // The same texts at the next fill (as after a start) are not told again; another text
    // too long in one of those boxes is.
    file.Load_Form_Data();
    EXPECT_EQ(prompts->shown().size(), 1u);
    // The new text is nine characters long like the one before, so what was already told is
    // remembered by the text itself and not by its box or length.
    file.set_heat_field(2, Field::heat_name, "987654321");
    prompts->answer_message(platform::prompts::Answer::OK);
    file.Load_Form_Data();
    ASSERT_EQ(prompts->shown().size(), 2u);
    // The searched text runs from the colon before the list to the sentence after it, so it also
    // proves that heat 4 and the race name are not listed again.
    EXPECT_NE(prompts->shown()[1].text.find(":\r\nheat 2 name (9 characters)\r\nTheir boxes"),
              std::string::npos)
        << prompts->shown()[1].text;
    // A text the operator made short enough is shown again.
    file.set_heat_field(2, Field::heat_name, "K1 Men");
    file.Load_Form_Data();
    EXPECT_EQ(table.rows[1].heat_name, "K1 Men");
    EXPECT_EQ(prompts->shown().size(), 2u);
}

}  // namespace
