// The heat number taken from a recording's file name, and the clock components of a
// millisecond time.
#include <gtest/gtest.h>

#include <string>

#include "results/Module_canoe_result_texts.h"

namespace {

TEST(Heat_number_from_Filename_Test, Text_between_the_last_heat_word_and_the_underscore_after_it) {
    struct Case {
        std::string name;
        std::string heat;
    };
    for (const Case& c : {
             Case{"x\\RegattaHeatA1 2013_06_09 14_39_00.ve2", "A1 2013"},
             Case{"/home/op/Kestrova_Data/RegattaHeatA1 2013_06_09 14_39_00.ve2", "A1 2013"},
             Case{"heat7_final.ve2", "7"},
             Case{"Heat3_a_Heat4_b.ve2", "4"},
             Case{"heat2_Heat5_x.ve2", "5"},  // "Heat" wins over a later "heat"
             Case{"HeatB.ve2", ""},
             Case{"Final_1.ve2", ""},
             Case{"Heat_1.ve2", ""},
             Case{"HEAT9_x.ve2", ""},  // the word's letter case counts
             Case{"", ""},
         }) {
        EXPECT_EQ(Module_canoe::Heat_number_from_Filename(c.name), c.heat) << c.name;
    }
}

TEST(Display_mill_hms_Test, Clock_components_of_a_time_within_one_day) {
    struct Case {
        const char* unit;
        int32_t milliseconds;
        int16_t value;
    };
    for (const Case& c : {
             Case{"h", 5'400'000, 1},
             Case{"m", 5'400'000, 30},
             Case{"s", 12'345, 12},
             Case{"t", 12'345, 34},
             Case{"h", 90'000'000, 1},  // one day removed
             Case{"t", 86'399'999, 99},
             Case{"H", 5'400'000, 0},  // units are compared in their exact case
             Case{"x", 5'400'000, 0},
             Case{"s", -12'345, -12},  // the sign stays
             Case{"t", -12'345, -35},  // hundredths rounded toward minus infinity
             Case{"t", -12'340, -34},
         }) {
        EXPECT_EQ(Module_canoe::Display_mill_hms(c.unit, c.milliseconds), c.value)
            << c.unit << " of " << c.milliseconds;
    }
}

}  // namespace
