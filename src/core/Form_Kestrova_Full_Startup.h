#pragma once
// The start-up window, the first window of the program: its load runs the program's
// initialisation and the DV codec check and preselects the capture type kept in the
// settings file; the operator chooses "Capture files" or "View recordings" and Go opens
// that mode's windows and closes this one.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string_view>

#include "core/Registered_Window.h"

// A shape control: a filled circle in the middle of its rectangle.
class Circle_Shape : public QWidget {
  public:
    Circle_Shape(QColor fill, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor fill_;
};

class Form_Kestrova_Full_Startup : public Registered_Window<QMainWindow> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_Kestrova_Full_Startup";

    // Option_capture_type members: 0 the hidden single-file option, 1 "Capture files",
    // 2 "View recordings".
    static constexpr int Option_Single = 0;
    static constexpr int Option_Capture = 1;
    static constexpr int Option_View = 2;

    Form_Kestrova_Full_Startup();

    // The start-up sequence: trace, initialisation, development marker, codec check and
    // the capture type's preselection. The window is shown after it.
    void Form_Load();

    // The selected member of Option_capture_type (-1 when none is).
    int Selected_Option() const;

    QLabel* Label1;
    QGroupBox* Frame_capture_options;
    std::array<QRadioButton*, 3> Option_capture_type;
    QButtonGroup* Option_capture_group;
    Circle_Shape* Shape_circle;
    QPushButton* Command_go;
    QMenu* menu_form;
    QAction* item_exit;
    QMenu* menu_help;
    QAction* item_about;

  public slots:
    void Option_capture_type_Click(int Index);
    void Command_go_Click();
    void item_exit_Click();
    void item_about_Click();

  private:
    QWidget* client_;
};
