/*
 * Wires three buttons and a one-second timer to a Clock_Calibration and puts its texts into two
 * labels. Start sets both the timer and the measurement going, each tick then asks for the rate,
 * and End stops only the timer. Get reads the counter on its own, so it needs neither a Start nor
 * a running timer.
 */
#include "core/Form_calibrate.h"

#include "core/Error_Trap.h"
#include "core/Twips.h"

namespace {

constexpr int Tick_Interval_ms = 1000;

QLabel* bordered_label(QWidget* parent, const QRect& place) {
    auto* label = new QLabel("Label1", parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setGeometry(place);
    return label;
}

// The window's events report no failures of their own; one that still happens goes to
// the error report rather than out of the event handler.
template <class F>
void event_body(const char* event, F&& body) {
    Error_Trap trap(event, "Form", "Form_calibrate");
    trap.run_always(std::forward<F>(body));
}

}  // namespace

Form_calibrate::Form_calibrate()
    : Cmd_start(new QPushButton("Start", this)),
      Cmd_end(new QPushButton("End", this)),
      Cmd_get(new QPushButton("Get", this)),
      Lbl_CycleCount(bordered_label(this, Twips_Rect(360, 2640, 3495, 495))),
      Lbl_cycles_per_second(bordered_label(this, Twips_Rect(360, 3360, 2655, 375))),
      Timer1(new QTimer(this)) {
    // Makes this a top-level window even when it is given a parent. At 15 twips a pixel, the 7575
    // by 4200 twips below come to 505 by 280 pixels.
    setWindowFlag(Qt::Window);
    setWindowTitle("Calibrate");
    resize(Twips_To_Pixels(7575), Twips_To_Pixels(4200));

    Cmd_start->setGeometry(Twips_Rect(360, 480, 975, 375));
    Cmd_end->setGeometry(Twips_Rect(360, 1080, 975, 375));
    Cmd_get->setGeometry(Twips_Rect(360, 1680, 1095, 375));

    Timer1->setInterval(Tick_Interval_ms);

    connect(Cmd_start, &QPushButton::clicked, this, &Form_calibrate::Cmd_start_Click);
    connect(Cmd_end, &QPushButton::clicked, this, &Form_calibrate::Cmd_end_Click);
    connect(Cmd_get, &QPushButton::clicked, this, &Form_calibrate::Cmd_get_Click);
    connect(Timer1, &QTimer::timeout, this, &Form_calibrate::Timer1_Timer);
}

void Form_calibrate::Cmd_start_Click() {
    event_body("Cmd_start_Click", [&] {
        // Starting a running timer begins its interval anew, so a second press gives a full second
        // before the next tick, along with fresh first readings.
        Timer1->start();
        calibration_.Start();
    });
}

void Form_calibrate::Cmd_end_Click() {
    // The measurement keeps its first readings and the rate label its last text; only the ticks
    // end.
    Timer1->stop();
}

void Form_calibrate::Cmd_get_Click() {
    event_body("Cmd_get_Click", [&] {
        Lbl_CycleCount->setText(QString::fromStdString(calibration_.Reading_Text()));
    });
}

void Form_calibrate::Timer1_Timer() {
    event_body("Timer1_Timer", [&] {
        // An empty result means there is no rate to show yet, so the label is left alone.
        if (const auto rate = calibration_.Rate_Text()) {
            Lbl_cycles_per_second->setText(QString::fromStdString(*rate));
        }
    });
}
