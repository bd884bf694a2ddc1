/*
 * Shows a text in an editable box and prints it from there. The text passes from Show_Properties
 * into the box, and printing reads it back out, so the operator's edits reach the paper. Print
 * failures end here as messages.
 */
#include "core/Form_properties.h"

#include <QFont>

#include "core/Form_properties_printout.h"
#include "core/Helper_Trap.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "platform/printer.h"

namespace {

QFont button_font() {
    QFont font("MS Sans Serif");
    // If the named face is not installed, the hint steers Qt to another sans-serif one.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

}  // namespace

Form_properties::Form_properties()
    : Text_properties(new QPlainTextEdit(this)),
      Command_OK(new QPushButton("OK", this)),
      Command_Print(new QPushButton("Print", this)) {
    setWindowFlag(Qt::Window);
    setWindowTitle("Kestrova File properties");
    resize(Twips_To_Pixels(8265), Twips_To_Pixels(5220));

    Text_properties->setGeometry(Twips_Rect(120, 240, 7935, 3855));
    // Long lines stay on one row and are reached with the horizontal scroll bar, which is
    // therefore kept visible.
    Text_properties->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text_properties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text_properties->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Command_OK->setGeometry(Twips_Rect(480, 4320, 1815, 495));
    Command_OK->setFont(button_font());
    Command_Print->setGeometry(Twips_Rect(2760, 4320, 1815, 495));
    Command_Print->setFont(button_font());

    connect(Command_OK, &QPushButton::clicked, this, &Form_properties::Command_OK_Click);
    connect(Command_Print, &QPushButton::clicked, this, &Form_properties::Command_Print_Click);
}

void Form_properties::Show_Properties(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // The box separates lines by a single LF, so CR LF pairs are reduced first and count as one
    // line end.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text_properties->setPlainText(shown);
    show();
    Command_OK->setFocus();
}

void Form_properties::Command_OK_Click() {
    Window_Registry::Unload<Form_properties>();
}

void Form_properties::Command_Print_Click() {
    std::unique_ptr<QPrinter> printer;
    // The pointer stays null when no printer is available, so that case and a null result from
    // default_printer share one message.
    if (platform::printer::printer_available()) printer = platform::printer::default_printer();
    if (!printer) {
        Helper_Trap::show_message("No printer available");
    } else {
        try {
            Print_Plain_Text(*printer, Text_properties->toPlainText());
        } catch (...) {
            // Print_Plain_Text reports failure by throwing, and an exception must not leave a slot
            // into Qt's event loop.
            Helper_Trap::show_message("Printer error");
        }
    }
    Command_OK->setFocus();
}
