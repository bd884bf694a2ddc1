// Closing the recording shown in the viewer: what the Close command clears, what it
// leaves as it was, and a close with nothing open.
#include <gtest/gtest.h>

#include <array>

#include "core/Module_vek_Globals.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/open_test_support.h"

namespace {

using namespace open_test;
using Close_Test = Open_Test;

TEST_F(Close_Test, CloseCommandEmptiesTheViewerAndKeepsTheHeatLabels) {
    // The settings' lane marks and goal line come back with the close.
    settings("[Canoe]\nGoalline=010,020,030,040\n");
    const std::string path = write_heat("heat.ve2", [](Cls_XML_header& h) {
        h.Num_Lanes(4);
        for (int16_t i = 1; i <= 4; ++i) h.Lane_pos(i, 100 * i, 300);
        h.Set_Goalline(360, 40, 360, 540);
        h.Lanes_Visible(false);
    });
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(path);
    form.Slider_PLAY->setValue(4);
    calls.clear();

    form.item_close->trigger();
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    EXPECT_FALSE(recording.File_open());
    EXPECT_EQ(recording.File_name(), "");
    EXPECT_EQ(form.m_Viewer_File, "");
    EXPECT_EQ(text(form.windowTitle()), Module_vek_Globals::g_Program_Name);
    EXPECT_EQ(form.Slider_PLAY->value(), 1);
    EXPECT_EQ(form.Slider_PLAY->maximum(), 6);
    for (const QLabel* label :
         {form.Lbl_exp_time, form.Lbl_cam_time, form.Lbl_capture_time, form.Lbl_filesize,
          form.Lbl_elapsed_time, form.Lbl_delta_time, form.Lbl_frameno}) {
        EXPECT_EQ(text(label->text()), "") << text(label->toolTip());
    }
    // The picture is empty: its background only.
    EXPECT_TRUE(form.Picture_large->Picture().isNull());
    QImage black(form.Picture_large->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(form.Picture_large->Image(), black);
    EXPECT_EQ(calls, (std::vector<std::string>{"Clear_All_Results", "Set_Captions",
                                               "Frm_results_Clear_Results",
                                               "Frm_results_Clear_Heat_Data"}));

    // Lane marks and the set-up goal line from the settings again.
    using namespace Module_canoe;
    EXPECT_EQ(col_Lanes.Count(), 16);
    EXPECT_EQ((std::array{g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2}),
              (std::array{10, 20, 30, 40}));

    // What the close leaves: the closed heat's labels, switches, goal line and layout.
    EXPECT_EQ(text(form.Label_heatID->text()), "A-12");
    EXPECT_EQ(text(form.Label_start_time->text()), " 9:05:07,12");
    EXPECT_FALSE(form.Chk_Show_lanemarks->isChecked());
    EXPECT_FALSE(b_Draw_Lanes);
    EXPECT_EQ(Module_vek_Globals::g_Run_Mode, 10);
    EXPECT_EQ(g_Lane_Count, 4);
    EXPECT_EQ(g_View_Goal_X1, 360);
    EXPECT_FALSE(form.m_Rotated);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Close_Test, CloseWithNothingOpenClearsOnlyTheResultWindow) {
    Frm_kanot_2& form = viewer();
    form.Label_heatID->setText("B-3");
    form.item_close->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"Frm_results_Clear_Results",
                                               "Frm_results_Clear_Heat_Data"}));
    EXPECT_EQ(text(form.windowTitle()), Module_vek_Globals::g_Program_Name);
    EXPECT_EQ(text(form.Label_heatID->text()), "B-3");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
