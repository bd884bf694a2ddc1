#pragma once
// The viewer as the program builds it (the program's own installation, no stand-ins),
// shown in a temporary home, with heat recordings of the test pattern whose frames carry
// capture records 40 ms apart.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "header/Cls_XML_header.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"

namespace viewer_program_test {

// Field 1 of frame 1 lies 9,990 ms after the heat's start.
inline constexpr int32_t Heat_Start_Tick = 990'000;
inline constexpr int32_t First_Capture_Tick = 1'000'019;

class Viewer_Program_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An own container of `frames` test-pattern frames, frame n captured at
    // First_Capture_Tick + 40 (n - 1), its header changed by `edit`; gives its path.
    std::string write_heat(const std::string& name, int frames,
                           const std::function<void(Cls_XML_header&)>& edit = {}) const;

    // A heat of two frames with its goal line from (100, 300) to (500, 300) and lane marks
    // 1 at (200, 150) and 2 at (400, 450) in the header, all shown.
    std::string write_marked_heat(bool rotated, bool flipped) const;

    // The viewer loaded and shown through the program's installation.
    Frm_kanot_2& viewer();
    // Opens the recording in the shown viewer as File > Open does.
    Frm_kanot_2& open(const std::string& path);

    std::vector<Error_Report_Call> reports;
};

// The pixel of an RGB888 picture as 0xRRGGBB.
uint32_t rgb_at(const QImage& picture, int x, int y);

}  // namespace viewer_program_test
