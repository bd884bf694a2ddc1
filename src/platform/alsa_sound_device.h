#pragma once
// The sound device of the program: an ALSA PCM playback device, opened without waiting
// for a device that is in use, with the sample rate converted where the device needs it.
#include <memory>
#include <string>

#include "platform/sound_output.h"

namespace platform::sound_output {

// A device on the named ALSA PCM ("default", "null", "hw:0", ...). ALSA's own messages
// about missing devices are kept off standard error.
std::unique_ptr<Device> make_alsa_device(const std::string& pcm_name);

}  // namespace platform::sound_output
