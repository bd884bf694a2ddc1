/*
 * Plays 8-bit or 16-bit interleaved samples on an ALSA PCM without holding up the caller for long.
 * After open(), the caller feeds write() repeatedly: it returns the bytes taken, 0 for "nothing
 * now, try again" or -1 for a failure. busy() then tells whether sound is still to be heard. A
 * null pcm_ means closed, and the other calls test for it first.
 */
#include "platform/alsa_sound_device.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <mutex>

namespace platform::sound_output {
namespace {

void quiet(const char*, int, const char*, int, const char*, ...) {}

void keep_alsa_quiet() {
    // ALSA has one handler for the whole process, so it is set once, even when several threads
    // open devices together.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&quiet); });
}

constexpr unsigned Buffer_microseconds = 100'000;
// The longest that write() waits for room, half the buffer's length.
constexpr int Wait_milliseconds = 50;

class Alsa_Sound_Device final : public Device {
  public:
    explicit Alsa_Sound_Device(std::string name) : name_(std::move(name)) {}
    ~Alsa_Sound_Device() override { close(); }

    bool open(const Wave_Format& format) override {
        // Reopening must release the old handle first, or it would be lost and could keep the
        // device in use.
        close();
        keep_alsa_quiet();
        // Not waiting for a device another program holds: the start signal never waits.
        if (snd_pcm_open(&pcm_, name_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm_ = nullptr;
            return false;
        }
        // Any depth other than 8 is taken as signed 16-bit little-endian.
        const snd_pcm_format_t sample_format =
            format.bits_per_sample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(pcm_, sample_format, SND_PCM_ACCESS_RW_INTERLEAVED,
                               static_cast<unsigned>(format.channels),
                               static_cast<unsigned>(format.sample_rate), 1,
                               Buffer_microseconds) < 0 ||
            !start_at_first_sample()) {
            close();
            return false;
        }
        // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes.
        frame_bytes_ = static_cast<size_t>(format.channels * format.bits_per_sample / 8);
        return true;
    }

    int64_t write(std::span<const uint8_t> samples) override {
        if (!pcm_) return -1;
        const int ready = snd_pcm_wait(pcm_, Wait_milliseconds);
        // An underrun shows up here as a negative result; once recovered it counts as 0 bytes
        // taken, so the caller offers the same samples again.
        if (ready < 0) return recover(ready);
        if (ready == 0) return 0;
        // Whole frames only: 10 bytes of 4-byte frames send 2 frames, and the result 8 leaves 2
        // bytes with the caller.
        const auto frames = static_cast<snd_pcm_uframes_t>(samples.size() / frame_bytes_);
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data(), frames);
        if (written == -EAGAIN) return 0;
        if (written < 0) return recover(static_cast<int>(written));
        return static_cast<int64_t>(written) * static_cast<int64_t>(frame_bytes_);
    }

    bool busy() override {
        if (!pcm_) return false;
        const snd_pcm_state_t state = snd_pcm_state(pcm_);
        // A device that has run dry is in the underrun state, so a sound played to its end is no
        // longer busy.
        if (state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_DRAINING) return false;
        snd_pcm_sframes_t delay = 0;
        return snd_pcm_delay(pcm_, &delay) == 0 && delay > 0;
    }

    void stop() override {
        if (!pcm_) return;
        snd_pcm_drop(pcm_);
        // Dropping discards what is queued but leaves the PCM in a state that takes no samples;
        // preparing it lets the next write() play.
        snd_pcm_prepare(pcm_);
    }

    void close() override {
        if (!pcm_) return;
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

  private:
    // A sound shorter than the device's buffer must start all the same.
    bool start_at_first_sample() {
        // Must follow snd_pcm_set_params, which sets a start threshold of its own. With a
        // threshold of 1 frame the first write starts playback.
        snd_pcm_sw_params_t* params = nullptr;
        snd_pcm_sw_params_alloca(&params);
        return snd_pcm_sw_params_current(pcm_, params) == 0 &&
               snd_pcm_sw_params_set_start_threshold(pcm_, params, 1) == 0 &&
               snd_pcm_sw_params(pcm_, params) == 0;
    }

    // After an underrun or a suspend the device is made ready again; anything else fails.
    int64_t recover(int error) { return snd_pcm_recover(pcm_, error, 1) < 0 ? -1 : 0; }

    std::string name_;
    snd_pcm_t* pcm_ = nullptr;
    size_t frame_bytes_ = 1;
};

}  // namespace

std::unique_ptr<Device> make_alsa_device(const std::string& pcm_name) {
    return std::make_unique<Alsa_Sound_Device>(pcm_name);
}

}  // namespace platform::sound_output
