// The texts and names the result exports share: CSV fields, time and date texts, file
// paths, and the drive kind shown beside the export folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/drive_type.h"
#include "results/Folder_Drive_Kind.h"
#include "results/Result_CSV_Export.h"
#include "results/Result_Export_Heat.h"

namespace {

// The separator is the semicolon, so a comma needs no quoting and the time 9:05:03, passes
// unchanged. Quotes inside a quoted field are doubled, and line breaks stay in it as they are.
TEST(Result_Export_Texts, A_CSV_field_is_quoted_only_when_it_holds_a_separator_quote_or_break) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"Spring Cup", "Spring Cup"},
        {"9:05:03,", "9:05:03,"},
        {"", ""},
        {"Cup; Final", "\"Cup; Final\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nbreak", "\"line\nbreak\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Result_CSV_Export::Field(c.text), c.field) << c.text;
}

TEST(Result_Export_Texts, The_heat_start_is_the_time_text_without_its_sign_cut_to_eight) {
    EXPECT_EQ(Result_Export::Heat_Start_Text(10 * 3'600'000), "10:00:00");
    // The full text would be 9:05:03,12; eight characters end just after the comma. Ten hours lose
    // the comma too, while times under an hour fit whole.
    EXPECT_EQ(Result_Export::Heat_Start_Text(9 * 3'600'000 + 5 * 60'000 + 3'120), "9:05:03,");
    EXPECT_EQ(Result_Export::Heat_Start_Text(59'120), "00:59,12");
    EXPECT_EQ(Result_Export::Heat_Start_Text(0), "00:00,00");
}

TEST(Result_Export_Texts, The_video_date_gets_its_century) {
    // Only a two-digit year gains the 20 in front; a four-digit year passes unchanged.
    EXPECT_EQ(Result_Export::Video_Date_Text("13-06-09 14:39:00"), "2013-06-09 14:39:00");
    EXPECT_EQ(Result_Export::Video_Date_Text("2013-06-09 14:39:00"), "2013-06-09 14:39:00");
}

TEST(Result_Export_Texts, File_paths_join_the_folder_and_clean_only_the_file_name) {
    using Result_Export::CSV_File_Path;
    using Result_Export::XML_File_Path;
    EXPECT_EQ(CSV_File_Path("/data/exports/", "A1", ""), "/data/exports/QJ_Result_HeatA1.csv");
    EXPECT_EQ(CSV_File_Path("/data/exports", "A1", ""), "/data/exports/QJ_Result_HeatA1.csv");
    // The hyphen survives in the folder but becomes an underscore in the heat.
    EXPECT_EQ(CSV_File_Path("/data/results-2013/", "A-1", ""),
              "/data/results-2013/QJ_Result_HeatA_1.csv");
    // A third argument that isn't empty replaces the whole QJ_Result_Heat name, so the heat A1 no
    // longer shows.
    EXPECT_EQ(CSV_File_Path("/x/", "A1", "Final: A,1"), "/x/Final_ A_1.csv");
    EXPECT_EQ(CSV_File_Path("/x/", "A1", "a/b\\c"), "/x/a_b_c.csv");

    // The heat part runs from after the word Heat to the next underscore, here A1 2013. The word
    // is found in lower case too, and a name without it gives an empty part.
    EXPECT_EQ(XML_File_Path("/x/", "/rec/RegattaHeatA1 2013_06_09 14_39_00.ve2"),
              "/x/QJ_Result_HeatA1 2013.xml");
    EXPECT_EQ(XML_File_Path("/x", "/rec/heat7_final.ve2"), "/x/QJ_Result_Heat7.xml");
    EXPECT_EQ(XML_File_Path("/x/", "/rec/Final_1.ve2"), "/x/QJ_Result_Heat.xml");
    // The heat part never names a folder.
    EXPECT_EQ(XML_File_Path("/x/", "/rec/Heat1/a_b.ve2"), "/x/QJ_Result_Heat1_a.xml");
}

TEST(Result_Export_Texts, The_drive_kind_of_a_folder) {
    namespace kind = platform::drive_type;
    const std::vector<Mount_Table::Mount> mounts = {
        {"/", "/dev/kestrova-test-none", "ext4"},
        {"/mnt/share", "//server/results", "cifs"},
    };
    // The folder lies below the mount point /mnt/share, so a remote drive shows that mount's
    // device text.
    EXPECT_EQ(Folder_Drive_Kind::Text("/mnt/share/heats", kind::Remote, mounts),
              "//server/results");
    EXPECT_EQ(Folder_Drive_Kind::Text("/data", kind::Fixed, mounts), "Local");
    EXPECT_EQ(Folder_Drive_Kind::Text("/media/stick", kind::Removable, mounts), "Removable");
    // CD-ROM and RAM disk kinds give no text at all, which differs from an empty one.
    EXPECT_EQ(Folder_Drive_Kind::Text("/cdrom", kind::CD_ROM, mounts), std::nullopt);
    EXPECT_EQ(Folder_Drive_Kind::Text("/dev/shm", kind::RAM_Disk, mounts), std::nullopt);
    // Without a kind and mounts the real file system decides, so the absolute folder below must
    // not exist on the test machine.
    EXPECT_EQ(Folder_Drive_Kind::Text("relative/folder"), "Path not found");
    EXPECT_EQ(Folder_Drive_Kind::Text("/no/such/kestrova/folder"), "Path not found");
    EXPECT_EQ(Folder_Drive_Kind::Text(""), "Path not found");
}

}  // namespace
