#pragma once
// The channel to the external trace viewer: a Unix datagram socket named
// "kestrova-trace" in the runtime folder. The viewer is looked for once; when it is not
// there then, nothing is ever sent during the run.
#include <span>
#include <string>

namespace platform::trace_channel {

// The socket path a trace viewer listens on.
std::string socket_path();

// True when a viewer was found; the search is made at the first call only.
bool viewer_found();

// Sends one datagram to the viewer, waiting at most 5000 ms; failures are ignored.
void send(std::span<const char> bytes);

// Forgets the search, so the next viewer_found() looks again (tests).
void reset();

}  // namespace platform::trace_channel
