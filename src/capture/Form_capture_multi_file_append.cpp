// The capture window's capture control: while the Capture button or the control box's
// capture input is held every frame is kept in memory; at the release the kept frames are
// appended in order to the recording of the heat row chosen at the press, and the file is
// checked.
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "capture/Capture_Store_Limit.h"
#include "capture/Form_capture_multi_file.h"
#include "capture/Heat_File_Writer.h"
#include "capture/cls_Capture.h"
#include "core/Error_Log.h"
#include "core/Error_Trap.h"
#include "core/Frm_progress.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_dependant.h"
#include "core/Non_dependant_times.h"
#include "core/Non_dependant_windows.h"
#include "core/Twips.h"
#include "core/Vek_error_report.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"

namespace {

std::shared_ptr<cls_Capture> The_Capture() {
    return std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
}

std::string Frames_Not_Stored(int32_t frames) {
    return "\n" + std::to_string(frames) + " captured frames were not stored.";
}

}  // namespace

void Form_capture_multi_file::Capture_Button_Event(const QEvent& e) {
    const bool press =
        e.type() == QEvent::MouseButtonPress || e.type() == QEvent::MouseButtonDblClick;
    if (!press && e.type() != QEvent::MouseButtonRelease) return;
    if (static_cast<const QMouseEvent&>(e).button() != Qt::LeftButton) return;
    using Control = Capture_Control_Hold::Control;
    if (!press) {
        Capture_Control_Up(Control::Button);
        return;
    }
    // A press while the button still counts as held: its release was lost (it went to a
    // window that a message box blocked). That capture ends first, as its release would.
    if (Capture_Hold.Held(Control::Button)) Capture_Control_Up(Control::Button);
    Capture_Control_Down(Control::Button);
}

void Form_capture_multi_file::Capture_Control_Down(Capture_Control_Hold::Control control) {
    if (const std::optional<int16_t> row = Capture_Hold.Press(control, Active_Heat))
        Handle_Capture_Start(*row);
}

void Form_capture_multi_file::Capture_Control_Up(Capture_Control_Hold::Control control) {
    if (const std::optional<int16_t> row = Capture_Hold.Release(control)) Handle_Capture_End(*row);
}

void Form_capture_multi_file::Handle_Capture_Start(int16_t row) {
    Error_Trap(Location("Handle_Capture_Start")).run_always([&] {
        if (!Heat_File_Initiated[static_cast<std::size_t>(row)]) {
            QApplication::beep();
            platform::prompts::message_box("No file initiated!");
            return;
        }
        Store_Limit_Frames = Capture_Store_Limit::Frames_Now();
        if (const auto capture = The_Capture()) {
            capture->Clear_Linear_Buffer();
            capture->Post_linear(true);
            Frames_Lost_At_Press = capture->Frames_Lost();
        }
        b_Storing_Frames = true;
    });
}

void Form_capture_multi_file::Handle_Capture_End(int16_t row) {
    Error_Trap trap(Location("Handle_Capture_End"));
    Frm_progress* progress = nullptr;
    bool appending = true;
    trap.run_always([&] {
        // Nothing was pressed that kept frames (the press was refused, or the capture
        // already ended at its limit): the release does nothing.
        if (!b_Storing_Frames) return;
        const auto r = static_cast<std::size_t>(row);
        const std::shared_ptr<cls_Capture> capture = The_Capture();
        // Storing ends first, whatever the checks find, so the store cannot grow on.
        b_Storing_Frames = false;
        if (capture) capture->Post_linear(false);
        const int32_t kept = capture ? capture->Buff_num() : 0;
        const int64_t lost = capture ? capture->Frames_Lost() - Frames_Lost_At_Press : 0;
        trap.line = 10;
        if (!Heat_File_Initiated[r]) {
            platform::prompts::message_box("Errror, Handle_Capture_End, file not initiated!" +
                                           (kept > 0 ? Frames_Not_Stored(kept) : std::string()));
            return;
        }
        const std::string path = Label_filename[r]->text().toStdString();
        if (!Module_dependant::FileExists(path)) {
            platform::prompts::message_box("Errror,Handle_Capture_End, can't find output file!" +
                                           (kept > 0 ? Frames_Not_Stored(kept) : std::string()));
            return;
        }
        // Nothing kept: nothing to append and nothing to check.
        if (kept == 0 || !capture) {
            Report_Frames_Lost(row, path, lost, 0);
            return;
        }
        trap.line = 20;
        progress = &Window_Registry::Form<Frm_progress>();
        progress->move(x() + Twips_To_Pixels(500), y() + Twips_To_Pixels(500));
        progress->show();
        progress->Set_Caption("Appending frames");
        Non_dependant::Set_TopMost(*progress);
        trap.line = 30;
        // The frames go to the file on the writer's thread: the window thread goes on
        // handing the camera's frames on however long the writing takes.
        const platform::clock::Date_Time now = platform::clock::now();
        const std::string capture_time =
            QString::asprintf("%02d:%02d:%02d", now.hour, now.minute, now.second).toStdString();
        Heat_Writer->Add(path, [this, row, path, kept, lost, capture_time,
                                frames = capture->Linear_Frames()](cls_AVI_handler& file) {
            int32_t appended = 0;
            bool counts_match = true;
            Error_Trap written(Location("Handle_Capture_End"));
            written.run_always([&] {
                written.line = 30;
                file.File_name(path);
                // The header rewrite of the release leaves its syncs to the background: the
                // release is done when frames and header are in the system's cache (which
                // a stopped program does not lose); Finish waits until they are on the disk.
                const struct Deferred_Sync {
                    cls_AVI_handler& file;
                    ~Deferred_Sync() { file.Defer_Header_Sync(false); }
                } deferred{file};
                file.Defer_Header_Sync(true);
                appended = Append_Frames_from_Object(file, frames);
                written.line = 40;
                file.Last_Capture_time(capture_time);
                file.Close_File();
                written.line = 50;
                file.Open_File(path, false);
                counts_match = file.num_frames() == file.num_Calculated_frames();
                file.Close_File();
            });
            return Heat_File_Writer::Then([this, row, path, kept, lost, appended, counts_match] {
                Release_Written(row, path, kept, lost, appended, counts_match);
            });
        });
        appending = false;
    });
    // Unless the frames went to the writer, whose hand-over ends the progress.
    if (progress && appending) progress->hide();
}

