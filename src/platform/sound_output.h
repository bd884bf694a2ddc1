#pragma once
// Playing a WAVE image from memory in the background. play_wave checks the image, copies
// it and returns at once; a player thread sends the samples to the sound device. A new
// sound stops the one still playing and starts from its own beginning. Without a sound
// device nothing is heard: no failure, no message and no wait.
//
// The program plays through ALSA ("default" device); tests put a device of their own in
// its place.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/wave_image.h"

namespace platform::sound_output {

// What the player needs of a sound device. All calls come from the player thread.
class Device {
  public:
    virtual ~Device() = default;
    // Prepares the device for samples of the format; false when there is no device or it
    // does not take the format.
    virtual bool open(const Wave_Format& format) = 0;
    // Hands over as many of the samples (whole frames) as the device takes within a short
    // wait (at most some 50 ms); the number of bytes taken, or -1 when the device failed.
    virtual int64_t write(std::span<const uint8_t> samples) = 0;
    // True while samples handed over are still to be heard.
    virtual bool busy() = 0;
    // Discards the samples not yet heard.
    virtual void stop() = 0;
    virtual void close() = 0;
};

using Device_Maker = std::function<std::unique_ptr<Device>()>;

// Starts playing the image. False, and nothing plays, when it is not a WAVE image of PCM
// samples the player knows (see parse_wave).
bool play_wave(std::span<const uint8_t> image);

// How each sound handed to the player ended, counted since the last reset (diagnostics
// and tests).
struct Outcomes {
    int played = 0;     // heard to its end
    int stopped = 0;    // cut short by the next sound
    int no_device = 0;  // no device could be opened: nothing was heard
    int failed = 0;     // the device failed while playing
};
Outcomes outcomes();

// Waits until the player has played, or given up on, every sound handed to it.
void wait_until_idle();

// The device the player uses from the next sound on (after the present one has ended).
// ALSA on the named PCM device ("default" unless told otherwise); any other device.
// Both reset the outcome counts.
void use_alsa(const std::string& pcm_name = "default");
void use_device(Device_Maker make);

}  // namespace platform::sound_output
