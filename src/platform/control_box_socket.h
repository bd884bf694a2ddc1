#pragma once
// The control box's local socket: an outside contact adapter or a script plugs the box in
// and out, switches its inputs and reads its outputs (the lamp is output 0) through a Unix
// stream socket in the runtime folder, "kestrova-control-box". Every change reaches the
// program's kits exactly as a box's own events do.
//
// The protocol is line by line, ASCII, each line answered by one line:
//   attach [serial]      plug the box in (serial 60241 when none is given)   -> "ok"
//   detach               unplug it                                         -> "ok"
//   input <n> <0|1>      switch input n (0 .. 7)                           -> "ok"
//   inputs               the eight inputs, input 0 first                   -> "inputs 01000000"
//   outputs              the eight outputs, output 0 (the lamp) first      -> "outputs 10000000"
//   anything else, or a value out of range                                 -> "error <why>"
// Example: printf 'attach\ninput 2 1\noutputs\n' | socat -
// UNIX-CONNECT:"$XDG_RUNTIME_DIR/kestrova-control-box"
//
// The socket lives on the GUI thread (its clients are served between window events).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::control_box::socket {

// runtime folder / "kestrova-control-box".
std::filesystem::path path();

// Listens at path() unless it already listens there (a socket file left by an earlier
// run is replaced; a path where another program listens is left alone). True when
// listening.
bool listen();

// Stops listening, drops the clients and removes the socket file.
void close();

// The answer to one protocol line (also used by the listener).
std::string answer(std::string_view line);

}  // namespace platform::control_box::socket