void Form_capture_multi_file::Release_Written(int16_t row, const std::string& path, int32_t kept,
                                              int64_t lost, int32_t appended, bool counts_match) {
    Error_Trap(Location("Handle_Capture_End")).run_always([&] {
        if (appended < kept) {
            platform::prompts::message_box("Only " + std::to_string(appended) + " of " +
                                           std::to_string(kept) +
                                           " captured frames could be appended to " + path);
        }
        if (!counts_match) {
            Module_canoe::Emergency_Stop();
            platform::prompts::message_box(
                "The frame count in the header of " + path +
                " does not match the file's length; the camera was stopped.");
        }
        // The row may hold another heat by now.
        if (Label_filename[static_cast<std::size_t>(row)]->text().toStdString() == path)
            Update_File_size(row);
        Report_Frames_Lost(row, path, lost, appended);
    });
    if (!Heat_Writer->Writing()) {
        if (Frm_progress* progress = Window_Registry::Find<Frm_progress>()) progress->hide();
    }
    Show_Emergency_State();
}

void Form_capture_multi_file::Wait_For_Heat_Files() {
    Heat_Writer->Finish();
}

bool Form_capture_multi_file::Heat_Files_Pending() const {
    return Heat_Writer->Writing();
}

int32_t Form_capture_multi_file::Append_Frames_from_Object(
    cls_AVI_handler& file, const std::vector<std::shared_ptr<const CVideobuff>>& frames) {
    // Frames go in groups, each with one gathered write; the progress moves per group.
    constexpr int32_t Frames_Per_Write = 25;
    int32_t appended = 0;
    Error_Trap(Location("Append_Frames_from_Object")).run_always([&] {
        const auto n = static_cast<int32_t>(frames.size());
        const int32_t before = file.DV_frames_appended();
        std::vector<std::span<const uint8_t>> group;
        for (int32_t first = 1; first <= n; first += Frames_Per_Write) {
            const int32_t last = std::min(n, first + Frames_Per_Write - 1);
            group.clear();
            for (int32_t k = first; k <= last; ++k)
                group.push_back(frames[static_cast<std::size_t>(k - 1)]->GetVideoAdress());
            file.Append_DV_frames(group);
            // The append reports its own failure; the loop ends at the group that failed.
            appended = file.DV_frames_appended() - before;
            if (appended != last) break;
            const auto percent = vb::To_Int16(static_cast<int64_t>(last) * 100 / n);
            Heat_Writer->Tell_Owner([percent] {
                if (Frm_progress* progress = Window_Registry::Find<Frm_progress>())
                    progress->Set_Percent(percent);
            });
        }
    });
    return appended;
}

void Form_capture_multi_file::Store_Limit_Reached() {
    const std::optional<int16_t> row = Capture_Hold.Press_Row();
    if (!row) return;
    const int32_t frames = Store_Limit_Frames;
    Handle_Capture_End(*row);
    platform::prompts::message_box("The capture was ended at " + std::to_string(frames) +
                                   " frames, the most the memory can keep; every frame kept "
                                   "is appended. Release the capture control and press it "
                                   "again to go on.");
}

void Form_capture_multi_file::Report_Frames_Lost(int16_t row, const std::string& path, int64_t lost,
                                                 int32_t appended) {
    if (lost <= 0) {
        Label_frames_lost->hide();
        return;
    }
    const platform::clock::Date_Time now = platform::clock::now();
    const std::string text =
        QString::asprintf("%02d:%02d:%02d", now.hour, now.minute, now.second).toStdString() +
        " Heat " + static_cast<char>('A' + row) + ": the camera lost " + std::to_string(lost) +
        (lost == 1 ? " frame" : " frames") +
        " of this capture (incomplete, or dropped while "
        "the window was busy); " +
        std::to_string(appended) + " were appended.";
    mTrace::Trace_String("*" + text);
    Label_frames_lost->setText(QString::fromStdString(text));
    Label_frames_lost->show();
    try {
        Append_To_Error_Log(Current_Report_Facts().now + " " + text + " " + path + "\r\n");
    } catch (const std::exception& failure) {
        mTrace::Trace_String(std::string("*Error log not written: ") + failure.what());
    }
}
