#pragma once
// The start signal's sound, given whenever a heat or the marathon is started.
namespace Module_canoe {

// Starts the start sound from its beginning and returns at once while it plays (a sound
// still playing is cut off). Without a sound device nothing is heard and nothing fails.
void Play_Start_Sound();

}  // namespace Module_canoe
