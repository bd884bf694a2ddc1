#pragma once
// A label whose text changes often (a readout stepping with the picture), painted as an
// opaque widget on a copy of what its parent paints behind it (see Parent_Backdrop): a
// new text repaints the label alone, not the frame or window behind it. It looks exactly
// like a plain label in the same place and stays one for every caller (text, palette,
// font, frame, tool tip, clicks).
#include <QLabel>

#include "core/Parent_Backdrop.h"

class Readout_Label : public QLabel {
  public:
    explicit Readout_Label(const QString& text = {}, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Parent_Backdrop backdrop_{*this};
};
