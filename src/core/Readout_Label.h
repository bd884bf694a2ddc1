#pragma once
// A label whose text changes often (a readout stepping with the picture), painted as an
// opaque widget: it paints what lies behind it itself, from a copy kept of its parent's
// painting there, so that a new text repaints only the label and not the frame or window
// behind it. It looks exactly like a plain label in the same place and stays one for
// every caller (text, palette, font, frame, tool tip, clicks).
//
// The copy is made again when the label moves or is resized, when its parent is resized
// or changes palette, font, style, enabled state or direction, and when the device pixel
// ratio changes. A label that fills its own background (auto-fill) is filled in its own
// colour instead. With the opaque paint attribute taken off it paints as a plain label.
#include <QLabel>
#include <QPixmap>
#include <QPointer>

class Readout_Label : public QLabel {
  public:
    explicit Readout_Label(const QString& text = {}, QWidget* parent = nullptr);
    ~Readout_Label() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch_parent();
    void make_backdrop();

    QPixmap backdrop_;  // the parent's painting behind the label; null when outdated
    QPointer<QWidget> watched_parent_;
};
