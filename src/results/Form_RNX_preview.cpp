/*
 * Keeps one page image and paints it over a window whose size follows the page's proportions.
 * Fit_Size works out that size from the page globals and the free screen height, at load, when
 * shown and on each refit. Show_Page and Cls only swap the image and ask for a repaint; paintEvent
 * does the drawing.
 */
#include "results/Form_RNX_preview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "core/Screen_Fit.h"
#include "core/Twips.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "viewer/Module_canoe_printer.h"

Form_RNX_preview::Form_RNX_preview() {
    setWindowTitle("Printer preview");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Qt no longer clears the background, so paintEvent must cover every pixel itself; its white
    // fill does this even without a page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Form_RNX_preview::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : whole;
    mTrace::Trace("Screen dimensions = " + std::to_string(whole.width()) + "," +
                  std::to_string(whole.height()));
    Fit_Size();
    // The work area's corner, not the screen's, keeps the window clear of a panel at the top or
    // left.
    move(work.topLeft());
}

void Form_RNX_preview::showEvent(QShowEvent* event) {
    // The frames of the windows shown by now tell the frame's size better than at the load.
    Fit_Size();
    Registered_Window<QWidget>::showEvent(event);
}

void Form_RNX_preview::Fit_Size() {
    const QRect work = Screen_Fit::Free_Area(*this);
    const int room = work.height() - Screen_Fit::Frame_Size(*this).height();
    const int16_t avail_h = vb::CInt(static_cast<double>(room) * Twips_Per_Pixel);
    double height = Module_canoe::g_Page_Height;
    double width = Module_canoe::g_Page_Width;
    // Only the height is tested; the width shrinks by the same factor. A page 16000 high and 11000
    // wide with 12000 available gives 0.75, so 12000 by 8250.
    if (avail_h < Module_canoe::g_Page_Height) {
        const double f = static_cast<double>(avail_h) / Module_canoe::g_Page_Height;
        height = Module_canoe::g_Page_Height * f;
        width = f * Module_canoe::g_Page_Width;
    }
    // At least one pixel each way, even when the frame leaves no room.
    setFixedSize(std::max(1, Twips_To_Pixels(width)), std::max(1, Twips_To_Pixels(height)));
}

void Form_RNX_preview::Show_Page(const QImage& page) {
    page_ = page;
    update();
}

void Form_RNX_preview::Cls() {
    page_ = QImage();
    update();
}

void Form_RNX_preview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (page_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size()), page_);
}
