/*
 * Works out the paths of the running program and its icon and passes them, with fixed extension
 * and class texts, to Create_File_Association.
 */
#include "core/Module_canoe_association.h"

#include <string>

#include "core/File_Commands.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace Module_canoe {

void Associate_File_Extension() {
    std::string program_path;
    std::string icon_path;
    try {
        // The lookup comes before both assignments, so when it raises a VbError both paths stay
        // empty and the association is still attempted with them.
        const auto program = platform::paths::program_file();
        program_path = program.string();
        icon_path = (program.parent_path() / "Kestrova_free.ico").string();
    } catch (const platform::VbError&) {
        // Left empty: the program entry step then names the missing program path.
    }
    std::string extension = ".ve2";
    std::string class_name = "ve2_ext";
    std::string description = "Kestrova data file";
    if (File_Commands::Create_File_Association(extension, program_path, class_name, description,
                                               icon_path)) {
        platform::prompts::message_box("Associated the file extension .ve2 with this application!");
    }
}

}  // namespace Module_canoe
