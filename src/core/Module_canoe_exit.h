#pragma once
// The orderly exit of the program, behind every Exit menu item.
namespace Module_canoe {

// Sets b_Exiting, asks "Exiting Kestrova, are you sure?" in a built program (Cancel
// takes everything back), stops a running capture and lets its queued frames run out
// (about 1.5 s), releases the MIDI object, unloads every window in passes until none is
// left (each window's own unload runs: the viewer closes its recording, several windows
// store their position), and gives back a taskbar that Show_Taskbar hid. The program
// ends when the event that called it returns.
//
// An Exit that arrives while an exit is under way (its question open, or pending events
// running in its waits) is ignored. When a window refuses its unload and a pass unloads
// nothing, the exit stops there and the program goes on with b_Exiting False again.
// Failures are reported as "Kestrova_exit of Module Module_canoe"; windows not yet
// unloaded then stay and b_Exiting stays True.
void Kestrova_exit();

}  // namespace Module_canoe
