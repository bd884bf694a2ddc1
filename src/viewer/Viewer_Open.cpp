// Opening a recording in the viewer.
#include "viewer/Viewer_Open.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_times.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Lanes.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Viewer_Open {
namespace {

namespace fs = std::filesystem;
using Frm_kanot_2_common::qtext;
using Module_vek_Globals::g_Ini_Path;

// Run mode of a viewer that has opened a recording.
constexpr int16_t Viewer_Run_Mode = 10;

// The path chosen in the open dialog; empty when the operator cancels.
std::string ask_for_recording() {
    const std::string last_dir = Non_dependant::Read_Ini_Value("Canoe", "last_dir", g_Ini_Path, "");
    platform::prompts::File_Request request;
    request.title = Open_Title;
    request.filter = Open_Filter;
    // A starting folder that is not there (before the first opening the setting reads
    // "N/A") leaves the dialog at its own default.
    std::error_code error;
    if (fs::is_directory(last_dir, error)) request.folder = last_dir;
    return platform::prompts::open_file(request).value_or("");
}

// The folder of a recording for "last_dir": without its trailing separator, found also
// for a path given relative to the working folder.
std::string folder_of(const std::string& path) {
    std::error_code error;
    const fs::path whole = fs::absolute(path, error);
    return Non_dependant::ParsePath(error ? path : whole.string(), Non_dependant::Path_Folder,
                                    true);
}

// Frame numbers (ascending) as runs: "4", "4-6, 9"; after a few runs the rest is counted.
std::string Frame_Runs(const std::vector<int32_t>& frames) {
    constexpr int Runs_Named = 8;
    std::string text;
    int runs = 0;
    std::size_t i = 0;
    for (; i < frames.size() && runs < Runs_Named; ++runs) {
        std::size_t last = i;
        while (last + 1 < frames.size() && frames[last + 1] == frames[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(frames[i]);
        if (last > i) text += "-" + std::to_string(frames[last]);
        i = last + 1;
    }
    if (i < frames.size()) text += " and " + std::to_string(frames.size() - i) + " more";
    return text;
}

// What opening found against the header's frame count: frames whose index entries point
// beyond the end of the file with frames behind them (they keep their places; in a file
// without an index, a frame chunk whose size runs past it with frames behind it and the
// frames lost with it), frames the index skips where the file is damaged (they keep their
// places too), frames missing from a file cut short (or an AVI cut short before
// its index, whatever its count says), or frames recovered beyond the count (a capture
// stopped hard).
void Tell_Frame_Count(const cls_AVI_handler& recording) {
    using platform::prompts::message_box;
    const int32_t shown = recording.num_frames();
    if (const std::vector<int32_t>& unreadable = recording.Frames_unreadable();
        !unreadable.empty()) {
        const bool one = unreadable.size() == 1;
        message_box((one ? "Frame " : "Frames ") + Frame_Runs(unreadable) + " of the recording's " +
                    std::to_string(shown + recording.Frames_missing()) +
                    " frames cannot be read: " +
                    (recording.Index_lost() ? "the chunk sizes of the file are damaged there."
                     : one                  ? "its index entry points beyond the end of the file."
                           : "their index entries point beyond the end of the file."));
    }
    if (const std::vector<int32_t>& damaged = recording.Frames_damaged(); !damaged.empty()) {
        const bool one = damaged.size() == 1;
        message_box((one ? "Frame " : "Frames ") + Frame_Runs(damaged) + " of the recording's " +
                    std::to_string(shown + recording.Frames_missing()) +
                    " frames cannot be read: the file is damaged at " +
                    (one ? "its place." : "their places."));
    }
    if (const int32_t missing = recording.Frames_missing(); missing > 0) {
        message_box("The recording is cut short: " + std::to_string(missing) + " of its " +
                    std::to_string(shown + missing) + " frames are missing.");
    } else if (recording.Index_lost() && recording.File_cut_short() && shown > 0) {
        // Those that cannot be read were named above.
        const auto held = shown - static_cast<int32_t>(recording.Frames_unreadable().size());
        message_box("The recording is cut short before its index: the " + std::to_string(held) +
                    " frames it holds are shown.");
    }
    if (const int32_t recovered = recording.Frames_recovered(); recovered > 0) {
        message_box("Recovered " + std::to_string(recovered) +
                    " frames that the recording's header did not count yet.");
    }
}

// An opening that ends without a recording leaves the viewer empty.
void refuse(Frm_kanot_2& form) {
    form.m_Viewer_File.clear();
    form.Update_Form_Caption();
}

}  // namespace

void Handle_Open_File(Frm_kanot_2& form, const std::string& path) {
    namespace hooks = Viewer_Open_Hooks;
    using platform::prompts::message_box;
    Error_Trap trap("item_open_Click of Form frm_kanot_2");
    trap.run([&] {
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        trap.line = 20;
        Close_File(form);
        trap.line = 30;
        if (form.item_zoom->isChecked()) Viewer_Field::Zoom_Off(form);
        trap.line = 40;
        form.Picture_large->Set_Picture(QImage());
        hooks::Call(hooks::Current().Clear_Results);
        Viewer_Field::P_Large_refresh(form);

        trap.line = 50;
        form.m_Viewer_File = path.empty() ? ask_for_recording() : path;
        trap.line = 60;
        if (form.m_Viewer_File.empty()) return;
        trap.line = 70;
        if (!Module_dependant::FileExists(form.m_Viewer_File)) {
            message_box("File does not exist!");
            refuse(form);
            return;
        }
        trap.line = 80;
        Open_multi_file(form, form.m_Viewer_File);
        trap.line = 85;
        if (recording.File_open()) Tell_Frame_Count(recording);
        trap.line = 90;
        if (recording.File_num() > 0 && recording.num_frames() == 0) {
            recording.Close_File();
            message_box("No video frames in this file!");
        }
        trap.line = 100;
        if (!recording.File_open()) {
            // What the opening showed of the file goes with it.
            Clear_file_Data(form);
            refuse(form);
            return;
        }

        trap.line = 110;
        Module_vek_Globals::g_Run_Mode = Viewer_Run_Mode;
        if (const int16_t lanes = recording.Lane_count(); lanes > 0) {
            Module_canoe::g_Lane_Count = lanes;
        }
        trap.line = 120;
        Viewer_Lanes::Load_Lanes_from_File(recording);
        trap.line = 130;
        form.item_Toggle_lanes_locked->setChecked(recording.Lanes_locked());
        trap.line = 140;
        Module_canoe::b_Lane_Zero = recording.Start_Lane_Zero();
        trap.line = 150;
        form.m_Delta_Reference = 0;
        form.Set_Focus();
        trap.line = 160;
        Non_dependant::Write_Ini_Value("Canoe", "last_dir", folder_of(form.m_Viewer_File),
                                       g_Ini_Path);
        trap.line = 170;
        form.m_Rotated = recording.rotated();
        form.Arrange_layout(form.m_Rotated);

        // The display boxes; their click handlers copy them into the same switches.
        trap.line = 180;
        const bool show_goalline = recording.Show_goalline();
        form.Chk_Show_Goalline->setChecked(show_goalline);
        Module_canoe::b_Draw_Goalline = show_goalline;
        trap.line = 190;
        form.Chk_Flip_Lanemarks->setChecked(recording.Lanes_flipped());
        trap.line = 200;
        const bool lanes_visible = recording.Lanes_Visible();
        form.Chk_Show_lanemarks->setChecked(lanes_visible);
        Module_canoe::b_Draw_Lanes = lanes_visible;

        trap.line = 210;
        const int32_t start = recording.Start_local_Mill_Time(1);
        form.Label_heatID->setText(qtext(recording.Heat_ID(1)));
        form.Label_start_time->setText(qtext(Non_dependant::Display_Mill_Time(start, 0)));
        trap.line = 220;
        hooks::Call(hooks::Current().Frm_results_orig_Start_Local_Time, start);
        hooks::Call(hooks::Current().Complete_Result_Array);
        hooks::Call(hooks::Current().Frm_results_Display_Original_Start_Time);
        hooks::Call(hooks::Current().Set_Captions);

        trap.line = 230;
        Module_canoe::Clear_Graphics();
        Viewer_Field::New_graphics(form);
        Viewer_Field::Slider_play_Scroll(form);
        trap.line = 240;
        hooks::Call(hooks::Current().Frm_results_GoTo_Field, 0);
        trap.line = 250;
        Viewer_Field::Lbl_delta_time_Click(form);
        // Every way of opening a heat comes here: a side window closed from its title bar
        // (the result window has a close box under some window managers) comes back with
        // the heat it now shows, whether the viewer's size changed or not. One that is
        // shown stays where the operator put it.
        trap.line = 260;
        form.Show_Side_Windows(Frm_kanot_2::Side_Place::Keep_Shown);
    });
}

void Open_multi_file(Frm_kanot_2& form, const std::string& path) {
    Error_Trap trap("Open_multi_file of Form frm_kanot_2");
    trap.run([&] {
        trap.line = 10;
        if (path.empty()) return;
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        trap.line = 20;
        recording.Close_File();
        Module_canoe::g_View_Goal_X1 = 0;
        Module_canoe::g_View_Goal_Y1 = 0;
        Module_canoe::g_View_Goal_X2 = 0;
        Module_canoe::g_View_Goal_Y2 = 0;
        trap.line = 30;
        // The window has no drawing surface of its own: its picture's stands for it.
        recording.set_Screen_HDC(&form.Picture_large->Device());
        recording.Open_File(path, false);
        trap.line = 40;
        // A recording without a header of its own shows a default one; any other must
        // carry this program's header.
        const bool default_header = recording.File_open() && !recording.Has_XML_header();
        if (!default_header && !recording.is_Kestrova()) {
            recording.Close_File();
            platform::prompts::message_box("Not a valid kestrova file!");
            return;
        }
        trap.line = 50;
        Viewer_Lanes::View_Goalline_from_File(recording);
        trap.line = 60;
        QSlider& slider = *form.Slider_PLAY;
        slider.setMinimum(1);
        if (recording.Num_fields() > slider.minimum()) slider.setMaximum(recording.Num_fields());
        form.m_Stream = 1;
        slider.setValue(slider.minimum());
        trap.line = 70;
        form.Lbl_capture_time->setText(qtext(recording.Last_Capture_time()));
        trap.line = 80;
        form.Set_Focus();
        form.Update_Form_Caption();
        trap.line = 90;
        form.Lbl_filesize->setText(qtext(File_Size_Text(recording.File_size())));
    });
}

void Open_last_File(Frm_kanot_2& form) {
    form.Handle_Open_File(Module_canoe::g_Last_Captured_File);
}

}  // namespace Viewer_Open
