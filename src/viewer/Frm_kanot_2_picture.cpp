// The viewer's picture and field controls: the slider and its keys, Play, the picture's
// mouse, the readout labels' clicks, the display boxes' redraw, and the File and Debug
// items of zoom, play and field navigation. The work is done beneath the window
// (Viewer_Field, Viewer_Play, Viewer_Overlay, Viewer_Zoom, Viewer_Picture_Mouse).
#include <QCoreApplication>
#include <QPainter>
#include <cmath>

#include "core/Non_dependant_times.h"
#include "viewer/Field_Slider.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Lanes.h"
#include "viewer/Viewer_Overlay.h"
#include "viewer/Viewer_Picture_Mouse.h"
#include "viewer/Viewer_Play.h"
#include "viewer/Viewer_Result_Hooks.h"
#include "viewer/Viewer_Zoom.h"
#include "viewer/Widget_Click.h"

namespace {

using Frm_kanot_2_common::handled;
using Frm_kanot_2_common::trapped;

}  // namespace

// Connects the controls and menu items to the functions beneath the window, most of them through
// handled with the name of the command. The controls and the menus must exist before it is called.
void Frm_kanot_2::connect_picture_commands() {
    // The cast is not checked at run time: Slider_PLAY must have been created as a Field_Slider,
    // or the connections below are undefined behaviour.
    auto* slider = static_cast<Field_Slider*>(Slider_PLAY);
    connect(slider, &Field_Slider::Scroll, this, [this] {
        handled("Slider_PLAY_Scroll", [&] { Viewer_Field::Slider_play_Scroll(*this); });
    });
    // The key code arrives as an int and is narrowed to 16 bits, so only codes up to 32767 reach
    // the handler unchanged.
    connect(slider, &Field_Slider::Key_Down, this, [this](int key) {
        handled("Slider_PLAY_KeyDown",
                [&] { Viewer_Field::Slider_PLAY_KeyDown(*this, static_cast<int16_t>(key)); });
    });
    // One lambda serves the button and the menu item, so both ways of starting Play stay the same.
    // It takes no argument and so ignores the checked flag of both signals.
    const auto play = [this] {
        handled("Cmd_play_Click", [&] { Viewer_Play::Cmd_play_Click(*this); });
    };
    connect(Cmd_play, &QPushButton::clicked, this, play);
    connect(item_play, &QAction::triggered, this, play);
    // Qt has already flipped the mark when triggered arrives. With m_Zoom_On false the item is
    // checked at this point, and setChecked takes it back to unchecked before item_zoom_Click
    // runs. setChecked does not emit triggered, so the handler is not entered again.
    connect(item_zoom, &QAction::triggered, this, [this] {
        // The command sets the check mark itself, from the state before the click.
        item_zoom->setChecked(m_Zoom_On);
        handled("item_zoom_Click", [&] { Viewer_Zoom::item_zoom_Click(*this); });
    });

    connect(Picture_large, &Picture_Box::Mouse_Down, this,
            [this](int button, int shift, float x, float y) {
                handled("Picture_large_MouseDown", [&] {
                    // The hook is looked up at every press, so one installed after this connection
                    // still takes effect; while none is set, the press does nothing.
                    if (const auto& down = Viewer_Result_Hooks::Current().Picture_large_MouseDown) {
                        down(button, shift, x, y);
                    }
                });
            });
    // The small lane-result picture on the large one passes its presses on in the large
    // picture's pixels.
    connect(Pict_lane_result, &Picture_Box::Mouse_Down, this,
            [this](int button, int shift, float x, float y) {
                handled("Pict_lane_result_MouseDown", [&] {
                    if (const auto& down = Viewer_Result_Hooks::Current().Picture_large_MouseDown) {
                        // With the small picture at (300, 200), a press at (5, 7) is passed on as
                        // (305, 207). x() and y() are measured from the parent widget, so the sum
                        // is right as long as Picture_large is that parent.
                        down(button, shift, x + static_cast<float>(Pict_lane_result->x()),
                             y + static_cast<float>(Pict_lane_result->y()));
                    }
                });
            });
    connect(Picture_large, &Picture_Box::Mouse_Move, this,
            [this](int button, int shift, float x, float y) {
                Viewer_Picture_Mouse::Picture_large_MouseMove(*this, button, shift, x, y);
            });
    connect(Picture_large, &Picture_Box::Mouse_Up, this,
            [this](int button, int shift, float x, float y) {
                Viewer_Picture_Mouse::Picture_large_MouseUp(*this, button, shift, x, y);
            });

    Widget_Click::On_Click(Lbl_delta_time, [this](bool) {
        handled("Lbl_delta_time_Click", [&] { Viewer_Field::Lbl_delta_time_Click(*this); });
    });
    // The flag handed over by On_Click is passed on here, while the handler of Lbl_delta_time
    // ignores it.
    Widget_Click::On_Click(Label3, [this](bool ctrl) {
        handled("Label3_Click", [&] { Viewer_Field::Label3_Click(*this, ctrl); });
    });

    // The display boxes redraw after their click has changed the switch.
    for (QCheckBox* box :
         {Chk_Show_lanemarks, Chk_Flip_Lanemarks, Chk_Show_Goalline, Chk_invert_goalline}) {
        // clicked follows a user's click and not a call of setChecked, so code that sets these
        // boxes causes no redraw through this connection.
        connect(box, &QCheckBox::clicked, this, [this] { Chk_MouseUp(); });
    }

    connect(item_play_deinterlaced, &QAction::triggered, this, [this] {
        handled("item_play_deinterlaced_Click",
                [&] { Viewer_Field::item_play_deinterlaced_Click(*this); });
    });
    connect(item_show_frame, &QAction::triggered, this, [this] {
        handled("item_show_frame_Click", [&] { Viewer_Field::item_show_frame_Click(*this); });
    });
    connect(item_step_forward, &QAction::triggered, this, [this] {
        handled("item_step_forward_Click", [&] { Viewer_Field::item_step_forward_Click(*this); });
    });
    connect(item_test_lane, &QAction::triggered, this, [this] { item_test_lane_Click(); });

    // The lane pop-up menu: each item attaches to the lane selected last.
    const QAction* result_items[] = {item_set_time,           item_set_disq,
                                     item_set_did_not_finish, item_set_did_not_start,
                                     item_set_time_plus,      item_clear_lane};
    // The place in result_items is the number the hook receives: item_set_time sends 0 and
    // item_clear_lane sends 5. The bound 6 has to match the length of the array, and a new item
    // belongs at the end so that the existing numbers stay the same.
    for (int item = 0; item < 6; ++item) {
        connect(result_items[item], &QAction::triggered, this, [item] {
            handled("menu_Result_Click", [&] {
                if (const auto& click = Viewer_Result_Hooks::Current().Result_Menu_Item)
                    click(item);
            });
        });
    }
}

