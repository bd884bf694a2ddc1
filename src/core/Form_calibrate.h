#pragma once
// The clock calibration window: "Start" takes first readings of the cycle counter and the
// millisecond counter, and from then on, once a second, the window shows the counted
// cycles per elapsed second; "End" stops the updates; "Get" shows the counter's present
// reading. Figures are in units of 10,000 cycles (see Clock_Calibration).
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string_view>

#include "core/Clock_Calibration.h"
#include "core/Registered_Window.h"

class Form_calibrate : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_calibrate";

    Form_calibrate();

    // The measurement beneath the window (tests give it a counter of their own).
    Clock_Calibration& Calibration() { return calibration_; }

    QPushButton* Cmd_start;
    QPushButton* Cmd_end;
    QPushButton* Cmd_get;
    QLabel* Lbl_CycleCount;
    QLabel* Lbl_cycles_per_second;
    QTimer* Timer1;

  public slots:
    void Cmd_start_Click();
    void Cmd_end_Click();
    void Cmd_get_Click();
    // Shows the rate; less than half a second after "Start" there is none and the label
    // keeps its text.
    void Timer1_Timer();

  private:
    Clock_Calibration calibration_;
};
