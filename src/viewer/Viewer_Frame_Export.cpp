/*
 * Steps the viewer through a range of fields and saves each shown picture to its own file. The
 * whole range is checked before the first step, so a refused export leaves the slider where it
 * was. The heat text is fetched once and shared by all the file names.
 */
#include "viewer/Viewer_Frame_Export.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Export_Hooks.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Save_Jpeg.h"

namespace Viewer_Frame_Export {

std::filesystem::path Export_Folder() {
    return platform::paths::temp_folder() / "kanottest";
}

std::string File_Name(const std::string& heat, int32_t field) {
    char number[16];
    // Four digits are a minimum: 345 becomes "0345", 12345 keeps all five.
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(field));
    return (Export_Folder() / ("Heat" + heat + "_" + number + ".jpg")).string();
}

int32_t Export(Frm_kanot_2& form, int32_t in, int32_t out) {
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    if (in > out) return 0;
    if (!recording.File_open()) {
        platform::prompts::message_box("No recording is open: there are no fields to export.");
        return 0;
    }
    const int32_t first = form.Slider_PLAY->minimum();
    const int32_t last = form.Slider_PLAY->maximum();
    // One test for each end is enough, because in > out has already returned.
    if (in < first || out > last) {
        platform::prompts::message_box("The in-point and the out-point must lie between " +
                                       std::to_string(first) + " and " + std::to_string(last) +
                                       ", the fields of the open recording.");
        return 0;
    }
    const std::string heat = Viewer_Export_Hooks::Heat_number_from_Filename(recording.File_name());
    int32_t written = 0;
    for (int32_t field = in; field <= out; ++field) {
        const std::string file_name = File_Name(heat, field);
        form.Slider_PLAY->setValue(field);
        // The picture must be drawn for the new value before it is saved. If the save then fails,
        // the slider stays on that unsaved field and the files written earlier remain.
        Viewer_Field::Slider_play_Scroll(form);
        if (!Viewer_Save_Jpeg::Save_Jpeg(form, file_name)) break;
        ++written;
    }
    return written;
}

}  // namespace Viewer_Frame_Export
