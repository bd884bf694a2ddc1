/*
 * Keeps two field numbers as label texts and passes them to the frame export. A left release on a
 * label reaches its click method through the event filter, and the method copies the viewer's
 * slider value into that label. The button later turns both texts back into numbers and hands them
 * on as they stand, without comparing them. The window's place is restored in Form_Load and stored
 * on close.
 */
#include "viewer/Frm_export.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include "core/Twips.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "core/vb_conversions.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Frame_Export.h"

namespace {

QLabel* export_label(QWidget* parent, const char* caption, QRect place, bool bordered) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    if (bordered) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// Asked for at every use, so the window keeps no pointer to the viewer between clicks.
Frm_kanot_2& export_viewer() {
    return Window_Registry::Form<Frm_kanot_2>();
}

void take_export_point(QLabel* label) {
    Frm_kanot_2& form = export_viewer();
    label->setText(QString::number(form.Slider_PLAY->value()));
    // With the focus back on the slider, the keys go on stepping the picture towards the next
    // point.
    form.Set_Focus();
}

}  // namespace

Frm_export::Frm_export() {
    setWindowTitle("Export");
    setWindowFlag(Qt::Tool);
    resize(Twips_To_Pixels(4140), Twips_To_Pixels(2220));
    Label1 = export_label(this, "Inpoint", Twips_Rect(120, 120, 735, 255), false);
    Lbl_inpoint = export_label(this, "", Twips_Rect(120, 480, 615, 375), true);
    Label2 = export_label(this, "Outpoint", Twips_Rect(960, 120, 735, 255), false);
    Lbl_outpoint = export_label(this, "", Twips_Rect(960, 480, 615, 375), true);
    Cmd_export = new QPushButton("Export", this);
    Cmd_export->setGeometry(Twips_Rect(240, 1200, 1335, 495));
    // A QLabel has no clicked signal, so its mouse events are caught in eventFilter.
    Lbl_inpoint->installEventFilter(this);
    Lbl_outpoint->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and mere hovering would not
    // reset the pointer.
    setMouseTracking(true);
    connect(Cmd_export, &QPushButton::clicked, this, &Frm_export::Cmd_export_Click);
}

void Frm_export::Form_Load() {
    Window_Position::Restore(*this);
}

void Frm_export::Lbl_inpoint_Click() {
    Frm_kanot_2_common::handled("Lbl_inpoint_Click of Form Frm_export",
                                [&] { take_export_point(Lbl_inpoint); });
}

void Frm_export::Lbl_outpoint_Click() {
    Frm_kanot_2_common::handled("Lbl_outpoint_Click of Form Frm_export",
                                [&] { take_export_point(Lbl_outpoint); });
}

void Frm_export::Cmd_export_Click() {
    Frm_kanot_2_common::handled("Cmd_export_Click of Form Frm_export", [&] {
        // Empty means not chosen yet. Field 0 is stored as "0" and passes this test.
        if (Lbl_outpoint->text().isEmpty() || Lbl_inpoint->text().isEmpty()) {
            QApplication::beep();
            return;
        }
        const int32_t out = vb::CLng(Lbl_outpoint->text().toStdString());
        const int32_t in = vb::CLng(Lbl_inpoint->text().toStdString());
        Viewer_Frame_Export::Export(export_viewer(), in, out);
    });
}

void Frm_export::closeEvent(QCloseEvent* e) {
    Window_Position::Store(*this);
    e->accept();
}

bool Frm_export::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == Lbl_inpoint) Lbl_inpoint_Click();
        if (watched == Lbl_outpoint) Lbl_outpoint_Click();
    }
    // The base class returns false, so the label still gets the event.
    return QWidget::eventFilter(watched, e);
}

void Frm_export::mouseMoveEvent(QMouseEvent* e) {
    Screen_Pointer::Set_Default();
    QWidget::mouseMoveEvent(e);
}
