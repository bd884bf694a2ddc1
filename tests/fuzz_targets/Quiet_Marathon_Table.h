#pragma once
// A marathon heat table without a window: it keeps the race name, which the marathon file
// reads back when it saves, and lets every other box's text go.
#include <cstddef>
#include <cstdint>
#include <string>

#include "marathon/Marathon_Table.h"

namespace fuzz_targets {

struct Quiet_Marathon_Table : Marathon_Table {
    std::string name;
    std::size_t box_capacity() const override { return 32767; }
    std::string race_name() const override { return name; }
    void set_race_name(const std::string& text) override { name = text; }
    void set_heat_number(int16_t, const std::string&) override {}
    void set_heat_name(int16_t, const std::string&) override {}
    void set_start(int16_t, const std::string&) override {}
    void set_start_italic(int16_t, bool) override {}
};

}  // namespace fuzz_targets
