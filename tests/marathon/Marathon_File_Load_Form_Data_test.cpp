// Filling the heat table from the marathon file, with the window's change handlers
// writing back, saving and loading again while the fill goes on.
#include <gtest/gtest.h>

#include "marathon_test_support.h"

namespace {

using marathon_test::Marathon_Test;
using Field = Marathon_File::Heat_Field;

void load(Marathon_File& file, const std::filesystem::path& path, const std::string& bytes) {
    test_support::write_file(path, bytes);
    file.m_Found_Marathon_file = true;
    file.Load_Marathon_file();
}

TEST_F(Marathon_Test, WithoutAMarathonFileTheTableKeepsItsTexts) {
    test_support::write_file(marathon_path(), marathon_test::new_file_bytes("Race"));
    file.Load_Form_Data();
    EXPECT_TRUE(table.changes.empty());
    EXPECT_EQ(table.rows[0].start, "00:00:00");
    EXPECT_EQ(table.race, "Name of race");
}

TEST_F(Marathon_Test, OnlyTIsRunningEveryOtherTextIsItalicAMissingMarkChangesNothing) {
    struct Case {
        int heat;
        const char* stored;  // nullptr: no heat_running element
        bool italic_before, italic_after;
    };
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
            const std::string element = "<heat_running>t</heat_running>\r\n";
            const std::size_t heat_at = bytes.find("<heat id=\"" + std::to_string(c.heat) + "\">");
            bytes.erase(bytes.find(element, heat_at), element.size());
        }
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
    const char* starts[] = {"14:05:30", "25:99:00", "soon", " 9:00", "00:00:00"};
    for (int i = 0; i < 5; ++i)
        bytes = marathon_test::with_field(bytes, i + 1, "heat_start", starts[i]);
    load(file, marathon_path(), bytes);
    file.Load_Form_Data();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.rows[i].start, starts[i]);
    EXPECT_EQ(table.rows[5].start, "");
}

TEST_F(Marathon_Test, OnlyRowsWhoseIdsTheFileHoldsAreFilledTheFirstMatchCounting) {
    const std::string crlf = "\r\n";
    auto heat = [&](const std::string& id_attribute, const std::string& name) {
        return "<heat" + id_attribute + "><heat_num>n" + name + "</heat_num>" + crlf +
               "<heat_name>" + name + "</heat_name>" + crlf + "<heat_running>t</heat_running>" +
               crlf + "<heat_start>10:00:00</heat_start>" + crlf + "</heat>";
    };
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + crlf + "<Kestrova_marathon_file>" +
        "<event_name>Hand made</event_name>" + crlf + heat("", "no id") +
        heat(" id=\"0\"", "zero") + heat(" id=\"31\"", "thirty-one") +
        heat(" id=\"03\"", "padded") + heat(" id=\"x\"", "letter") + heat(" id=\"3\"", "three") +
        heat(" id=\"3\"", "second three") + heat(" id=\"30\"", "thirty") +
        "<extra><heat_name>ignored</heat_name></extra>" + crlf + "</Kestrova_marathon_file>" + crlf;
    load(file, marathon_path(), bytes);
    ASSERT_TRUE(prompts->shown().empty());
    for (auto& row : table.rows) row = {"keep", "keep", "keep", false};
    file.Load_Form_Data();

    for (int row = 0; row < 30; ++row) {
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

TEST_F(Marathon_Test, HandlersWritingBackDuringTheFillKeepTheFileAndSaveOncePerChangedBox) {
    table.race = "Marathon";
    file.Create_Marathon_file();
    for (int heat : {1, 2, 30}) {
        file.set_heat_field(heat, Field::heat_num, std::to_string(100 + heat));
        file.set_heat_field(heat, Field::heat_name, "Class " + std::to_string(heat));
    }
    file.set_heat_field(2, Field::heat_start, "10:15:00");
    file.set_heat_field(30, Field::heat_start, "00:00:00");  // as the start box's design text
    file.set_heat_field(2, Field::heat_running, "f");
    file.Save_Marathon_File();
    const std::string stored = test_support::read_file(marathon_path());

    // A window opened afresh: the boxes show their design texts.
    marathon_test::Table_Stand_In window;
    Marathon_File opened{window};
    marathon_test::use_window_handlers(window, opened);
    opened.Check_Marathon();
    ASSERT_TRUE(opened.m_Found_Marathon_file);
    opened.Load_Marathon_file();
    opened.Load_Form_Data();

    EXPECT_EQ(test_support::read_file(marathon_path()), stored);
    EXPECT_EQ(window.rows[0].heat_number, "101");
    EXPECT_EQ(window.rows[1].heat_name, "Class 2");
    EXPECT_EQ(window.rows[1].start, "10:15:00");
    EXPECT_TRUE(window.rows[1].start_italic);
    EXPECT_EQ(window.rows[29].start, "00:00:00");
    EXPECT_EQ(window.rows[29].heat_name, "Class 30");
    EXPECT_EQ(window.race, "Marathon");
    // Start boxes raise their handler (a save and a load) when the text differs from the
    // design text: 29 rows, all but heat 30; then the race name once.
    std::size_t start_changes = 0;
    for (const auto& change : window.changes) start_changes += change.rfind("start ", 0) == 0;
    EXPECT_EQ(start_changes, 29u);
    EXPECT_EQ(window.changes.back(), "race -1 = Marathon");
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
