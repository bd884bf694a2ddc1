#pragma once
// A picture box: a control that shows a picture (its Picture) with a drawing layer of
// its own size over it (its persistent image, which keeps what was drawn when the box is
// covered and shown again). Drawing goes into Image(); Cls() clears the drawing back to
// the background colour and the picture. With Auto_Size the box takes the size of every
// picture given to it. A left click raises Click().
#include <QColor>
#include <QImage>
#include <QWidget>

#include "core/Image_Device_Context.h"

class Picture_Box : public QWidget {
    Q_OBJECT

  public:
    explicit Picture_Box(QWidget* parent = nullptr);

    void Set_Auto_Size(bool on) { auto_size_ = on; }
    bool Auto_Size() const { return auto_size_; }

    void Set_Back_Color(QColor colour);
    QColor Back_Color() const { return back_color_; }

    // The picture under the drawing; a null image empties it. The drawing layer starts
    // afresh from the background and the picture.
    void Set_Picture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // The drawing layer, as large as the box (pixels), in the screen's 32-bit format
    // (Format_RGB32), so that what is drawn is shown without conversion. Call Refresh
    // after drawing.
    QImage& Image();
    // A device context over the drawing layer.
    Image_Device_Context& Device();

    // Clears the drawing layer to the background colour and the picture.
    void Cls();
    // Repaints the box at once.
    void Refresh();

  signals:
    void Click();
    // The mouse on the box, in box pixels. button: 1 left, 2 right, 4 middle (for a move,
    // the sum of the buttons held); shift: 1 Shift, 2 Ctrl, 4 Alt held.
    void Mouse_Down(int button, int shift, float x, float y);
    void Mouse_Move(int button, int shift, float x, float y);
    void Mouse_Up(int button, int shift, float x, float y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void fresh_layer(QSize size);
    // Brings the layer to the box's size (a hidden box is resized before it hears of it);
    // the drawing is kept where it still fits.
    void sync_layer();

    bool auto_size_ = false;
    QColor back_color_{Qt::white};
    QImage picture_;
    QImage image_;  // the drawing layer, in the screen's 32-bit format (Format_RGB32)
    Image_Device_Context device_{image_};
};
