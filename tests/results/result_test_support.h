#pragma once
// Shared pieces of the result tests: a fixture with a temporary home, the program running
// as built (reports collected), the result and lane globals fresh and no display hooks;
// real own-container recordings with a header of this program; setting and reading the
// lane tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recording/cls_AVI_handler.h"
#include "recording/recording_test_support.h"

namespace results_test {

class Result_Test : public recording_test::Recording_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an own container whose default header `edit` changed, holding two frames of
    // the test pattern, at `name` in the home folder; returns its path.
    std::string write_recording(const std::function<void(Cls_XML_header&)>& edit,
                                const std::string& name = "RegattaHeatA1 2013_06_09.ve2");
    // Writes such a recording and opens it in obj_AVI.
    std::string open_recording(const std::function<void(Cls_XML_header&)>& edit);

    // Connects display hooks that record their names, in call order, into `displays`.
    void record_displays();

    std::vector<int32_t> report_numbers() const;

    cls_AVI_handler obj_AVI;
    std::vector<std::string> displays;
};

// The header document held in a recording file's bytes.
std::string file_header(const std::string& path);

// Sets lane `lane` of the lane table.
void set_lane(int16_t lane, int32_t time, int32_t click_time = 0, int32_t goal_field = 0);

// The lanes of places 1 to 16, in place order.
std::vector<int16_t> ranked_lanes();

}  // namespace results_test
