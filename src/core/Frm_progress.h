#pragma once
// A small borderless window with a line of text and a progress bar, shown while frames
// are appended to a recording. It only displays what it is given; its user places,
// shows and hides it.
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"

class Frm_progress : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_progress";

    Frm_progress();

    // Sets the text and repaints it and the window at once.
    void Set_Caption(const std::string& text);
    // Within the bar's range (0 to 100) sets the bar and repaints at once; a value outside
    // it is ignored.
    void Set_Percent(int16_t percent);
    // Fits the text's font size to the text box: the window's font is set to 14 points and
    // lowered point by point until the text, measured in it, is within 0.9 of the box's
    // width; the text box then takes that size. An empty text leaves the box's font as it
    // is.
    void Adapt_Font();
    // Lays out bar and text box for the window's width.
    void Form_Resize();

    QLineEdit* Text_caption;
    QProgressBar* ProgressBar1;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};
