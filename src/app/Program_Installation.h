#pragma once
// The program's own wiring: every window loader, connection and hook between the
// subsystems, installed once. main() runs it before the start-up window opens, and the
// window tests run the very same function, so no connection exists only in tests.
namespace Program_Installation {

// Installs the error reporter, the key-state filter, the windows of the working modes
// and every connection between viewer, results, capture and marathon. Needs a
// QApplication. May run again (tests): each call replaces what the previous one set.
void Install();

}  // namespace Program_Installation
