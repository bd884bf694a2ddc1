#pragma once
// The print preview window "Printer preview": shows the page of the last preview job
// scaled to the window. Sized to the page at its load, scaled down to the desktop's work
// area (less the window's frame) when the page is higher, and sized again once its frame is
// known. A fixed tool window without minimise or maximise box; closing it unloads it, and
// the next preview loads it again.
#include <QImage>
#include <QWidget>
#include <string_view>

#include "core/Registered_Window.h"
#include "core/Screen_Fit.h"

class Form_RNX_preview : public Registered_Window<QWidget>, public Screen_Fit::Room_Sized {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_RNX_preview";

    Form_RNX_preview();

    // Traces the screen size, places the window at the top left corner and sizes it to
    // the page (g_Page_Width x g_Page_Height twips), kept in proportion within the work
    // area's height.
    void Form_Load();
    void Form_QueryUnload() {}

    // Shows the page, stretched over the whole window.
    void Show_Page(const QImage& page);
    // The page on show (empty after a clear).
    const QImage& Page() const { return page_; }
    // Empties the window.
    void Cls();

    // The page's size within the room the screen leaves the window with its frame, worked
    // out again each time the window is fitted: the frame is known only once the window
    // manager has framed the window.
    void Fit_To_Room() override { Fit_Size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The page's size, kept in proportion within the work area's height less the frame's.
    void Fit_Size();

    QImage page_;
};
