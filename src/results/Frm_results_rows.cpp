// The result window's rows: a press on a row's place shows that finisher's goal field in
// the viewer, the pointer over it tells whether it does; and Clear all results.
#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Window_Registry.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_results.h"
#include "results/Result_Display_Hooks.h"
#include "results/Result_Window_Commands.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Printing.h"

namespace {

// The "FRAME" pointer: a 32 x 32 picture frame with its hot spot at the top left corner.
const QCursor& Frame_Cursor() {
    static const QCursor cursor = [] {
        QPixmap frame(32, 32);
        frame.fill(Qt::transparent);
        QPainter paint(&frame);
        paint.setPen(QPen(Qt::black, 1));
        paint.setBrush(Qt::NoBrush);
        paint.drawRect(0, 0, 21, 15);
        paint.setPen(QPen(Qt::white, 1));
        paint.drawRect(1, 1, 19, 13);
        paint.setPen(QPen(QColor(0, 0, 192), 1));
        paint.drawLine(3, 11, 8, 6);
        paint.drawLine(8, 6, 12, 10);
        paint.drawLine(12, 10, 18, 4);
        paint.end();
        return QCursor(frame, 0, 0);
    }();
    return cursor;
}

}  // namespace

void Frm_results::GoTo_Field(int16_t Index) {
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    viewer.Slider_PLAY->setValue(Module_canoe::Go_to_Goal_field(int32_t{Index} + 1));
    Result_Display_Hooks::Call(Result_Display_Hooks::Current().Slider_play_Scroll);
}

void Frm_results::Lbl_result_rank_MouseDown(int16_t Index) {
    Error_Trap trap(Location("Lbl_result_rank_MouseDown"));
    trap.run_always([&] {
        trap.line = 10;
        if (!Result_Window_Commands::Row_Has_Goal_Field(Module_recording::obj_AVI(), Index)) return;
        trap.line = 20;
        GoTo_Field(Index);
        Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
        viewer.Set_Focus();
        trap.line = 30;
        Viewer_Printing::Print_Place_string(viewer, std::to_string(int32_t{Index} + 1));
        viewer.SliderPlay_Focus();
    });
}

void Frm_results::Lbl_result_rank_MouseMove(int16_t Index) {
    Error_Trap trap(Location("Lbl_result_rank_MouseMove"));
    trap.run_always([&] {
        QLabel& place = *Lbl_result_rank.at(static_cast<std::size_t>(Index));
        if (Result_Window_Commands::Row_Has_Goal_Field(Module_recording::obj_AVI(), Index)) {
            place.setCursor(Frame_Cursor());
            return;
        }
        // A row that leads nowhere (blank, a status code, or no recording) shows no
        // pointer of its own, also where it had one while it held a time.
        place.unsetCursor();
        if (Module_recording::obj_AVI().File_open()) Screen_Pointer::Set_Default();
    });
}

void Frm_results::Form_MouseMove() {
    Error_Trap(Location("Form_MouseMove")).run_always([] { Screen_Pointer::Set_Default(); });
}

void Frm_results::item_clear_all_results_Click() {
    Error_Trap trap(Location("item_clear_all_results_Click"));
    trap.run_always([] { Result_Window_Commands::Clear_all_results(Module_recording::obj_AVI()); });
}

void Frm_results::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    Registered_Window<QMainWindow>::mouseMoveEvent(e);
}

bool Frm_results::eventFilter(QObject* watched, QEvent* e) {
    // The correction block's fields and frames take their presses themselves, so that a
    // click on a field does not also reach the frames around it.
    if (correction_event(watched, e)) return true;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
        const auto row = std::find(Lbl_result_rank.begin(), Lbl_result_rank.end(), watched);
        if (row != Lbl_result_rank.end()) {
            const auto index = static_cast<int16_t>(row - Lbl_result_rank.begin());
            if (e->type() == QEvent::MouseButtonPress) {
                Lbl_result_rank_MouseDown(index);
            } else {
                Lbl_result_rank_MouseMove(index);
            }
        }
    }
    return Registered_Window<QMainWindow>::eventFilter(watched, e);
}
