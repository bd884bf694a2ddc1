#pragma once
// Click handling for controls that have no click signal of their own (labels): the
// handler runs when the left mouse button is released over the control, and learns
// whether Ctrl was held.
#include <QObject>
#include <functional>

class QWidget;

class Widget_Click : public QObject {
  public:
    // Watches the control for as long as it lives.
    static void On_Click(QWidget* control, std::function<void(bool ctrl_held)> handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Widget_Click(QWidget* control, std::function<void(bool)> handler);
    std::function<void(bool)> handler_;
};
