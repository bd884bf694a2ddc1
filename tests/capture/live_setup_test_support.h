#pragma once
// Shared pieces of the live set-up window's tests: a fixture in a temporary home with a
// settings file, the program's own installation, the program running as built, and the
// live window shown as the capture window shows it (lanes and goal line drawn, run mode
// 1); mouse presses, moves and releases on its picture; the test-pattern camera feeding
// it frames; and readers of the settings and of pictures.
#include <QImage>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "capture/Frm_fullscreen.h"
#include "capture_test_support.h"
#include "recording/cls_AVI_handler.h"

namespace live_setup_test {

class Live_Setup_Test : public capture_test::Capture_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path ini() const { return data_home() / "Kestrova" / "Kestrova.ini"; }
    // Replaces the settings file.
    void settings(std::string_view text) const;
    // A value of section "Canoe"; empty when there is none.
    std::string canoe(std::string_view key) const;

    // Shows the live window as the capture window's "Video preview" item does.
    Frm_fullscreen& show();

    // A running test-pattern camera whose every frame goes to the window's Paint_Preview,
    // as the capture window hands them on.
    std::shared_ptr<cls_Capture> camera(Frm_fullscreen& form);

    // The mouse on the window's picture, at picture pixels.
    static void press(Frm_fullscreen& form, Qt::MouseButton button, QPointF at);
    static void move(Frm_fullscreen& form, Qt::MouseButtons buttons, QPointF to);
    static void release(Frm_fullscreen& form, Qt::MouseButton button, QPointF at);
    // Press at `from`, move there in whole-pixel steps along the straight line, release.
    static void drag(Frm_fullscreen& form, Qt::MouseButton button, QPointF from, QPointF to);

    // An own-container recording of `frames` frames of the test-pattern camera, made as
    // the capture window makes a heat's recording: created, its default header written,
    // changed by `edit` and rewritten, the frames appended. Gives its path.
    std::string write_heat(const std::string& name,
                           const std::function<void(cls_AVI_handler&)>& edit, int frames = 2);

    // The message boxes shown so far.
    std::vector<std::string> messages() const;
};

// The Lanes value of 16 marks on the diagonal: mark i (from 1) at (20 i + 10, 20 i + 10).
std::string diagonal_lanes();

// The centre of the pixels of a colour (red, green, blue) inside the square of side
// 2 × half + 1 around (x, y); nothing when none has it.
std::optional<QPointF> colour_centre(const QImage& picture, QRgb colour, int x, int y, int half);

// The fill colour of a lane mark without a result.
inline constexpr QRgb Mark_Fill = 0xFFC8C8C8;
// The goal line.
inline constexpr QRgb Goal_White = 0xFFFFFFFF;
// The goal-line ends' grab boxes.
inline constexpr QRgb Grab_Blue = 0xFF0000FF;

}  // namespace live_setup_test
