/*
 * Fills the entries for the newest recordings from a folder listing and opens the chosen one.
 * Update_Recent_Files puts the folder into the shared Recording_Folder and each name into its menu
 * entry; a click joins the two again. The folder and the names must therefore come from the same
 * update.
 */
#include "viewer/Viewer_Recent_Files.h"

#include <algorithm>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/fso_functions.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"

namespace Viewer_Recent_Files {
namespace {

// Length of the change stamp in front of a listed name, "yyyy-mm-dd hh:nn:ss".
constexpr std::size_t Stamp_Length = 19;

// An entry shows the name as it is: "&" is no menu accelerator there.
void set_entry(QAction& entry, const std::string& name) {
    const QString text = Frm_kanot_2_common::qtext(name);
    // The data keeps the plain name for opening, since the shown text has each ampersand doubled:
    // "A&B" is displayed from "A&&B".
    entry.setData(text);
    entry.setText(QString(text).replace('&', "&&"));
}

}  // namespace

std::array<std::string, Entry_Count> Entry_Names(const std::vector<std::string>& listing) {
    std::array<std::string, Entry_Count> names;
    if (listing.empty()) {
        names[0] = No_Files;
        return names;
    }
    const std::size_t shown = std::min<std::size_t>(listing.size(), Entry_Count);
    for (std::size_t k = 0; k < shown; ++k) {
        // A listed text of 19 characters or fewer has no name behind the stamp. Its slot stays
        // empty and the later names keep their places.
        if (listing[k].size() > Stamp_Length) names[k] = listing[k].substr(Stamp_Length);
    }
    return names;
}

void Update_Recent_Files(Frm_kanot_2& form) {
    // A reference, so the assignment below changes the shared folder that item_Open_Newest_Click
    // later puts in front of the name.
    std::string& folder = Module_canoe::g_Folders.Recording_Folder;
    folder = Non_dependant::Read_Ini_Value("Canoe", "last_dir", Module_vek_Globals::g_Ini_Path, "");
    const auto names = Entry_Names(fso_functions::fso_Youngest_files(folder));
    for (int k = 0; k < Entry_Count; ++k) {
        QAction& entry = *form.item_Open_Newest[static_cast<std::size_t>(k)];
        set_entry(entry, names[static_cast<std::size_t>(k)]);
        entry.setVisible(true);
    }
}

std::string Entry_Name(const Frm_kanot_2& form, int index) {
    return form.item_Open_Newest.at(static_cast<std::size_t>(index))
        ->data()
        .toString()
        .toStdString();
}

void item_Open_Newest_Click(Frm_kanot_2& form, int index) {
    Frm_kanot_2_common::trapped("item_open_newest_Click of Form Frm_kanot_2", [&] {
        const std::string name = Entry_Name(form, index);
        if (name.empty()) return;
        form.Handle_Open_File(Module_canoe::g_Folders.Recording_Folder + "/" + name);
    });
}

}  // namespace Viewer_Recent_Files
