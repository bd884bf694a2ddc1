#pragma once
// What a widget's parent and the ancestors below the one that fills the background paint
// behind it, kept as a picture so that the widget can be painted as an opaque widget:
// when it changes (a readout's text, a slider's handle), Qt repaints the widget alone
// instead of the frames behind it (with their style's drawing), and the widget looks
// exactly as it did when Qt painted them first.
//
// Set up on a widget, it marks the widget with the opaque paint attribute (again after
// its style's polish, which may take it off); the widget's paintEvent calls Paint first,
// then paints itself as before. The picture is made again when the widget moves or is
// resized, when one of those ancestors moves, is resized or changes palette, font, style,
// enabled state or direction, and when the device pixel ratio changes. A widget that
// fills its own background (auto-fill) is filled in its own colour instead. With the
// opaque paint attribute taken off the widget, Paint paints nothing and Qt paints the
// ancestors behind the widget again.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <vector>

class QPainter;
class QWidget;

class Parent_Backdrop : public QObject {
  public:
    // Kept by the widget as a member.
    explicit Parent_Backdrop(QWidget& widget);
    ~Parent_Backdrop() override;

    // Paints what lies behind the widget on the widget's own painter.
    void Paint(QPainter& painter);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch_ancestors();
    void unwatch_ancestors();
    void make_picture();

    QWidget& widget_;
    QPixmap picture_;  // null when outdated
    // The parent first, up to the ancestor that paints the background (or the window).
    std::vector<QPointer<QWidget>> ancestors_;
};
