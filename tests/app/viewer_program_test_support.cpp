/*
 * Puts a viewer test into a known starting state and makes the recordings it opens. Set-up resets
 * the global state, applies the program's installation inside a temporary home and collects error
 * reports in a list the test can check. A recording is built from pattern frames with capture
 * records copied into them, joined with a header text and written to that home. The returned path
 * is what the open helper passes to the shown viewer. Tear-down discards the windows before it
 * resets the state they were using.
 */
#include "app/viewer_program_test_support.h"

#include <algorithm>

#include "app/Program_Installation.h"
#include "core/End_Program.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/key_state.h"
#include "platform/single_instance.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "results/Module_canoe_result_globals.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Screen_Pointer.h"

namespace viewer_program_test {

void Viewer_Program_Test::SetUp() {
    // The base comes first because the ini file written below needs the temporary data folder.
    Temp_Home_Test::SetUp();
    platform::single_instance::release();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Module_canoe::Reset_Result_Globals();
    Program_Installation::Install();
    Module_vek_Globals::b_Compiled = true;
    Set_End_Program_Hook([](int) {});
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    test_support::write_file(data_home() / "Kestrova" / "Kestrova.ini", "[Canoe]\n");
    platform::key_state::clear();
}

void Viewer_Program_Test::TearDown() {
    // Windows go while the globals and the temporary home still exist, hence the base tear-down
    // comes last.
    Window_Registry::Discard_All();
    Module_recording::Release_obj_AVI();
    Screen_Pointer::Set_Default();
    platform::single_instance::release();
    platform::key_state::clear();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Module_canoe::Reset_Result_Globals();
    Temp_Home_Test::TearDown();
}

std::string Viewer_Program_Test::write_marked_heat(bool rotated, bool flipped) const {
    return write_heat("heat.ve2", 2, [&](Cls_XML_header& h) {
        h.Lanes_locked(false);
        h.Set_Goalline(100, 300, 500, 300);
        h.Num_Lanes(2);
        h.Lane_pos(1, 200, 150);
        h.Lane_pos(2, 400, 450);
        h.Lanes_Visible(true);
        h.Show_goalline(true);
        h.Lanes_flipped(flipped);
        h.Stream_rotated(1, rotated);
    });
}

std::string Viewer_Program_Test::write_heat(
    const std::string& name, int frames, const std::function<void(Cls_XML_header&)>& edit) const {
    using Record = DV_Extra_Data_Composite;
    std::vector<recording_test::Frame> pictures = recording_test::pattern_frames(frames);
    for (int n = 0; n < frames; ++n) {
        Record record = Record::Fresh();
        // With n counted from 0, frame 1 gets tick 1,000,019 and frame 2 gets 1,000,059.
        record.set_int32(Record::Capture_Tick, First_Capture_Tick + 40 * n);
        std::copy(record.bytes.begin(), record.bytes.end(),
                  pictures[static_cast<size_t>(n)].begin() + Record::Default_Offset);
    }
    const std::string header = recording_test::header_text([&](Cls_XML_header& h) {
        h.Frames_no(frames);
        h.Start_PC_mill(1, Heat_Start_Tick);
        // The edit runs last, so it can override the frame count and start tick set above.
        if (edit) edit(h);
    });
    const std::filesystem::path file = home() / name;
    test_support::write_file(file, recording_test::container_bytes(header, pictures));
    return file.string();
}

Frm_kanot_2& Viewer_Program_Test::viewer() {
    return Window_Registry::Show<Frm_kanot_2>();
}

Frm_kanot_2& Viewer_Program_Test::open(const std::string& path) {
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(path);
    return form;
}

uint32_t rgb_at(const QImage& picture, int x, int y) {
    // QImage::pixel returns alpha in the top byte; the mask drops it, so 0xFF102030 becomes
    // 0x102030.
    return picture.pixel(x, y) & 0xFFFFFF;
}

}  // namespace viewer_program_test
