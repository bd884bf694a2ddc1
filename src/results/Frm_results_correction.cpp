// The result window's "Start correction" block: the heat's start time as recorded, a
// correction set with two arrow buttons that repeat while held (the chosen field gives
// the step), and the corrected start time. The correction is heat 1's start correction
// in the recording's header; the race times of the rows are the stored times less it.
#include <QApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <cstdio>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Non_dependant_waits.h"
#include "core/Widget_Colours.h"
#include "core/vb_conversions.h"
#include "platform/key_state.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_result_texts.h"
#include "results/Viewer_Result_List.h"

namespace {

// Milliseconds that one arrow step adds or takes, in field order: with field 1 chosen, a step
// moves the correction by 60'000 ms, a minute. The order has to match Component_Units, because one
// field index serves both tables.
constexpr std::array<int32_t, 4> Correction_Steps = {3'600'000, 60'000, 1'000, 10};
constexpr std::array<const char*, 4> Component_Units = {"h", "m", "s", "t"};
constexpr std::array<const char*, 4> Component_Tips = {"Hours", "Minutes", "Seconds", "Seconds/10"};
const QColor Chosen_Field(255, 128, 0);

// A component as the "00" format writes it: two digits at least, a minus sign before.
QString two_digits(int value) {
    // Sixteen bytes hold the longest int with its sign and closing zero. The sign is written apart
    // from the digits because "%02d" counts it in the width: -5 would come out as "-5", where this
    // gives "-05".
    char text[16];
    std::snprintf(text, sizeof text, value < 0 ? "-%02d" : "%02d", value < 0 ? -value : value);
    return QString::fromLatin1(text);
}

void show_components(const std::array<QLabel*, 4>& fields, int32_t mill_time) {
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setText(
            two_digits(Module_canoe::Display_mill_hms(Component_Units[i], mill_time)));
    }
}

void set_back_colour(QLabel& label, std::optional<QColor> colour) {
    // Without a colour the label stops filling its background and the frame behind shows through;
    // the palette entry returns to the application's button colour as well.
    label.setAutoFillBackground(colour.has_value());
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window,
                     colour.value_or(QApplication::palette().color(QPalette::Button)));
    label.setPalette(colours);
}

std::array<QLabel*, 4> make_fields(QGroupBox* frame) {
    std::array<QLabel*, 4> fields{};
    for (size_t i = 0; i < fields.size(); ++i) {
        auto* field = new QLabel(frame);
        // Left edges fall at 240, 600, 960 and 1320 twips. The last field ends at 1665, just short
        // of the arrows at 1680, so wider fields would run into them.
        field->setGeometry(twips(240 + 360 * static_cast<int>(i), 240, 345, 345));
        field->setFrameShape(QFrame::Box);
        field->setAlignment(Qt::AlignCenter);
        QFont bold = field->font();
        bold.setBold(true);
        field->setFont(bold);
        field->setToolTip(Component_Tips[i]);
        fields[i] = field;
    }
    return fields;
}

}  // namespace

