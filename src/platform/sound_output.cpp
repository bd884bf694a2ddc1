/*
 * Plays sounds one at a time on a background thread. A caller's parsed and copied sound goes into
 * a one-place slot under the mutex; the thread takes it from there, opens or reuses the device and
 * feeds it. A request counter tells the thread that a newer sound has come, and a working flag
 * lets others wait for the end. Samples are written without the mutex held, so a new sound can be
 * handed over meanwhile.
 */
#include "platform/sound_output.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/alsa_sound_device.h"

namespace platform::sound_output {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// A sound handed to the player: its own copy of the samples.
struct Sound {
    Wave_Format format;
    std::vector<uint8_t> samples;

    // Whole milliseconds, rounded down: 176400 bytes of 16-bit stereo at 44100 Hz are 4 bytes a
    // frame, 44100 frames, 1000 ms. The format must have a nonzero frame size and sample rate, as
    // both are divisors.
    Steady::duration length() const {
        const auto frames =
            samples.size() / static_cast<size_t>(format.channels * format.bits_per_sample / 8);
        return std::chrono::milliseconds(frames * 1000 / static_cast<size_t>(format.sample_rate));
    }
};

enum class Outcome { Played, Stopped, No_device, Failed, Quit };

// A device that never hears anything longer than the sound plus this is taken as stuck.
constexpr auto Stuck_after = 2s;

class Player {
  public:
    Player() : make_(alsa_maker("default")), thread_([this](std::stop_token st) { run(st); }) {}

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The stop request wakes both of the thread's waits, since each is given the stop token.
    ~Player() {
        thread_.request_stop();
        thread_.join();
    }

    void play(std::unique_ptr<Sound> sound) {
        {
            std::lock_guard lock(mutex_);
            // A sound still waiting in the slot is replaced, so the newest one is what plays next.
            pending_ = std::move(sound);
            ++requested_;
            // Set here, not by the thread, so that a wait_until_idle right after play cannot
            // return before the thread has woken.
            working_ = true;
        }
        wake_.notify_all();
    }

    void wait_until_idle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !working_; });
    }

    Outcomes outcomes() {
        std::lock_guard lock(mutex_);
        return outcomes_;
    }

    void use(Device_Maker make) {
        // Must come before the lock, as it takes the same mutex. Going idle also closes the
        // device, so a later sound has to call the new maker.
        wait_until_idle();
        std::lock_guard lock(mutex_);
        make_ = std::move(make);
        outcomes_ = {};
    }

    static Device_Maker alsa_maker(std::string name) {
        return [name = std::move(name)] { return make_alsa_device(name); };
    }

  private:
    void run(std::stop_token st) {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, st, [&] { return pending_ != nullptr; });
            if (st.stop_requested()) break;
            const std::unique_ptr<Sound> sound = std::move(pending_);
            // Read under the same lock as the slot, so the number belongs to the sound just taken;
            // a later play makes the two differ.
            const uint64_t id = requested_;
            Device_Maker make = make_;
            // play_one locks the mutex itself, and play must be able to get in while a sound is
            // running.
            lock.unlock();
            const Outcome outcome = play_one(*sound, id, make, st);
            lock.lock();
            count(outcome);
            // With another sound waiting, the device stays open so that play_one can reuse it for
            // an equal format.
            if (!pending_) {
                close_device();
                working_ = false;
                idle_.notify_all();
            }
        }
        close_device();
        working_ = false;
        idle_.notify_all();
    }

    Outcome play_one(const Sound& sound, uint64_t id, const Device_Maker& make,
                     const std::stop_token& st) {
        const auto superseded = [&] {
            std::lock_guard lock(mutex_);
            return requested_ != id;
        };
        if (device_ && device_format_ == sound.format) {
            device_->stop();  // what is left of the sound before is not heard
        } else {
            close_device();
            if (make) device_ = make();
            if (!device_ || !device_->open(sound.format)) {
                device_.reset();
                return Outcome::No_device;
            }
            device_format_ = sound.format;
        }

        // One limit covers both loops below: a 3 s sound has 5 s from here to be handed over and
        // heard.
        const auto deadline = Steady::now() + sound.length() + Stuck_after;
        const std::span<const uint8_t> samples(sound.samples);
        size_t at = 0;
        while (at < samples.size()) {
            if (st.stop_requested()) return Outcome::Quit;
            if (superseded()) return Outcome::Stopped;
            const int64_t taken = device_->write(samples.subspan(at));
            if (taken < 0 || Steady::now() > deadline) return fail();
            // A write may take nothing; the loop then tries again until the deadline, checking for
            // a stop or a newer sound each time.
            at += static_cast<size_t>(taken);
        }
        while (device_->busy()) {
            if (Steady::now() > deadline) return fail();
            std::unique_lock lock(mutex_);
            // Looks at the device every 10 ms but wakes at once for a newer sound. False means a
            // timeout or a stop request, which the next check tells apart.
            if (wake_.wait_for(lock, st, 10ms, [&] { return requested_ != id; })) {
                return Outcome::Stopped;
            }
            if (st.stop_requested()) return Outcome::Quit;
        }
        return Outcome::Played;
    }

    Outcome fail() {
        close_device();
        return Outcome::Failed;
    }

    void close_device() {
        if (!device_) return;
        device_->close();
        device_.reset();
    }

    // Called with the mutex held, because outcomes() reads the same counts from other threads.
    void count(Outcome outcome) {
        switch (outcome) {
            case Outcome::Played:
                ++outcomes_.played;
                break;
            case Outcome::Stopped:
                ++outcomes_.stopped;
                break;
            case Outcome::No_device:
                ++outcomes_.no_device;
                break;
            case Outcome::Failed:
                ++outcomes_.failed;
                break;
            case Outcome::Quit:
                break;
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;  // a new sound, or the end of the program
    std::condition_variable idle_;      // nothing left to play
    std::unique_ptr<Sound> pending_;
    uint64_t requested_ = 0;  // number of sounds handed over so far
    bool working_ = false;
    Device_Maker make_;
    Outcomes outcomes_;

    // Used by the player thread only.
    std::unique_ptr<Device> device_;
    Wave_Format device_format_;

    std::jthread thread_;  // last: it starts once everything above exists
};

// Built on first use, which is also when the thread starts.
Player& player() {
    static Player instance;
    return instance;
}

}  // namespace

bool play_wave(std::span<const uint8_t> image) {
    const auto wave = parse_wave(image);
    if (!wave) return false;
    auto sound = std::make_unique<Sound>();
    sound->format = wave->format;
    sound->samples.assign(wave->samples.begin(), wave->samples.end());
    player().play(std::move(sound));
    return true;
}

Outcomes outcomes() {
    return player().outcomes();
}

void wait_until_idle() {
    player().wait_until_idle();
}

void use_alsa(const std::string& pcm_name) {
    player().use(Player::alsa_maker(pcm_name));
}

void use_device(Device_Maker make) {
    player().use(std::move(make));
}

}  // namespace platform::sound_output
