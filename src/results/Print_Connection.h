#pragma once
// Connects printing to the viewer: the viewer loads the print preview window by name at
// its own load.
namespace Print_Connection {

// Installs the loader of "Form_RNX_preview".
void Connect();

}  // namespace Print_Connection
