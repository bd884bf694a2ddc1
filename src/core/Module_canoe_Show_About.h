#pragma once
// The "About" command of the start-up window, the viewer and the capture window.
namespace Module_canoe {

// Fills the about window (loading it first when needed) with the layer versions, the
// description, the product picture, the local IP address and the application-data
// folder, then shows it modeless and on top of the other windows. Traps no failure.
void Show_About();

}  // namespace Module_canoe
