// The capture window's control box: its attach, detach and input-change events, which
// start heats and hold the capture control, the lamp on output 0 and the box's test panel.
#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "capture/Form_capture_multi_file.h"
#include "capture/Module_capture_globals.h"
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_times.h"
#include "core/Widget_Colours.h"
#include "core/mTrace.h"
#include "platform/clock.h"
#include "platform/control_box.h"
#include "viewer/Picture_Box.h"

namespace {

// Input events from the box go through one gate and become calls to the window's own start and
// capture handlers, while output 0 shows the state of input 0. The gate drops changes in the quiet
// time after load or attach, and while the panel is visible it redraws the panel instead of
// acting; a release of a held capture passes regardless. Attach and detach maintain
// p_Phidget_Attached, which Set_Phidget_State tests before it writes an output.
// Display_Control_Box ends up in Draw_LED, so redrawing the panel also sets the real lamp.
QColor On_Off(bool on) {
    return on ? QColor(255, 0, 0) : QColor(0, 255, 0);
}

}  // namespace

// Either period is enough: a box plugged in long after the window loaded still gets its own quiet
// time from Attach_Tick. The comparison is strict, so a change exactly Box_Quiet_ms after both
// ticks is acted on.
bool Form_capture_multi_file::box_quiet() const {
    const int32_t now = Non_dependant::Get_Mill_Tick();
    return platform::clock::tick_difference(now, Load_Tick) < Box_Quiet_ms ||
           platform::clock::tick_difference(now, Attach_Tick) < Box_Quiet_ms;
}

void Form_capture_multi_file::obj_phidget_OnInputChange(int32_t Index, bool NewState) {
    Error_Trap trap(Location("obj_phidget_OnInputChange"));
    trap.run_always([&] {
        mTrace::Trace("*obj_phidget_OnInputChange, index = ", Index, " NewState = ", NewState,
                      "p_Phidget_Attached = ", Module_capture::p_Phidget_Attached);
        using Control = Capture_Control_Hold::Control;
        // A capture input that lets go is always heard, so that a capture never stays held
        // because its release came in the quiet time or with the panel shown.
        const bool capture_release = Index == 5 && !NewState && Capture_Hold.Held();
        if (!capture_release) {
            // The quiet time is tested before the panel, so a change that falls in it does not
            // even redraw a visible panel.
            if (box_quiet()) return;
            if (Frame_Control_box->isVisible()) {
                Display_Control_Box();
                return;
            }
        }
        // The flag is only raised here; clearing it is left to obj_phidget_OnDetach. It has to be
        // up before the switch, because Set_Phidget_State in case 0 writes nothing without it.
        if (obj_phidget && obj_phidget->attached()) Module_capture::p_Phidget_Attached = true;
        switch (Index) {
            case 0:
                // A start is a move away from the level stored at arming, while input 1 is on.
                // Armed with input 0 true, a change to false starts the heat, and the change back
                // to true equals Armed_Level and starts nothing.
                if (obj_phidget->input_state(0) != Armed_Level && obj_phidget->input_state(1))
                    Handle_Start_Event(Active_Start_Heat);
                // The lamp follows input 0 even when the change started no heat.
                Set_Phidget_State(0, obj_phidget->input_state(0));
                break;
            case 1:
                // Whatever level input 0 has when input 1 goes on becomes the resting level, so a
                // contact that rests open and one that rests closed both work. The level stays
                // stored when input 1 goes off, as case 0 tests input 1 itself.
                if (NewState) Armed_Level = obj_phidget->input_state(0);
                break;
            case 2:
                if (NewState) {
                    Handle_Start_Event(Active_Start_Heat);
                } else {
                    Handle_start_mouseup(Active_Start_Heat);
                }
                break;
            case 5:
                if (NewState) {
                    // Control::Box keeps this hold distinct from the window button's
                    // Control::Button, so the hold logic knows which control was let go.
                    Capture_Control_Down(Control::Box);
                } else {
                    Capture_Control_Up(Control::Box);
                }
                break;
            default:
                break;
        }
    });
}

void Form_capture_multi_file::obj_phidget_OnAttach() {
    Error_Trap(Location("obj_phidget_OnAttach")).run_always([&] {
        mTrace::Trace_String("*obj_phidget_OnAttach start");
        // Taken before anything else, so that box_quiet already covers the work below.
        Attach_Tick = Non_dependant::Get_Mill_Tick();
        Module_capture::p_Phidget_Attached = true;
        Box_Serial = std::to_string(obj_phidget->serial_number());
        // With the panel shown, Display_Control_Box reaches the lamp through Draw_LED, so the
        // separate lamp update is not needed.
        if (Frame_Control_box->isVisible()) {
            Display_Control_Box();
            return;
        }
        Update_Control_Box_Led();
        mTrace::Trace_String("obj_phidget_OnAttach end");
    });
}

