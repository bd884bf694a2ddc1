// The viewer's event logo: loading it into the logo box, and the Settings menu's
// "Select Logo file".
#include "viewer/Event_Logo.h"
#include "viewer/Frm_kanot_2.h"

void Frm_kanot_2::Load_logo() {
    Event_Logo(*Picture_logo, *Pict_temp).Load_logo();
}

void Frm_kanot_2::item_select_logo_file_Click() {
    Event_Logo(*Picture_logo, *Pict_temp, [this] { Arrange_frames(); }).Select_Logo_File();
}
