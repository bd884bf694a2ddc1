#pragma once
// The viewer's field slider: a horizontal slider whose Scroll signal comes only from the
// user's own moves (keys, mouse, wheel), after the Value changed, so that code setting
// the Value draws nothing by itself. Key_Down reports every key press with its
// virtual-key code before the slider handles the key itself. It moves at every step of
// the picture, so it is painted as an opaque widget on a copy of its frame's painting
// behind it: a move repaints the slider alone, not the frames around it.
#include <QSlider>

#include "core/Parent_Backdrop.h"

class Field_Slider : public QSlider {
    Q_OBJECT

  public:
    explicit Field_Slider(QWidget* parent = nullptr);

  signals:
    void Scroll();
    void Key_Down(int virtual_key);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    template <class Handle>
    void as_user(Handle&& handle);

    bool user_move_ = false;
    Parent_Backdrop backdrop_{*this};
};
