#pragma once
// MIDI output through the ALSA sequencer. The devices are the sequencer ports that take
// subscribed output (synthesizers, MIDI interfaces), in the order of their clients; the
// MIDI mapper is the first of them. Opening a device connects a port of the program's own
// sequencer client to it. Without a sequencer there are no devices and no mapper, and
// nothing can be opened.
#include <memory>

#include "platform/midi_output.h"

namespace platform::midi_output {

std::unique_ptr<Backend> make_alsa_midi_backend();

}  // namespace platform::midi_output
