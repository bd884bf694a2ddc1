#pragma once
// Connects the marathon windows to the viewer: the viewer loads the marathon window and
// the set-time window by name, its Marathon item checks the data folder and stops the
// marathon clock, and its marathon readout takes the selected heat's start time and fills
// the set-time window's time labels. The program's installation runs it.
namespace Marathon_Connection {

void Connect();

}  // namespace Marathon_Connection
