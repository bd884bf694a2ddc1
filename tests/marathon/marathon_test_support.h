#pragma once
// Shared pieces of the marathon file tests: a temporary home with the data folder and the
// marathon file's path set as at start, a fixed clock, and a stand-in for the marathon
// window's heat table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "marathon/Marathon_File.h"
#include "marathon/Marathon_Table.h"
#include "support/temp_home.h"

namespace marathon_test {

// The boxes of the heat table. A fill sets their texts as the window's boxes take them,
// raising no change handler; `changes` records each text that differs from what the box
// showed. A box holds `capacity` characters whole.
class Table_Stand_In final : public Marathon_Table {
  public:
    struct Row {
        std::string heat_number, heat_name;
        std::string start = "00:00:00";
        bool start_italic = false;
    };

    std::array<Row, 30> rows;
    std::string race = "Name of race";
    std::size_t capacity = 32767;
    std::vector<std::string> changes;  // "start 4 = 10:15:00", in the order set

    std::size_t box_capacity() const override { return capacity; }
    std::string race_name() const override { return race; }
    void set_race_name(const std::string& text) override { set(race, "race", -1, text); }
    void set_heat_number(int16_t row, const std::string& text) override {
        set(rows.at(row).heat_number, "number", row, text);
    }
    void set_heat_name(int16_t row, const std::string& text) override {
        set(rows.at(row).heat_name, "name", row, text);
    }
    void set_start(int16_t row, const std::string& text) override {
        set(rows.at(row).start, "start", row, text);
    }
    void set_start_italic(int16_t row, bool italic) override { rows.at(row).start_italic = italic; }

  private:
    void set(std::string& box, const char* kind, int16_t row, const std::string& text);
};

class Marathon_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;

    std::filesystem::path data_folder() const { return home() / "Kestrova_Data"; }
    std::filesystem::path marathon_path() const { return data_folder() / "marathon.xml"; }

    // Reports of trapped failures; trapping is armed (as built) by `arm_traps`.
    void arm_traps();
    std::vector<Error_Report_Call> reports;

    Table_Stand_In table;
    Marathon_File file{table};
};

// The value of an XPath expression on a file as xmllint gives it, without the line end
// xmllint adds.
std::string xmllint_value(const std::filesystem::path& file, const std::string& expression);

// A file as a reader that watches it sees it: which file it is, when it was last written
// and what it holds. Equal only when the file was not written in between.
struct Stored_File {
    std::uintmax_t inode = 0;
    long long modified_ns = 0;
    std::string bytes;
    bool operator==(const Stored_File&) const = default;
};
Stored_File stored_file(const std::filesystem::path& file);
// Sets the file's modification time a day back, so that any write shows in it.
void age_file(const std::filesystem::path& file);

// The stored bytes of a new marathon file made at 2024-05-01 10:11:12, its race name in
// stored form.
std::string new_file_bytes(const std::string& stored_race_name);

// A marathon file's bytes with heat `heat`'s element `name` holding `stored_text` (stored
// form, as it stands between the tags).
std::string with_field(std::string bytes, int heat, const std::string& name,
                       const std::string& stored_text);

// A new marathon file's bytes as a front office may send them: heats 1 ("No number race")
// and 2 ("Second unnumbered") started at 04:47:50 and 04:48:11 with empty heat numbers.
std::string unnumbered_heats_bytes(const std::string& stored_race_name);

// The same with heats 3 and 4 under one heat number, "5": four heats without a heat ID of
// their own.
std::string unnumbered_start_list_bytes(const std::string& stored_race_name);

}  // namespace marathon_test
