#pragma once
// The file properties window: a multi-line text about the open recording, composed by
// the viewer, which the operator can read, edit, copy and print. "OK" unloads the window
// and its text; "Print" prints the text as it stands.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"

class Form_properties : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_properties";

    Form_properties();

    // Puts the text (lines ended by CR LF) into Text_properties, replacing what was there,
    // shows the window (an open window stays where it is) and gives "OK" the focus.
    void Show_Properties(const std::string& text);

    QPlainTextEdit* Text_properties;
    QPushButton* Command_OK;
    QPushButton* Command_Print;

  public slots:
    void Command_OK_Click();
    // Prints the text box's content on the program's printer, then focuses "OK". Without a
    // printer, or when printing fails, a message says so and the window stays open.
    void Command_Print_Click();
};
