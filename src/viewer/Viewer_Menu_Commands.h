#pragma once
// Connects the viewer's Specials and Debug menus to their commands (Viewer_Service_Menu,
// Viewer_Debug_Menu); the window's menu set-up runs it once.
class Frm_kanot_2;

namespace Viewer_Menu_Commands {

void Connect_Service_And_Debug(Frm_kanot_2& form);

}  // namespace Viewer_Menu_Commands
