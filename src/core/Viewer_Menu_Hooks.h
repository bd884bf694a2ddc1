#pragma once
// The viewer's "Specials" menu of service commands, as windows below the viewer reach it:
// a Ctrl-click on the about window's company picture makes it visible. The viewer
// connects the hook when it is built; the hook loads the viewer window when it is not
// loaded yet (without showing it) and makes the menu visible, so that it is there when
// the viewer is shown.
#include <functional>

namespace Viewer_Menu_Hooks {

using Hook = std::function<void()>;

// Installs what makes the menu visible (an empty hook disconnects it); returns the
// previous hook.
Hook Set_Show_Specials_Hook(Hook hook);

// Makes the viewer's "Specials" menu visible; only traces while no viewer is connected.
void Show_Specials_Menu();

}  // namespace Viewer_Menu_Hooks
