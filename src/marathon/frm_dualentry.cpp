/*
 * Asks the operator what to do when a heat and competitor already have a time. The dialog stores
 * nothing itself: its buttons pass the decision to the set-time window, which replaces the entry
 * or moves between the earlier and the current video position. The two show buttons enable each
 * other in turn. Closing by the title bar returns to the current position, while the buttons that
 * end the dialog only hide it.
 */
#include "marathon/frm_dualentry.h"

#include <QCloseEvent>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Module_vek_Globals.h"
#include "core/Widget_Colours.h"
#include "core/Window_Registry.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "platform/prompts.h"

namespace {

// Looked up at each use, so no reference to the window is held between clicks.
Frm_Kestrova_Marathon_settime& Settime() {
    return Window_Registry::Form<Frm_Kestrova_Marathon_settime>();
}

// Runs a handler's body under an error trap labelled with the procedure and this form.
template <class Body>
void dialog_handler(std::string_view procedure, Body&& body) {
    Error_Trap(std::string(procedure) + " of Form frm_dualentry")
        .run_always(std::forward<Body>(body));
}

}  // namespace

frm_dualentry::frm_dualentry() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Duplicate entry");
    setModal(true);
    setFont(sans_serif(9.75, true));
    setGeometry(twips(2760, 3750, 6030, 2250));
    // Locks the size just set, so the operator cannot resize the dialog.
    setFixedSize(size());

    Label_errormsg = new QLabel("This Heat/Competitor has already been assigned a time!", this);
    // The message on two lines across the dialog.
    Label_errormsg->setGeometry(twips(0, 0, 6030, 495));
    Label_errormsg->setWordWrap(true);
    Set_Back_Colour(*Label_errormsg, Qt::white);
    Override = new QPushButton("Override old entry", this);
    Override->setGeometry(twips(120, 720, 2055, 375));
    Override->setToolTip("Replace earlier entry with this one");
    CancelButton = new QPushButton("Do nothing", this);
    CancelButton->setGeometry(twips(2400, 720, 1455, 375));
    Command_show_old = new QPushButton("Show earlier entry", this);
    Command_show_old->setGeometry(twips(120, 1200, 2055, 615));
    Command_show_old->setToolTip("Shows the video frame for the earlier entry");
    Command_show_current = new QPushButton("Show current position", this);
    // Wide enough for its caption, on one line.
    Command_show_current->setGeometry(twips(2400, 1200, 3510, 615));
    Command_show_current->setToolTip("Shows the current video frame");
    // The dialog starts at the current position, so there is nothing to go back to until the
    // earlier entry has been shown.
    Command_show_current->setEnabled(false);
    for (QPushButton* button : {Override, CancelButton, Command_show_old, Command_show_current}) {
        // Buttons in a QDialog are auto-default, so otherwise Enter could press one, such as
        // Override, which replaces a stored entry.
        button->setAutoDefault(false);
    }

    connect(Override, &QPushButton::clicked, this, [this] { Override_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(Command_show_old, &QPushButton::clicked, this, [this] { Command_show_old_Click(); });
    connect(Command_show_current, &QPushButton::clicked, this,
            [this] { Command_show_current_Click(); });
}

void frm_dualentry::Override_Click() {
    dialog_handler("Override_Click", [&] {
        if (Settime().Override_Result()) platform::prompts::message_box("New result saved");
    });
    // Hides the dialog whichever result Override_Result returns; only the message depends on it.
    hide();
}

void frm_dualentry::CancelButton_Click() {
    hide();
}

void frm_dualentry::Command_show_old_Click() {
    // The buttons switch before the video call, so they show the new state even when that call
    // returns early.
    Command_show_old->setEnabled(false);
    Command_show_current->setEnabled(true);
    dialog_handler("Command_show_old_Click", [&] { Settime().See_Previous(); });
}

void frm_dualentry::Command_show_current_Click() {
    Command_show_old->setEnabled(true);
    Command_show_current->setEnabled(false);
    dialog_handler("Command_show_current_Click", [&] { Settime().See_Current(); });
}

void frm_dualentry::Form_QueryUnload() {
    dialog_handler("Form_QueryUnload", [&] {
        // During program exit the set-time window is left alone; looking it up could load it
        // again.
        if (!Module_vek_Globals::b_Exiting) Settime().See_Current();
    });
}

// Reached by the title bar's close button; hide() sends no close event, so Override and Do nothing
// bypass this step.
void frm_dualentry::closeEvent(QCloseEvent* e) {
    Form_QueryUnload();
    e->accept();
}

// QDialog calls this for the Escape key, which therefore acts as Do nothing.
void frm_dualentry::reject() {
    CancelButton_Click();
}
