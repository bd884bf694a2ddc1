#pragma once
// The frame export window: the operator clicks "Inpoint" and "Outpoint" while the viewer
// shows the first and the last field wanted, then presses "Export", and the viewer steps
// through that range saving every field as a picture (Viewer_Frame_Export). The points
// live in the labels' captions: kept while the window is hidden, lost when it unloads.
// The window's place is stored under its name.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string_view>

#include "core/Registered_Window.h"

class Frm_export : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_export";

    Frm_export();

    // Moves the window to its stored place (left and top).
    void Form_Load();

    QLabel* Label1;
    QLabel* Lbl_inpoint;
    QLabel* Label2;
    QLabel* Lbl_outpoint;
    QPushButton* Cmd_export;

  public slots:
    // The point := the field the viewer shows; then the viewer's slider takes the focus.
    void Lbl_inpoint_Click();
    void Lbl_outpoint_Click();
    // Either point empty: a beep and nothing else. Otherwise the export of the range.
    void Cmd_export_Click();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};
