// The capture window's capture control: while the Capture button or the control box's
// capture input is held every frame is kept in memory; at the release the kept frames are
// appended in order to the recording of the heat row chosen at the press, and the file is
// checked.
#include <QApplication>
#include <algorithm>
#include <vector>

#include "capture/Capture_Store_Limit.h"
#include "capture/Form_capture_multi_file.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/Frm_progress.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_dependant.h"
#include "core/Non_dependant_times.h"
#include "core/Non_dependant_windows.h"
#include "core/Twips.h"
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
        }
        b_Storing_Frames = true;
    });
}

void Form_capture_multi_file::Handle_Capture_End(int16_t row) {
    Error_Trap trap(Location("Handle_Capture_End"));
    Frm_progress* progress = nullptr;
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
        if (kept == 0 || !capture) return;
        trap.line = 20;
        progress = &Window_Registry::Form<Frm_progress>();
        progress->move(x() + Twips_To_Pixels(500), y() + Twips_To_Pixels(500));
        progress->show();
        progress->Set_Caption("Appending frames");
        Non_dependant::Set_TopMost(*progress);
        trap.line = 30;
        cls_AVI_handler& file = *obj_Heat_AVI;
        file.File_name(path);
        // The header rewrite of the release leaves its syncs to the background: the release
        // returns when frames and header are in the system's cache (which a stopped program
        // does not lose); Finish waits until they are on the disk.
        const struct Deferred_Sync {
            cls_AVI_handler& file;
            ~Deferred_Sync() { file.Defer_Header_Sync(false); }
        } deferred{file};
        file.Defer_Header_Sync(true);
        const int32_t appended = Append_Frames_from_Object(*capture);
        trap.line = 40;
        const platform::clock::Date_Time now = platform::clock::now();
        file.Last_Capture_time(
            QString::asprintf("%02d:%02d:%02d", now.hour, now.minute, now.second).toStdString());
        file.Close_File();
        trap.line = 50;
        file.Open_File(path, false);
        const bool counts_match = file.num_frames() == file.num_Calculated_frames();
        file.Close_File();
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
        Update_File_size(row);
    });
    if (obj_Heat_AVI->File_open()) obj_Heat_AVI->Close_File();
    if (progress) progress->hide();
    Show_Emergency_State();
}

int32_t Form_capture_multi_file::Append_Frames_from_Object(cls_Capture& capture) {
    // Frames go in groups, each with one gathered write; the progress moves per group.
    constexpr int32_t Frames_Per_Write = 25;
    int32_t appended = 0;
    Error_Trap(Location("Append_Frames_from_Object")).run_always([&] {
        const int32_t n = capture.Buff_num();
        const int32_t before = obj_Heat_AVI->DV_frames_appended();
        Frm_progress* progress = Window_Registry::Find<Frm_progress>();
        std::vector<std::span<const uint8_t>> group;
        for (int32_t first = 1; first <= n; first += Frames_Per_Write) {
            const int32_t last = std::min(n, first + Frames_Per_Write - 1);
            group.clear();
            for (int32_t k = first; k <= last; ++k) group.push_back(capture.get_Buffaddr(k));
            obj_Heat_AVI->Append_DV_frames(group);
            // The append reports its own failure; the loop ends at the group that failed.
            appended = obj_Heat_AVI->DV_frames_appended() - before;
            if (appended != last) break;
            if (progress) progress->Set_Percent(vb::To_Int16(static_cast<int64_t>(last) * 100 / n));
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
                                   "was appended. Release the capture control and press it "
                                   "again to go on.");
}