// Zoomed and unzoomed pictures are redrawn by different functions, so the choice depends on
// m_Zoom_On at the moment of the click.
void Frm_kanot_2::Chk_MouseUp() {
    trapped("Chk_MouseUp of Form frm_kanot_2", [&] {
        if (m_Zoom_On) {
            Viewer_Overlay::Refresh_picture(*this);
        } else {
            Viewer_Overlay::New_graphics(*this);
        }
    });
}

// The lane step comes first so that the drawing after it can use its outcome. The picture is
// emptied and refreshed before the graphics are drawn, and refreshed once more after them.
void Frm_kanot_2::item_test_lane_Click() {
    trapped("item_test_lane_Click of Form frm_kanot_2", [&] {
        Viewer_Lanes::item_test_lane_Click();
        Picture_large->Set_Picture(QImage());
        Viewer_Overlay::P_Large_refresh(*this);
        Viewer_Overlay::Draw_Graphics(*this, true, false);
        Viewer_Overlay::P_Large_refresh(*this);
    });
}

void Frm_kanot_2::item_reset_goalline_Click() {
    trapped("item_reset_goalline_Click of Form frm_kanot_2", [&] {
        Viewer_Lanes::item_reset_goalline_Click();
        Viewer_Overlay::Draw_Graphics(*this, true, false);
    });
}

void Frm_kanot_2::Pict_thumbnail_Click(int16_t Index) {
    trapped("Pict_thumbnail_Click of Form frm_kanot_2", [&] {
        // Thumbnails count from 0 and streams from 1, so thumbnail 0 selects stream 1. The stream
        // is set before the scroll handler is called, which then runs with the new choice.
        m_Stream = static_cast<int16_t>(Index + 1);
        Viewer_Field::Slider_play_Scroll(*this);
        Set_Focus();
    });
}

void Frm_kanot_2::Chk_vertical_Mouseup() {
    trapped("Chk_vertical_Mouseup of Form frm_kanot_2", [&] {
        Viewer_Overlay::New_graphics(*this);
        Set_Focus();
    });
}

