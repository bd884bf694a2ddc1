#pragma once
// The program's one-time initialisation, the built-or-development test, the event-name
// loader and a development self-check, of the canoe module.
namespace Module_canoe {

// Fills the program-wide globals once: folders, names, version, settings path, marathon
// file names, timing correction, and the control-box library check (its failure shows
// "Phidget software error!" and ends the program at once). Every call traces and runs
// Test_Compiled; after the first complete run nothing else happens. A failure in a
// built program is reported and leaves the initialisation to be done by the next call.
void Kestrova_Initialization();

// Sets b_Compiled: True unless the program runs in its development environment.
void Test_Compiled();

// g_Event_Name = settings "Canoe"/"event_name", default "NOEVENT".
void Read_Event_Name();

// Development self-check of the two record lengths of the old single-file recording
// header; it neither reports nor changes anything.
void Check_Header_Length();

// Forgets that the initialisation ran (Reset_Globals, for tests).
void Reset_Initialization();

}  // namespace Module_canoe
