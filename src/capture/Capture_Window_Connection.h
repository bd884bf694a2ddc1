#pragma once
// Connects the capture window to the rest of the program: the viewer loads it by name and
// hands over to it ("Video Capture" starts its camera), and the emergency stop of the
// header document shows in it.
namespace Capture_Window_Connection {

void Connect();

}  // namespace Capture_Window_Connection
