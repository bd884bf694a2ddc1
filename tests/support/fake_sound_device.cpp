/*
 * Stands in for the sound output by keeping one shared fake behind each device object the player
 * creates. A small proxy forwards open, write, stop and close to it, so the events, bytes and hold
 * state outlive any single device object. One mutex guards that state, and one condition variable
 * carries two signals: the player is stuck in a held call, and the test has let it go. A test
 * calls hold(), starts the player, calls wait_until_held(), makes its checks and then calls
 * release().
 */
#include "support/fake_sound_device.h"

#include <chrono>

namespace test_support {
namespace {

class Device_Proxy final : public platform::sound_output::Device {
  public:
    explicit Device_Proxy(std::shared_ptr<Fake_Sound_Device> fake) : fake_(std::move(fake)) {}
    bool open(const platform::Wave_Format& format) override { return fake_->open(format); }
    int64_t write(std::span<const uint8_t> samples) override { return fake_->write(samples); }
    bool busy() override { return false; }
    void stop() override { fake_->stop(); }
    void close() override { fake_->close(); }

  private:
    std::shared_ptr<Fake_Sound_Device> fake_;
};

}  // namespace

std::shared_ptr<Fake_Sound_Device> Fake_Sound_Device::install() {
    auto fake = std::make_shared<Fake_Sound_Device>();
    // Each factory call makes a new proxy over the same fake, so a player that reopens its device
    // adds to the same event list.
    platform::sound_output::use_device([fake] { return std::make_unique<Device_Proxy>(fake); });
    return fake;
}

void use_real_sound_device() {
    platform::sound_output::use_alsa();
}

std::vector<std::string> Fake_Sound_Device::events() {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<uint8_t> Fake_Sound_Device::heard() {
    std::lock_guard lock(mutex_);
    return heard_;
}

platform::Wave_Format Fake_Sound_Device::format() {
    std::lock_guard lock(mutex_);
    return format_;
}

void Fake_Sound_Device::hold(Hold where) {
    std::lock_guard lock(mutex_);
    held_ = true;
    where_ = where;
}

void Fake_Sound_Device::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    // Wakes all waiters, because wait_until_held() and wait_while_held() sleep on the same
    // variable and a single wake-up could reach the wrong one.
    changed_.notify_all();
}

bool Fake_Sound_Device::wait_until_held() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return waiting_; });
}

// The caller must own the lock. The wait gives it up while sleeping, so the test can still call
// events() or release().
void Fake_Sound_Device::wait_while_held(std::unique_lock<std::mutex>& lock, Hold here) {
    if (!held_ || where_ != here) return;
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_; });
    waiting_ = false;
}

bool Fake_Sound_Device::open(const platform::Wave_Format& format) {
    std::unique_lock lock(mutex_);
    events_.push_back("open " + std::to_string(format.sample_rate) + "/" +
                      std::to_string(format.channels) + "/" +
                      std::to_string(format.bits_per_sample));
    wait_while_held(lock, Hold::Open);
    // Decided after the hold; a refused open keeps the earlier format and bytes.
    if (refuse_open) return false;
    format_ = format;
    heard_.clear();
    return true;
}

int64_t Fake_Sound_Device::write(std::span<const uint8_t> samples) {
    std::unique_lock lock(mutex_);
    // At 512 bytes per write, 1200 bytes are taken as 512, 512 and 176 over three calls; the
    // caller offers the rest again.
    const size_t taken = std::min(samples.size(), bytes_per_write);
    events_.push_back("write " + std::to_string(taken));
    wait_while_held(lock, Hold::Write);
    if (fail_writes) return -1;
    heard_.insert(heard_.end(), samples.begin(), samples.begin() + static_cast<ptrdiff_t>(taken));
    return static_cast<int64_t>(taken);
}

void Fake_Sound_Device::stop() {
    std::lock_guard lock(mutex_);
    events_.push_back("stop");
    heard_.clear();
}

void Fake_Sound_Device::close() {
    std::lock_guard lock(mutex_);
    events_.push_back("close");
}

}  // namespace test_support
