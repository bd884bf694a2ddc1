#pragma once
// The prerequisites window: a single running instance and the control-box library in
// place. Its load makes the checks and unloads the window again; nothing in the program
// loads it (the viewer refuses a second instance and the initialisation checks the
// library on their own).
#include <QWidget>
#include <string_view>

#include "core/Registered_Window.h"

class Form_check_software : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_check_software";

    Form_check_software();

    // A previous instance: its message and the orderly exit, then the load goes on; the
    // control-box library missing: "Phidget drivers not installed correctly!" and the
    // program ends at once; both checks passed: the window unloads itself.
    void Form_Load();

  protected:
    void closeEvent(QCloseEvent* event) override;
};
