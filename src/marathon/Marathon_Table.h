#pragma once
// The boxes of the marathon window's heat table as the marathon file fills them: the
// race-name box and, for each row 0 to 29 (heat row + 1), the heat-number, heat-name and
// start-time boxes. A fill shows what the file holds; it is not an edit, so setting a box
// from the file raises no change handler and writes nothing back into the file. Only the
// operator's own edits go into the file.
#include <cstddef>
#include <cstdint>
#include <string>

class Marathon_Table {
  public:
    virtual ~Marathon_Table() = default;

    // The most characters (UTF-16 code units, as a text box counts them) a box holds
    // whole. A longer text is not shown: it would be cut, and an edit would then save the
    // cut text.
    virtual std::size_t box_capacity() const = 0;

    // The race-name box `Text_racename`.
    virtual std::string race_name() const = 0;
    virtual void set_race_name(const std::string& text) = 0;

    // `Text_heat`(row), `Text_heat_name`(row), `Text_start`(row).
    virtual void set_heat_number(int16_t row, const std::string& text) = 0;
    virtual void set_heat_name(int16_t row, const std::string& text) = 0;
    virtual void set_start(int16_t row, const std::string& text) = 0;
    // The start box's style: italic while the heat does not count as running.
    virtual void set_start_italic(int16_t row, bool italic) = 0;

    // Every box shows the file again (a fill is over); the window's neighbours that show a
    // row of the table follow it.
    virtual void table_filled() {}
};
