/*
 * Passes the one viewer window to the service menu's Connect, then to the debug menu's.
 */
#include "viewer/Viewer_Menu_Commands.h"

#include "viewer/Viewer_Debug_Menu.h"
#include "viewer/Viewer_Service_Menu.h"

namespace Viewer_Menu_Commands {

void Connect_Service_And_Debug(Frm_kanot_2& form) {
    Viewer_Service_Menu::Connect(form);
    Viewer_Debug_Menu::Connect(form);
}

}  // namespace Viewer_Menu_Commands
