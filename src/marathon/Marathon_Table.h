#pragma once
// The boxes of the marathon window's heat table as the marathon file fills them: the
// race-name box and, for each row 0 to 29 (heat row + 1), the heat-number, heat-name and
// start-time boxes. Setting a box's text raises that box's change handler at once, as the
// window's boxes do; a handler may write the text back into the marathon file, save it and
// load it again while the file is still filling the table.
#include <cstdint>
#include <string>

class Marathon_Table {
  public:
    virtual ~Marathon_Table() = default;

    // The race-name box `Text_racename`.
    virtual std::string race_name() const = 0;
    virtual void set_race_name(const std::string& text) = 0;

    // `Text_heat`(row), `Text_heat_name`(row), `Text_start`(row).
    virtual void set_heat_number(int16_t row, const std::string& text) = 0;
    virtual void set_heat_name(int16_t row, const std::string& text) = 0;
    virtual void set_start(int16_t row, const std::string& text) = 0;
    // The start box's style: italic while the heat does not count as running.
    virtual void set_start_italic(int16_t row, bool italic) = 0;
};
