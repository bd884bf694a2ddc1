#pragma once
// The picture box of the live set-up window: a sunken 2-pixel border around a picture of
// its own (the kept image), into which the live frames and the overlay are drawn. Mouse
// presses, moves and releases are passed on with the buttons (1 left, 2 right, 4 middle,
// any combination while moving), the shift state (1 Shift, 2 Ctrl, 4 Alt) and the point
// in the picture's pixels.
#include <QFrame>
#include <QImage>
#include <cstdint>

#include "core/Image_Device_Context.h"

class Live_Picture_Box : public QFrame {
    Q_OBJECT

  public:
    // Width of the sunken border on each side, pixels.
    static constexpr int Border = 2;

    explicit Live_Picture_Box(QWidget* parent = nullptr);

    // The box becomes the picture's size plus the border; the picture starts black.
    void Set_Picture_Size(int width, int height);
    int Picture_Width() const { return image_.width(); }
    int Picture_Height() const { return image_.height(); }

    // The kept picture (Format_RGB888), and a device context over it. Call Refresh after
    // drawing.
    QImage& Image() { return image_; }
    Image_Device_Context& Device() { return device_; }
    // Repaints the box from the kept picture at once.
    void Refresh();

  signals:
    void Mouse_Down(int16_t button, int16_t shift, float x, float y);
    void Mouse_Move(int16_t buttons, int16_t shift, float x, float y);
    void Mouse_Up(int16_t button, int16_t shift, float x, float y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    Image_Device_Context device_{image_};
};
