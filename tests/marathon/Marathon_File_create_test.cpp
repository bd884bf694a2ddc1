// A new marathon file: its bytes, its reading by xmllint, and what the table shows after.
#include <gtest/gtest.h>

#include "marathon_test_support.h"
#include "support/xmllint.h"

namespace {

using marathon_test::Marathon_Test;
using Field = Marathon_File::Heat_Field;

TEST_F(Marathon_Test, NewFileHasThirtyEmptyRunningHeatsAndTheRaceNameByteForByte) {
    table.race = "Bled Marathon 2024";
    file.Create_Marathon_file();

    // Creating the file sets the found flag itself, so a save or a fill can follow without
    // Check_Marathon.
    EXPECT_TRUE(file.m_Found_Marathon_file);
    EXPECT_EQ(test_support::read_file(marathon_path()),
              marathon_test::new_file_bytes("Bled Marathon 2024"));
    EXPECT_TRUE(prompts->shown().empty());
    // The count covers the whole data folder, so it holds only while the test puts nothing else
    // there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_folder()), {}), 1)
        << "no temporary file is left beside the marathon file";

    // The skip ends the test, so it comes after the byte checks, which need no outside tool.
    if (!test_support::xmllint_available()) GTEST_SKIP() << "xmllint not installed";
    EXPECT_EQ(test_support::xmllint_check(marathon_path()).exit_code, 0);
    // The tests for empty fields would also pass if the elements were absent; the byte comparison
    // above is what proves they are there. The last expression joins two counts of zero into "00"
    // and does not add them.
    for (const auto& [expression, value] : std::vector<std::pair<std::string, std::string>>{
             {"count(/Kestrova_marathon_file/heat)", "30"},
             {"string(/Kestrova_marathon_file/heat[30]/@id)", "30"},
             {"count(//heat[heat_running='t'])", "30"},
             {"count(//heat[string(heat_num)='' and string(heat_name)='' and "
              "string(heat_time)='' and string(heat_start)=''])",
              "30"},
             {"string(//event_name)", "Bled Marathon 2024"},
             {"concat(count(//event_date/node()), count(//event_day/node()))", "00"},
         }) {
        EXPECT_EQ(marathon_test::xmllint_value(marathon_path(), expression), value) << expression;
    }
}

TEST_F(Marathon_Test, HeatsCarryIdsOneToThirtyInOrderWithTheirFieldsInOrder) {
    file.Create_Marathon_file();
    const pugi::xml_node root = file.Marathon_File_DOM().document_element();
    ASSERT_STREQ(root.name(), "Kestrova_marathon_file");
    int id = 0;
    for (pugi::xml_node heat : root.children("heat")) {
        // The counter is raised before the comparison, so the first heat is held against "1" and
        // the counter ends as the number of heats.
        EXPECT_EQ(heat.attribute("id").as_string(), std::to_string(++id));
        std::vector<std::string> names;
        // A child that is not an element is noted as "CRLF" whatever it holds, so this checks
        // where the line breaks lie between the fields, not their bytes.
        for (pugi::xml_node child : heat.children())
            names.push_back(child.type() == pugi::node_element ? child.name() : "CRLF");
        EXPECT_EQ(names,
                  (std::vector<std::string>{"heat_num", "CRLF", "heat_name", "CRLF", "heat_time",
                                            "CRLF", "heat_running", "CRLF", "heat_start", "CRLF"}));
    }
    EXPECT_EQ(id, 30);
    EXPECT_EQ(file.heat_field(30, Field::heat_running), "t");
    // An id beyond the last heat gives no value at all, which keeps a missing element apart from
    // an empty one, read as "".
    EXPECT_EQ(file.heat_field(31, Field::heat_running), std::nullopt);
}

// The first half fills heat 4 in the file and in the table, so the second half can show that both
// are reset.
TEST_F(Marathon_Test, CreatingOverAnExistingFileReplacesItAndEmptiesTheRows) {
    file.Create_Marathon_file();
    file.set_heat_field(4, Field::heat_num, "K1-M");
    file.set_heat_field(4, Field::heat_name, "Men K1");
    file.set_heat_field(4, Field::heat_start, "10:15:00");
    file.set_heat_field(4, Field::heat_running, "f");
    file.Save_Marathon_File();
    file.Load_Form_Data();
    ASSERT_EQ(table.rows[3].heat_name, "Men K1");
    ASSERT_TRUE(table.rows[3].start_italic);

    table.race = "Second race";
    // No Load_Form_Data follows: creating the file refreshes the table by itself. Heat 4 is marked
    // "t" again in the new file, which is why its start time loses the italics.
    file.Create_Marathon_file();

    EXPECT_EQ(test_support::read_file(marathon_path()),
              marathon_test::new_file_bytes("Second race"));
    EXPECT_EQ(table.rows[3].heat_number, "");
    EXPECT_EQ(table.rows[3].heat_name, "");
    EXPECT_EQ(table.rows[3].start, "");
    EXPECT_FALSE(table.rows[3].start_italic);
    EXPECT_TRUE(prompts->shown().empty()) << "an existing file is overwritten without a question";
}

TEST_F(Marathon_Test, AnEmptyRaceNameGivesAnEmptyEventName) {
    table.race = "";
    file.Create_Marathon_file();
    EXPECT_EQ(test_support::read_file(marathon_path()), marathon_test::new_file_bytes(""));
    EXPECT_EQ(file.event_name(), "");
}

TEST_F(Marathon_Test, ALoadedFileIsSavedBackByteForByte) {
    table.race = "Race";
    file.Create_Marathon_file();
    // The name holds markup characters, so the round trip also covers escaping on the way out and
    // resolving on the way in.
    file.set_heat_field(2, Field::heat_name, "Women <K2> & \"C1\"");
    file.set_heat_field(2, Field::heat_start, "09:00:00");
    file.Save_Marathon_File();
    const std::string saved = test_support::read_file(marathon_path());

    // A second object has no document of its own yet, so what it returns can come only from the
    // file. Its found flag is set by hand because Check_Marathon is not called on it.
    Marathon_File again{table};
    again.m_Found_Marathon_file = true;
    again.Load_Marathon_file();
    EXPECT_EQ(again.heat_field(2, Field::heat_name), "Women <K2> & \"C1\"");
    EXPECT_EQ(again.XML_text(), saved);
}

}  // namespace
