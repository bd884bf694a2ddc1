/*
 * Puts the program's shared state in order around each live-window test, feeds mouse and camera
 * input to the window, and reads results back from the settings file and from images. The base
 * fixture's set-up runs first and its tear-down last, with the program's own globals, windows and
 * recording object handled in between. Mouse helpers all pass through one function that sends
 * events straight to the picture box, so their effects are complete on return. Camera frames go
 * either directly to the form for painting or, for a recording, into memory first and then to the
 * file.
 */
#include "live_setup_test_support.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "app/Program_Installation.h"
#include "capture/Live_Picture_Box.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/ini_file.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Viewer_Neighbours.h"

namespace live_setup_test {

void Live_Setup_Test::SetUp() {
    Capture_Test::SetUp();
    // Released here as well as in TearDown, so that a hold left earlier in the same process can't
    // carry over into this test.
    platform::single_instance::release();
    Module_vek_Globals::b_Compiled = true;
    // Written before the reset and the installation, so that both find an empty section. A test
    // wanting other values calls settings() again, which replaces the whole file.
    settings("[Canoe]\n");
    Module_canoe::Reset_Lane_Globals();
    Program_Installation::Install();
    // What the capture window's load and its "Video preview" item set before the live
    // window is shown.
    Module_canoe::b_Draw_Lanes = true;
    Module_canoe::b_Draw_Goalline = true;
    Module_vek_Globals::g_Run_Mode = 1;
}

void Live_Setup_Test::TearDown() {
    // Windows go first, while the loaders, the recording object and the lane globals still exist
    // for their closing code.
    Window_Registry::Discard_All();
    Viewer_Neighbours::Remove_All_Loaders();
    Module_recording::Release_obj_AVI();
    Module_canoe::Reset_Lane_Globals();
    platform::single_instance::release();
    Capture_Test::TearDown();
}

void Live_Setup_Test::settings(std::string_view text) const {
    test_support::write_file(ini(), text);
}

std::string Live_Setup_Test::canoe(std::string_view key) const {
    return platform::ini_file::read(ini(), "Canoe", key);
}

Frm_fullscreen& Live_Setup_Test::show() {
    Frm_fullscreen& form = Window_Registry::Show<Frm_fullscreen>();
    // An ASSERT can't stand in a function that returns a value, so a window not exposed in time
    // records a failure and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
}

std::shared_ptr<cls_Capture> Live_Setup_Test::camera(Frm_fullscreen& form) {
    auto capture = running_capture(cls_Capture::Target_Event);
    // The callback is stored in the camera itself. Capturing the shared pointer there would make a
    // cycle that keeps the camera alive for ever, hence the raw pointer. The form is held by
    // reference and must outlive the last delivered frame.
    cls_Capture* raw = capture.get();
    capture->DVreceived = [&form, raw](std::span<const uint8_t>, int32_t) {
        form.Paint_Preview(*raw);
    };
    return capture;
}

namespace {

// Picture pixel (0, 0) lies inside the box's border, so Border is added on both axes before the
// event is made. sendEvent runs the handlers at once, without waiting for the event loop.
void send_mouse(Frm_fullscreen& form, QEvent::Type type, Qt::MouseButton button,
                Qt::MouseButtons buttons, QPointF at) {
    QWidget* box = form.Picture_preview;
    const QPointF local = at + QPointF(Live_Picture_Box::Border, Live_Picture_Box::Border);
    QMouseEvent event(type, local, box->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

}  // namespace

// Qt counts a button as held already in its own press event, so it is passed both as the cause and
// as the held set.
void Live_Setup_Test::press(Frm_fullscreen& form, Qt::MouseButton button, QPointF at) {
    send_mouse(form, QEvent::MouseButtonPress, button, button, at);
}

void Live_Setup_Test::move(Frm_fullscreen& form, Qt::MouseButtons buttons, QPointF to) {
    send_mouse(form, QEvent::MouseMove, Qt::NoButton, buttons, to);
}

// At a release the button is the cause but is no longer in the held set.
void Live_Setup_Test::release(Frm_fullscreen& form, Qt::MouseButton button, QPointF at) {
    send_mouse(form, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

void Live_Setup_Test::drag(Frm_fullscreen& form, Qt::MouseButton button, QPointF from, QPointF to) {
    press(form, button, from);
    const QPointF travel = to - from;
    // The longer axis sets the number of steps. From (10, 10) to (13, 8) the travel is (3, -2),
    // giving 3 moves, the last exactly at the end point. A drag without travel still sends one
    // move.
    const int steps = std::max(
        1, static_cast<int>(std::ceil(std::max(std::abs(travel.x()), std::abs(travel.y())))));
    for (int i = 1; i <= steps; ++i) move(form, button, from + travel * (double(i) / steps));
    release(form, button, to);
}

std::string Live_Setup_Test::write_heat(const std::string& name,
                                        const std::function<void(cls_AVI_handler&)>& edit,
                                        int frames) {
    std::vector<capture_test::Frame> pictures;
    {
        auto source = running_capture(cls_Capture::Target_Event);
        // The span only views the frame, so its bytes are copied for use after the camera has
        // stopped. Each frame must hold at least Frame_Size bytes.
        source->DVreceived = [&pictures](std::span<const uint8_t> frame, int32_t) {
            pictures.emplace_back(frame.begin(), frame.begin() + cls_Capture::Frame_Size);
        };
        deliver(frames);
        source->Stop_Capture();
    }
    const std::string path = (home() / name).string();
    cls_AVI_handler heat;
    heat.File_name(path);
    heat.Create_File();
    heat.Initiate_file();
    // Calling an empty std::function throws, so a caller with nothing to change may pass nullptr.
    if (edit) edit(heat);
    heat.Write_XML_header();
    for (const auto& frame : pictures) heat.Append_DV_frame(frame);
    heat.Close_File();
    return path;
}

std::vector<std::string> Live_Setup_Test::messages() const {
    return prompts->messages_shown();
}

std::string diagonal_lanes() {
    std::string text;
    for (int i = 1; i <= 16; ++i) {
        char group[8];
        // Six digits and the terminator take 7 of the 8 characters. Mark 1 gives "030030", mark 16
        // "330330", and the whole text has 96 digits.
        std::snprintf(group, sizeof group, "%03d%03d", 20 * i + 10, 20 * i + 10);
        text += group;
    }
    return text;
}

std::optional<QPointF> colour_centre(const QImage& picture, QRgb colour, int x, int y, int half) {
    double sum_x = 0;
    double sum_y = 0;
    int count = 0;
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            if (!picture.valid(px, py)) continue;
            // The mask drops alpha, and the match is otherwise exact, so blended edge pixels don't
            // count. Matches in columns 10 and 11 of one row give a centre at x = 10.5.
            if ((picture.pixel(px, py) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
            sum_x += px;
            sum_y += py;
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    return QPointF(sum_x / count, sum_y / count);
}

}  // namespace live_setup_test