void Frm_results::make_correction_controls() {
    Lbl_time = new QLabel("h  m  s  1/10", Frm_time_select);
    Lbl_time->setGeometry(twips(480, 360, 1695, 255));
    Frm_orig_time = new QGroupBox("Original start time", Frm_time_select);
    Frm_orig_time->setGeometry(twips(120, 680, 2055, 700));
    Frm_correction = new QGroupBox("Correction", Frm_time_select);
    Frm_correction->setGeometry(twips(120, 1400, 2055, 735));
    Frm_Corrected_time = new QGroupBox("Corr. start time", Frm_time_select);
    Frm_Corrected_time->setGeometry(twips(120, 2200, 2055, 700));
    Lbl_hms = make_fields(Frm_orig_time);
    Lbl_hms_correction = make_fields(Frm_correction);
    Lbl_hms_corrected = make_fields(Frm_Corrected_time);
    Lbl_Minus = new QLabel("-", Frm_correction);
    Lbl_Minus->move(twips(60, 240, 0, 0).topLeft());
    Lbl_Minus->adjustSize();
    Set_Text_Colour(*Lbl_Minus, QColor(192, 0, 0));
    Lbl_Minus->hide();
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (int i = 0; i < 2; ++i) {
        Cmd_time[i] = new QPushButton(Frm_correction);
        Cmd_time[i]->setGeometry(twips(1680, 240 + 150 * i, 255, 180));
        Cmd_time[i]->setIcon(style()->standardIcon(arrows[i]));
        // The arrow never takes the focus: a focus change while it is held would end the
        // hold as a release does.
        Cmd_time[i]->setFocusPolicy(Qt::NoFocus);
        // The repeat has to start while the button is down, so pressed and released are used;
        // clicked would come only after the release.
        connect(Cmd_time[i], &QPushButton::pressed, this,
                [this, i] { Cmd_time_MouseDown(static_cast<int16_t>(i)); });
        connect(Cmd_time[i], &QPushButton::released, this,
                [this, i] { Cmd_time_MouseUp(static_cast<int16_t>(i)); });
    }
    // A QLabel has no click signal, so the mouse events of fields and frames are caught by this
    // window's event filter and sorted out in correction_event.
    for (auto* fields : {&Lbl_hms, &Lbl_hms_correction, &Lbl_hms_corrected}) {
        for (QLabel* field : *fields) field->installEventFilter(this);
    }
    for (QGroupBox* frame : {Frm_time_select, Frm_orig_time, Frm_correction, Frm_Corrected_time}) {
        frame->installEventFilter(this);
    }
}

bool Frm_results::correction_event(QObject* watched, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return false;
    // The cast is valid only after the type check above, as both remaining event types are carried
    // by a QMouseEvent.
    const auto* mouse = static_cast<QMouseEvent*>(e);
    const auto index_in = [&](const std::array<QLabel*, 4>& fields) -> int {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == watched) return static_cast<int>(i);
        }
        return -1;
    };
    if (const int i = index_in(Lbl_hms_correction); i >= 0) {
        if (press) {
            // The right-button reset acts on the press, while choosing a field waits for the left
            // button's release.
            Lbl_hms_correction_MouseDown(static_cast<int16_t>(i),
                                         platform::key_state::mouse_button_code(mouse->button()));
        } else if (mouse->button() == Qt::LeftButton) {
            Lbl_hms_correction_Click(static_cast<int16_t>(i));
        }
        // Both press and release are consumed here, whatever the button. Passed on, they would
        // reach the frames around the field, whose handling below would at once undo the choice.
        return true;
    }
    if (index_in(Lbl_hms) >= 0 || index_in(Lbl_hms_corrected) >= 0) {
        if (release && mouse->button() == Qt::LeftButton) Deselect_Correction_Items();
        return true;
    }
    // A click on bare frame area drops the choice. Frm_correction reacts to the press, the other
    // three frames to the release.
    if ((release && (watched == Frm_time_select || watched == Frm_orig_time ||
                     watched == Frm_Corrected_time)) ||
        (press && watched == Frm_correction)) {
        Deselect_Correction_Items();
        return true;
    }
    return false;
}

void Frm_results::Display_Original_Start_Time() {
    show_components(Lbl_hms, orig_Start_Local_Time);
}

