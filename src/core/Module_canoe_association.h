#pragma once
// The ".ve2" file-type association of the module Module_canoe, run by the viewer's
// "Associate_ve2" command.
namespace Module_canoe {

// Associates ".ve2" files, class "ve2_ext" described as "Kestrova data file", with the
// running program file (under the name it has now) and the icon "Kestrova_free.ico"
// beside it, then confirms with "Associated the file extension .ve2 with this
// application!". The confirmation comes only when every step succeeded; otherwise the
// message of the failed step is all the operator sees.
void Associate_File_Extension();

}  // namespace Module_canoe
