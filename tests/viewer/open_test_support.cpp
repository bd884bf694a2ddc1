#include "viewer/open_test_support.h"

#include <QImage>

#include "core/Image_Device_Context.h"
#include "core/Window_Registry.h"
#include "platform/image_routines.h"
#include "platform/picture_view.h"
#include "recording/cls_AVI_handler.h"
#include "recording/recording_test_support.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace open_test {

void Open_Test::SetUp() {
    // The base removes all loaders and hooks, so it has to run before any are installed here.
    Viewer_Test::SetUp();
    install_neighbours();
    // The capture window is not among the four that install_neighbours covers.
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Capture,
                                      [] { return &Window_Registry::Form<Capture_Stand_In>(); });
    // record builds a hook that keeps only the pointer to the name. That holds because the names
    // passed are string literals, which live as long as the program.
    auto record = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    Viewer_Open_Hooks::Install({
        .Clear_Results = record("Clear_Results"),
        .Complete_Result_Array = record("Complete_Result_Array"),
        .Set_Captions = record("Set_Captions"),
        .Clear_All_Results = record("Clear_All_Results"),
        .Frm_results_Clear_Results = record("Frm_results_Clear_Results"),
        .Frm_results_Clear_Heat_Data = record("Frm_results_Clear_Heat_Data"),
        .Frm_results_orig_Start_Local_Time =
            [this](int32_t start) {
                calls.push_back("Frm_results_orig_Start_Local_Time " + std::to_string(start));
            },
        .Frm_results_Display_Original_Start_Time =
            record("Frm_results_Display_Original_Start_Time"),
        .Frm_results_GoTo_Field =
            [this](int16_t row) {
                calls.push_back("Frm_results_GoTo_Field " + std::to_string(row));
            },
        .Check_Marathon_Folder = record("Check_Marathon_Folder"),
        .Stop_Marathon_Timer = record("Stop_Marathon_Timer"),
        .Start_Cam = record("Start_Cam"),
        .Show_Capture_Marathon = record("Show_Capture_Marathon"),
    });
}

void Open_Test::TearDown() {
    // The hooks point to this fixture. Emptying them before the base discards the windows also
    // keeps closing from adding to calls.
    Viewer_Open_Hooks::Install({});
    Viewer_Test::TearDown();
}

std::string Open_Test::write_heat(const std::string& name,
                                  const std::function<void(Cls_XML_header&)>& edit,
                                  int frames) const {
    const std::string header = recording_test::header_text([&](Cls_XML_header& h) {
        // The heat facts are set before edit runs, so a test can overrule any of them.
        h.Frames_no(frames);
        h.Heat_ID(1, Heat_ID);
        h.Start_local_mill(1, Start_Local_Mill);
        h.Last_Capture_time(Capture_Time);
        if (edit) edit(h);
    });
    std::vector<recording_test::Frame> pictures;
    // Three frames are copied from the front of the shared set, while a count above its size has
    // pattern_frames make that many. Zero leaves the container with a header and no pictures.
    if (frames > 0) {
        const auto& ten = recording_test::pattern_frames();
        pictures = frames <= static_cast<int>(ten.size())
                       ? std::vector(ten.begin(), ten.begin() + frames)
                       : recording_test::pattern_frames(frames);
    }
    // A name beginning with a slash is taken as a full path; "regatta/heat 1.ve2" goes below
    // home().
    const std::filesystem::path file =
        name.starts_with('/') ? std::filesystem::path(name) : home() / name;
    test_support::write_file(file, recording_test::container_bytes(header, pictures));
    return file.string();
}

Frm_kanot_2& Open_Test::viewer() {
    return show();
}

QImage drawn_field(const std::string& path, int32_t field, bool rotated) {
    cls_AVI_handler recording;
    EXPECT_TRUE(recording.Open_File(path));
    // A rotated field swaps the sides, so the picture is 576 wide and 720 high.
    QImage picture(rotated ? QSize(576, 720) : QSize(720, 576), QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so anything the drawing leaves untouched would
    // otherwise differ between runs.
    picture.fill(Qt::black);
    Image_Device_Context surface(picture);
    recording.Draw_field_3(field, &surface, false, 1, rotated);
    recording.Close_File();
    return picture;
}

QImage shown_field(const std::string& path, int32_t field, bool rotated) {
    // The picture box keeps its picture in the screen's 32-bit format.
    QImage picture = drawn_field(path, field, rotated).convertToFormat(QImage::Format_RGB32);
    const cDIBSection& overlay = Module_canoe::obj_Overlay_DIB();
    // Without bits no overlay has been made, and the plain field is already the expected picture.
    if (overlay.DIBSectionBitsPtr() == nullptr) return picture;
    // Overlay pixels of the grey 0x808080 count as transparent and let the field show through; the
    // others replace it.
    platform::image_routines::Transparent_Blt(overlay.picture_view(),
                                              platform::picture_view_32(picture), 0, 0,
                                              picture.width(), picture.height(), 0x808080);
    return picture;
}

}  // namespace open_test
