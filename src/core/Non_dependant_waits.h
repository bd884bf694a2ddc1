#pragma once
// Waits of the helper module Non_dependant that may let pending events run meanwhile.
// Whatever runs inside them (timers, clicks, capture frame events) may enter any handler,
// the caller's own as well, before the wait returns.
#include <cstdint>

namespace Non_dependant {

// Waits at least `milliseconds` on the millisecond counter. With `pump` exactly -1 (True)
// pending events run every round and the thread sleeps 3 ms; any other flag sleeps 10 ms
// rounds and lets nothing run. 0 or less returns after one reading of the counter. The
// wait ends on time also when the counter wraps around during it. A failure ends the
// wait with the message "Do_Sleep error".
void Do_Sleep(int32_t milliseconds, int16_t pump);

// Ten rounds of a 100 ms sleep followed by running every pending event, so that queued
// window and capture events are handled (about one second). A failure ends the rounds
// with the message "Flush_DV_events error 0".
void Flush_DV_events();

}  // namespace Non_dependant