// Sets the frame and its direct children one by one and descends only into group boxes. Each child
// gets its own setting: after a call with false, enabling the frame alone with setEnabled would
// leave the children disabled, so they have to be enabled through this method again. A call with
// true also enables children that had been disabled singly before.
void Frm_kanot_2::EnableFrame(QWidget* InFrame, bool Flag) {
    if (InFrame == nullptr) return;
    InFrame->setEnabled(Flag);
    for (QObject* child : InFrame->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // children() also lists objects that are not widgets, such as layouts, for which the cast
        // gives null. Menus are widgets but keep their own state.
        if (control == nullptr || qobject_cast<QMenu*>(control) != nullptr) continue;
        if (qobject_cast<QGroupBox*>(control) != nullptr) {
            EnableFrame(control, Flag);
        } else {
            control->setEnabled(Flag);
        }
    }
}

void Frm_kanot_2::Clear_DV_Data() {
    Lbl_exp_time->clear();
    Lbl_cam_time->clear();
}

void Frm_kanot_2::Flag_Record(const std::string& message, int32_t colour) {
    trapped("flag_record of Form frm_kanot_2", [&] {
        Picture_large->Set_Picture(QImage());
        Picture_large->Refresh();
        {
            // The inner block ends the painter before the Refresh below, so that drawing on the
            // image is finished when the box is refreshed.
            QPainter painter(&Picture_large->Image());
            painter.setFont(Frm_kanot_2_common::arial(72));
            // The colour holds red in its lowest byte, then green, then blue: 255 gives pure red
            // and 16711680 pure blue. The unsigned copy keeps the shifts free of sign bits.
            const auto c = static_cast<uint32_t>(colour);
            painter.setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            // drawText takes the y of the baseline, so adding the ascent puts the top of the text
            // about 20 pixels down.
            painter.drawText(QPointF(5, 20 + painter.fontMetrics().ascent()),
                             Frm_kanot_2_common::qtext(message));
        }
        Picture_large->Refresh();
    });
}

// The difference is formed in 64 bits and then narrowed; a 32-bit result has room for about 24
// days of milliseconds.
int32_t Frm_kanot_2::Run_time() const {
    return static_cast<int32_t>(int64_t{Non_dependant::Get_Mill_Tick()} - m_Run_Start_Tick);
}

// For 12345678 ms and 2 digits, the 12345 whole seconds have 5 places, so unit is 1000 and 12000
// seconds remain: "3 hr 20 min 0 sec". Digits are cut off, not rounded, and digits of 0 or less
// keeps all seconds.
std::string Frm_kanot_2::GetFormattedTime(int32_t milliseconds, int32_t digits) const {
    std::string text;
    trapped("GetFormattedTime of Form frm_kanot_2", [&] {
        // Whole seconds, kept to the given number of significant digits.
        int64_t seconds = milliseconds / 1000;
        // The test for seconds above 0 keeps log10 away from zero; a time under one second becomes
        // "0 sec".
        if (digits > 0 && seconds > 0) {
            const int places = static_cast<int>(std::floor(std::log10(double(seconds)))) + 1;
            if (places > digits) {
                const auto unit = static_cast<int64_t>(std::pow(10, places - digits));
                seconds = seconds / unit * unit;
            }
        }
        const int64_t hours = seconds / 3600;
        const int64_t minutes = seconds / 60 % 60;
        const int64_t rest = seconds % 60;
        if (hours > 0) text += std::to_string(hours) + " hr ";
        if (hours > 0 || minutes > 0) text += std::to_string(minutes) + " min ";
        text += std::to_string(rest) + " sec";
        if (text.size() > 63) text.resize(63);
    });
    return text;
}

void Frm_kanot_2::Draw_waiting_arm(Picture_Box* box) {
    trapped("Draw_waiting_arm of Form frm_kanot_2", [&] {
        if (box == nullptr) return;
        // The angle is kept in the frame, so each call moves the arm one step on, whichever box is
        // passed. A null box returns before the step is counted.
        if (++m_Waiting_Arm_Angle > 360) m_Waiting_Arm_Angle = 0;
        const double angle = m_Waiting_Arm_Angle / 6.28318;
        const int cx = static_cast<int>(std::nearbyint(double(box->width()))) / 2;
        const int cy = static_cast<int>(std::nearbyint(double(box->height()))) / 2;
        box->Cls();
        {
            QPainter painter(&box->Image());
            painter.setPen(QColor(0, 0, 255));
            // The outer end runs along the ellipse that fits the box: for a box of 100 by 40 at
            // angle 0 the line goes from (100, 20) to the centre (50, 20).
            painter.drawLine(QPointF(cx + cx * std::cos(angle), cy + cy * std::sin(angle)),
                             QPointF(cx, cy));
        }
        box->Refresh();
    });
}
