/*
 * Shows a caption and a percentage, drawing changes immediately so that they appear while the
 * caller is still busy. Sizes go through twips for the layout rules and back to pixels for the
 * widgets. Resizing the window lays out both children again, but the caption's font is fitted only
 * when Adapt_Font is called, so a new text or width needs another call.
 */
#include "core/Frm_progress.h"

#include <QFont>
#include <QFontMetrics>
#include <QPalette>

#include "core/Progress_Layout.h"
#include "core/Twips.h"
#include "core/Widget_Colours.h"

namespace {

QFont progress_font(double points, bool bold) {
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

Frm_progress::Frm_progress()
    : Text_caption(new QLineEdit("Text_caption", this)), ProgressBar1(new QProgressBar(this)) {
    // No border, no buttons, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle("Form1");
    Set_Back_Colour(*this, QColor(255, 255, 192));
    // Child widgets inherit this font unless they set their own, as the text box does below.
    setFont(progress_font(8.25, false));
    resize(Twips_To_Pixels(4035), Twips_To_Pixels(1530));

    Text_caption->setGeometry(Twips_Rect(360, 240, 3255, 495));
    Text_caption->setFont(progress_font(13.5, true));

    ProgressBar1->setGeometry(Twips_Rect(480, 960, 2895, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

void Frm_progress::Set_Caption(const std::string& text) {
    Text_caption->setText(QString::fromStdString(text));
    // repaint draws before it returns, whereas update would wait for the event loop.
    Text_caption->repaint();
    repaint();
}

void Frm_progress::Set_Percent(int16_t percent) {
    // With the range 0 to 100, a value of 101 or -1 leaves the bar where it was.
    if (percent < ProgressBar1->minimum() || percent > ProgressBar1->maximum()) return;
    ProgressBar1->setValue(percent);
    repaint();
}

void Frm_progress::Adapt_Font() {
    const int32_t limit = Progress_Text_Limit(Pixels_To_Twips(Text_caption->width()));
    QFont window_font = font();
    window_font.setPointSize(Progress_Font_Points);
    // Done before the empty-text test, so even without a text the window's font goes back to the
    // starting size.
    setFont(window_font);
    const QString text = Text_caption->text();
    if (text.isEmpty()) return;

    // Measured in the window's own font (its face and weight), not the text box's.
    const int points = Progress_Font_Size(limit, [&](int trial) {
        QFont measured = window_font;
        measured.setPointSize(trial);
        // The width is converted to twips because the limit is in twips too.
        return Pixels_To_Twips(QFontMetrics(measured, this).horizontalAdvance(text));
    });
    window_font.setPointSize(points);
    setFont(window_font);
    // Only the size is carried over; the box keeps its own face and bold weight.
    QFont text_font = Text_caption->font();
    text_font.setPointSize(points);
    Text_caption->setFont(text_font);
}

void Frm_progress::Form_Resize() {
    const int32_t width_twips = Pixels_To_Twips(width());
    const Progress_Layout layout = Progress_Layout::For_Width(width_twips);
    // The bar gets its width first, because its left edge is then worked out from the width it
    // really has in whole pixels. Heights and vertical places stay as they are. The window's own
    // size is not touched, so this does not set off another resize event.
    ProgressBar1->resize(Twips_To_Pixels(layout.bar_width), ProgressBar1->height());
    const int32_t bar_left =
        Progress_Layout::Bar_Left(width_twips, Pixels_To_Twips(ProgressBar1->width()));
    ProgressBar1->move(Twips_To_Pixels(bar_left), ProgressBar1->y());
    Text_caption->setGeometry(Twips_To_Pixels(layout.text_left), Text_caption->y(),
                              Twips_To_Pixels(layout.text_width), Text_caption->height());
}

void Frm_progress::resizeEvent(QResizeEvent* event) {
    Registered_Window<QWidget>::resizeEvent(event);
    Form_Resize();
}
