#pragma once
// The start signal of the capture window in marathon mode: its start contact, start
// button or a row's Start button starts the selected marathon heats instead of a heat
// row, exactly as the marathon window's own Start button does.
//
//   if (marathon_item_checked) { Marathon_Start_Signal::Start(); return; }
namespace Marathon_Start_Signal {

// The marathon window's start (loaded first when it is not loaded yet).
void Start();

}  // namespace Marathon_Start_Signal
