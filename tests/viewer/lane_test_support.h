#pragma once
// Shared pieces of the lane and goal-line tests: a fixture with a temporary home and
// settings file, the program running as built (failures reported and collected), the
// lane globals fresh; pixel readers of the overlay; and own-container recordings laid out
// byte by byte with a header of this program.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/cDIBSection.h"
#include "header/Cls_XML_header.h"
#include "support/temp_home.h"

namespace lane_test {

class Lane_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes one value into section "Canoe" of the settings file.
    void set_canoe(const std::string& key, const std::string& value) const;

    // The overlay made at the given size and cleared to the transparent colour.
    cDIBSection& fresh_overlay(int32_t width = 720, int32_t height = 576) const;

    // The locations ("Draw_lanes of Module Module_canoe") and numbers of the reports.
    std::vector<std::string> report_locations() const;
    std::vector<int32_t> report_numbers() const;

    std::vector<Error_Report_Call> reports;
};

// The colour value (red lowest) of a pixel of a bitmap.
int32_t pixel(const cDIBSection& dib, int32_t x, int32_t y);
// How many pixels of the rectangle (x, y, width, height) have the colour.
int count_colour(const cDIBSection& dib, int32_t colour, int32_t x, int32_t y, int32_t width,
                 int32_t height);
// How many pixels of the whole bitmap differ from the colour.
int count_other_than(const cDIBSection& dib, int32_t colour);

// An own container with a default header of this program changed by `edit`, holding
// the first frame of FFmpeg's PAL test pattern, written at `path`.
void write_recording(const std::string& path, const std::function<void(Cls_XML_header&)>& edit);

}  // namespace lane_test
