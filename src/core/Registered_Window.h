#pragma once
// Base of every window of the program: Registered_Window<QWidget>, <QDialog> or
// <QMainWindow>. When a close is accepted (the close box, or close() from the window's
// own code) the window leaves the window registry, so the next use loads it afresh.
#include <QEvent>

#include "core/Window_Registry.h"

template <class Base>
class Registered_Window : public Base {
  public:
    using Base::Base;

  protected:
    bool event(QEvent* e) override {
        const bool handled = Base::event(e);
        if (e->type() == QEvent::Close && e->isAccepted()) Window_Registry::Forget(this);
        return handled;
    }
};