void Form_capture_multi_file::obj_phidget_OnDetach() {
    Error_Trap(Location("obj_phidget_OnDetach")).run_always([&] {
        mTrace::Trace_String("obj_phidget_OnDetach start");
        // Cleared before the release below, so that a lamp write made while the capture ends
        // returns at once in Set_Phidget_State.
        Module_capture::p_Phidget_Attached = false;
        // A box that goes away while its capture input is held releases the capture: the
        // frames kept so far are appended, not left to grow or be lost.
        Capture_Control_Up(Capture_Control_Hold::Control::Box);
        if (Frame_Control_box->isVisible()) {
            Display_Control_Box();
        } else {
            mTrace::Trace_String("obj_phidget_OnDetach end");
        }
    });
}

void Form_capture_multi_file::Update_Control_Box_Led() {
    Error_Trap(Location("Update_Control_Box_Led")).run_always([&] {
        // The flag also guards the pointer: the next line uses obj_phidget without a test of its
        // own.
        if (!Module_capture::p_Phidget_Attached || Module_vek_Globals::b_Exiting) return;
        Set_Phidget_State(0, obj_phidget->input_state(0));
    });
}

void Form_capture_multi_file::Set_Phidget_State(int16_t Index, bool State) {
    if (!Module_capture::p_Phidget_Attached || !obj_phidget) return;
    try {
        obj_phidget->set_output_state(Index, State);
    } catch (...) {
        // Every failure of the box library is ignored here.
    }
}

void Form_capture_multi_file::Display_Control_Box() {
    Error_Trap(Location("Display_Control_Box")).run_always([&] {
        const std::string v2 = std::to_string(V2_Box_Serial);
        if (v2.find(Box_Serial) != std::string::npos) {
            Shape_Button[1]->hide();
            Shape_Button[2]->hide();
            Label_cb_version->setText("Control Box V2");
            Label_fig2->hide();
            Label_fig3->hide();
            // The new width runs from the left edge of the first caption to the right edge of the
            // third. QRect::right() is x + width - 1, hence the + 1: with the first at x 10 and
            // the third at x 200, 50 wide, it is 249 + 1 - 10 = 240.
            Label_fig1->setText("Heat start");
            // Alone on the panel: the caption takes the room of the three figures.
            Label_fig1->resize(Label_fig3->geometry().right() + 1 - Label_fig1->x(),
                               Label_fig1->height());
        }
        const bool attached = obj_phidget && obj_phidget->attached();
        if (attached) {
            Set_Back_Colour(*Label_remote, On_Off(obj_phidget->input_state(0)));
            // Pair 0 shows input 1 and pair 1 shows input 5; exactly one shape of a pair is
            // visible.
            for (int t = 0; t < 2; ++t) {
                const bool on = obj_phidget->input_state(t == 0 ? 1 : 5);
                Shape_on[static_cast<std::size_t>(t)]->setVisible(on);
                Shape_off[static_cast<std::size_t>(t)]->setVisible(!on);
            }
            // Shapes 0 to 2 stand for inputs 2 to 4, red when on and green when off.
            for (int b = 0; b < 3; ++b) {
                Set_Back_Colour(*Shape_Button[static_cast<std::size_t>(b)],
                                On_Off(obj_phidget->input_state(2 + b)));
            }
        }
        // Called with or without a box: without one, the drawn lamp depends on LED_Pressed alone.
        Draw_LED();
        if (attached) {
            Label_attached->setText("Box attached");
            Label_serial->setText(
                QString::fromStdString("Serial: " + std::to_string(obj_phidget->serial_number())));
        } else {
            Label_attached->setText("Box not attached");
            Label_serial->clear();
            for (QLabel* shape : Shape_Button) Set_Back_Colour(*shape, Button_Face());
            Set_Back_Colour(*Label_remote, Button_Face());
        }
    });
}

void Form_capture_multi_file::Draw_LED() {
    Error_Trap(Location("Draw_LED")).run_always([&] {
        Picture_LED->Cls();
        const bool input_on = obj_phidget && obj_phidget->attached() && obj_phidget->input_state(0);
        // The mouse can light the lamp but not force it off: with input 0 on, letting the mouse go
        // leaves it lit.
        const bool lit = LED_Pressed || input_on;
        QImage& image = Picture_LED->Image();
        {
            // The inner block destroys the painter before Refresh, so the drawing on the image is
            // finished when it is shown.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 2));
            painter.setBrush(lit ? QColor(255, 255, 0) : QColor(100, 100, 100));
            // A third of the width leaves a margin: an image 60 pixels wide gets a circle 40
            // across.
            const double radius = image.width() / 3.0;
            painter.drawEllipse(QPointF(image.width() / 2.0, image.height() / 2.0), radius, radius);
        }
        Picture_LED->Refresh();
        Set_Phidget_State(0, lit);
    });
}

void Form_capture_multi_file::Picture_LED_MouseDown() {
    LED_Pressed = true;
    Draw_LED();
}

void Form_capture_multi_file::Picture_LED_MouseUp() {
    LED_Pressed = false;
    Draw_LED();
}
