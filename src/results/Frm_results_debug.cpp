// The result window's Debug command "Get mapped drive": what the network knows of the
// export folder.
#include "core/Error_Trap.h"
#include "core/Module_mapped_drive.h"
#include "platform/prompts.h"
#include "results/Frm_results.h"

void Frm_results::item_maped_drive_Click() {
    Error_Trap(Location("item_maped_drive_Click")).run_always([&] {
        std::string folder = Lbl_export_folder->text().toStdString();
        // The folder without its closing separator, as the lookups take a device or path.
        if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
        platform::prompts::message_box(Module_mapped_drive::Get_Network_Path(folder));
        platform::prompts::message_box(Module_mapped_drive::Get_Share_Name(folder));
    });
}