void Frm_results::Display_Compensate_Mill() {
    const int32_t correction = Module_canoe::g_Start_Correction;
    const bool negative = correction < 0;
    Lbl_Minus->setVisible(negative);
    for (QLabel* field : Lbl_hms_correction) {
        Set_Text_Colour(*field, negative ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
    // The fields show the size of the correction and the minus label its sign: -90'000 is shown as
    // 90'000 in red. Negating in 64 bits matters because the lowest int32 has no positive
    // counterpart in 32 bits.
    show_components(Lbl_hms_correction, negative ? vb::To_Int32(-int64_t{correction}) : correction);
    Display_Corrected_Start_Time();
}

void Frm_results::Display_Corrected_Start_Time() {
    // The sum is formed in 64 bits so that it cannot overflow before the conversion. A start of
    // 36'000'000 ms (10:00:00) with a correction of -90'000 gives 35'910'000, which is 09:58:30.
    Corrected_Start_Local_Time =
        vb::To_Int32(int64_t{orig_Start_Local_Time} + Module_canoe::g_Start_Correction);
    show_components(Lbl_hms_corrected, Corrected_Start_Local_Time);
}

void Frm_results::Update_File_With_Time_Correction() {
    cls_AVI_handler& recording = Module_recording::obj_AVI();
    if (!recording.File_open()) return;
    // With two arguments the call stores the correction, with one it reads back what the recording
    // holds; comparing the two reveals a refusal.
    recording.Heat_Start_Correction(1, Module_canoe::g_Start_Correction);
    // A correction the recording refused (a read-only file, said in a message) is not
    // kept: the correction shown and used goes back to the one the recording holds.
    const int32_t held = recording.Heat_Start_Correction(1);
    if (held != Module_canoe::g_Start_Correction) {
        Module_canoe::g_Start_Correction = held;
        Display_Compensate_Mill();
    }
}

void Frm_results::Deselect_Correction_Items() {
    for (QLabel* field : Lbl_hms_correction) set_back_colour(*field, std::nullopt);
    // With a step of 0 a held arrow still runs its loop but leaves the correction as it is.
    m_Correction_Step = 0;
}

void Frm_results::Display_Time_Components(const std::array<QLabel*, 4>& lbl_array,
                                          int32_t mill_time) {
    for (size_t i = 0; i < lbl_array.size(); ++i) {
        lbl_array[i]->setText(
            QString::number(Module_canoe::Display_mill_hms(Component_Units[i], mill_time)));
    }
}

void Frm_results::Lbl_hms_correction_Click(int16_t Index) {
    Error_Trap(Location("Lbl_hms_correction_Click")).run([&] {
        if (!Module_recording::obj_AVI().File_open()) return;
        // Deselecting comes first because it clears the colour of every field and sets the step to
        // 0; done after the next two lines it would wipe out the new choice.
        Deselect_Correction_Items();
        set_back_colour(*Lbl_hms_correction.at(static_cast<size_t>(Index)), Chosen_Field);
        m_Correction_Step = Correction_Steps.at(static_cast<size_t>(Index));
    });
}

void Frm_results::Lbl_hms_correction_MouseDown(int16_t /*Index*/, int Button) {
    if (Button != 2) return;
    Error_Trap(Location("Lbl_hms_correction_MouseDown")).run([&] {
        Deselect_Correction_Items();
        Module_canoe::g_Start_Correction = 0;
        Display_Compensate_Mill();
        // Storing may put the old correction back, so the rows are refilled after it and not
        // before.
        Update_File_With_Time_Correction();
        Viewer_Result_List::Fill_Results();
    });
}

void Frm_results::Cmd_time_MouseDown(int16_t Index) {
    Error_Trap(Location("Cmd_time_MouseDown")).run([&] {
        if (!Module_recording::obj_AVI().File_open()) return;
        m_Time_Button_Down = true;
        // The pause shrinks by 50 ms a round down to a floor of 50: 200, 150, 100, 50, 50 and so
        // on. A short press therefore gives one step and a long hold speeds up.
        m_Repeat_Delay = 200;
        while (m_Time_Button_Down) {
            // Index 0 is the up arrow and adds the step; the other arrow subtracts it.
            const int64_t step = Index == 0 ? m_Correction_Step : -int64_t{m_Correction_Step};
            Module_canoe::g_Start_Correction =
                vb::To_Int32(int64_t{Module_canoe::g_Start_Correction} + step);
            Non_dependant::Do_Sleep(m_Repeat_Delay, 0);
            // This handler keeps control for as long as the arrow is held, so the release can only
            // arrive through this call. Cmd_time_MouseUp then runs inside it and clears the flag
            // that ends the loop. Without it the loop would never end.
            QCoreApplication::processEvents();
            m_Repeat_Delay = std::max(m_Repeat_Delay - 50, 50);
            // Drawn after the events, so the last round also shows a correction that the release
            // has just put back.
            Display_Compensate_Mill();
        }
    });
    // A failure ends the repeat as well.
    m_Time_Button_Down = false;
}

void Frm_results::Cmd_time_MouseUp(int16_t /*Index*/) {
    Error_Trap(Location("Cmd_time_MouseUp")).run([&] {
        // Cleared before the check for an open recording, so that the hold ends in either case.
        // The header is written here, once per hold, and not at each step.
        m_Time_Button_Down = false;
        if (!Module_recording::obj_AVI().File_open()) return;
        Update_File_With_Time_Correction();
        Viewer_Result_List::Fill_Results();
    });
}
