// The viewer's layout: the picture at the top left and the column of frames beside it.
#include "core/Non_dependant_windows.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Layout.h"

// Places the picture first and then the column of frames, because Arrange_frames reads the
// picture's new geometry. Both follow m_Rotated, not the argument, so the member must be set
// before the call. The window's outer size comes last, from the same computed places.
void Frm_kanot_2::Arrange_layout(bool /*rotated*/) {
    Arrange_Picture();
    Arrange_frames();
}

void Frm_kanot_2::Arrange_Picture() {
    Frm_kanot_2_common::trapped("arrange_picture of Form Frm_kanot_2", [&] {
        const QRect place = Viewer_Layout::Picture_Place(m_Rotated);
        Picture_large->setGeometry(place);
        // The overlay is made anew at the picture's size, so the two match after each layout; with
        // a place 720 by 576 it is 720 by 576 too.
        Module_canoe::Release_Overlay_DIB();
        Module_canoe::obj_Overlay_DIB().Create(place.width(), place.height());
    });
}

void Frm_kanot_2::Arrange_frames() {
    Frm_kanot_2_common::trapped("Arrange_Frames of Form frm_kanot_2", [&] {
        const Viewer_Layout::Column_Sizes sizes{frm_DV_AUX->size(), Frm_options->size(),
                                                Picture_logo->size(), Frm_time->size(),
                                                Frm_play->size()};
        const Viewer_Layout::Column_Places places = Viewer_Layout::Arrange_Frames(
            m_Rotated, Picture_large->geometry(), sizes, Non_dependant::Twips_Per_Pixel,
            Non_dependant::Twips_Per_Pixel);
        frm_DV_AUX->move(places.dv_data);
        Frm_options->move(places.options);
        Picture_logo->move(places.logo);
        Frm_time->move(places.time);
        Frm_play->move(places.play);
        set_outer_size_twips(places.window_width_twips, places.window_height_twips);
    });
}
