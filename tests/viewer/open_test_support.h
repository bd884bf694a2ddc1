#pragma once
// Shared pieces of the tests of opening and closing recordings in the viewer: the
// viewer's own opening in place of the recorder of the frame tests, the calls into the
// result, marathon and capture parts recorded, and own-container recordings of FFmpeg's
// test pattern written into the temporary home.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "header/Cls_XML_header.h"
#include "viewer/viewer_test_support.h"

namespace open_test {

inline constexpr char capture_name[] = "Form_capture_multi_file";
using Capture_Stand_In = viewer_test::Named_Stand_In<capture_name>;

// The facts of the heat most tests open.
inline constexpr const char* Heat_ID = "A-12";
inline constexpr int32_t Start_Local_Mill = 9 * 3'600'000 + 5 * 60'000 + 7'120;  // 9:05:07,12
inline constexpr const char* Capture_Time = "2013-06-09 14:39:12";

class Open_Test : public viewer_test::Viewer_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an own container of `frames` test-pattern frames into the temporary home
    // (or the path given), its header a default one with the heat facts above, changed
    // by `edit`; gives its path.
    std::string write_heat(const std::string& name,
                           const std::function<void(Cls_XML_header&)>& edit = {},
                           int frames = 3) const;

    // Loads and shows the viewer, with stand-ins for its neighbour windows.
    Frm_kanot_2& viewer();

    // The calls into the other parts, in order ("Complete_Result_Array",
    // "Frm_results_GoTo_Field 0", ...).
    std::vector<std::string> calls;
};

// A caption as the tests compare it.
inline std::string text(const QString& value) {
    return value.toStdString();
}

// The picture a field of a recording gives when drawn on its own, at the picture size.
QImage drawn_field(const std::string& path, int32_t field, bool rotated);
// The same with the viewer's present overlay (goal line, lane marks) laid over it, as the
// viewer's picture shows it.
QImage shown_field(const std::string& path, int32_t field, bool rotated);

}  // namespace open_test
