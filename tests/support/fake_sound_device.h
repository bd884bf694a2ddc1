#pragma once
// A sound device for tests: it hears everything instantly and records what the player
// did with it. A test can hold the device inside open() or write() to show that the
// caller does not wait for it. Install it with install(); it stays in use (and alive)
// until the player is switched back.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound_output.h"

namespace test_support {

class Fake_Sound_Device {
  public:
    // Makes the player use a new fake device and returns it.
    static std::shared_ptr<Fake_Sound_Device> install();

    // What happened, in order: "open 11025/1/8", "write <bytes>", "stop", "close".
    std::vector<std::string> events();
    // Every sample byte handed over since the last open or stop.
    std::vector<uint8_t> heard();
    platform::Wave_Format format();

    bool refuse_open = false;  // open() answers "no device"
    bool fail_writes = false;  // write() answers "device failed"
    size_t bytes_per_write = 512;

    // While held, open() or write() (after recording its event) waits until released.
    enum class Hold { Open, Write };
    void hold(Hold where);
    void release();
    // Waits (at most five seconds) until the player is held inside the device.
    bool wait_until_held();

    // Called through the player's device.
    bool open(const platform::Wave_Format& format);
    int64_t write(std::span<const uint8_t> samples);
    void stop();
    void close();

  private:
    void wait_while_held(std::unique_lock<std::mutex>& lock, Hold here);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<uint8_t> heard_;
    platform::Wave_Format format_;
    bool held_ = false;
    Hold where_ = Hold::Open;
    bool waiting_ = false;
};

// Puts the player back on ALSA after a test that installed a fake device.
void use_real_sound_device();

}  // namespace test_support
