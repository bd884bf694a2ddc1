// The capture component: source selection, run state, sinks, the reader thread that reads
// frames and queues them to the GUI thread, and the manual pump of the test mode.
#include "platform/capture_device.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/capture_device_sources.h"
#include "platform/clock.h"
#include "platform/dv_codec.h"
#include "platform/vb_error.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace platform::capture_device {
namespace detail {
namespace {

using Steady = std::chrono::steady_clock;

struct Pending_Failure {
    int32_t number = 0;
    std::string description;
};

struct Test_Settings {
    bool manual_pump = false;
    // One slot for each value of test::Call, indexed by it; a new value needs a larger array, or
    // at() throws.
    std::array<std::optional<Pending_Failure>, 6> failures;
};

Test_Settings& test_settings() {
    static Test_Settings s;
    return s;
}

// Raises the failure a test asked for, once.
void take_failure(test::Call call) {
    auto& slot = test_settings().failures.at(static_cast<std::size_t>(call));
    if (!slot) return;
    const Pending_Failure failure = *slot;
    // Emptied before raising, so the failure hits one call and the next goes through.
    slot.reset();
    raise_error(failure.number, failure.description);
}

// The source number of "video:N"; nothing for any other text.
std::optional<int32_t> video_number(std::string_view name, std::string_view kind) {
    // Also refuses the bare prefix without digits.
    if (name.size() <= kind.size() || name.substr(0, kind.size()) != kind) return std::nullopt;
    int64_t number = 0;
    for (const char c : name.substr(kind.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
        // Tested at every digit, so a long run of digits can't overflow the number.
        if (number > 1'000'000) return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

}  // namespace

// The state behind one Video_Capture, shared so that queued frames can hold a weak reference to
// it. The GUI thread owns the sinks, state and generation. The source and frame_number belong to
// the reader while it runs and to the GUI thread once halt() has joined it, which is why they need
// no lock.
struct Component : std::enable_shared_from_this<Component> {
    enum class State { Stopped, Running, Paused };

    // Not changed after construction, so numbers and the pointers from entry() stay good.
    std::vector<Source_Entry> catalogue = build_catalogue();
    int32_t selected = 0;  // number of the open source, 0 none
    std::unique_ptr<Frame_Source> source;
    std::vector<std::pair<int32_t, Video_Cap_Event*>> sinks;
    int32_t next_cookie = 1;
    State state = State::Stopped;
    std::string last_error;
    uint64_t generation = 0;  // raised at every stop or pause: queued frames then go stale
    int32_t frame_number = 0;

    // Frames queued for the GUI thread and not yet taken up there; post() checks it against the
    // limit.
    std::atomic<int32_t> pending{0};
    std::atomic<int64_t> dropped{0};
    std::thread reader;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop_requested = false;

    // The reader uses this object directly, and destroying a thread that is still joinable would
    // end the program.
    ~Component() { stop_reader(); }

    const Source_Entry* entry() const {
        return selected > 0 ? &catalogue.at(static_cast<std::size_t>(selected - 1)) : nullptr;
    }

    // Runs one call of the component: its failure is kept as the last error and raised.
    template <class Body>
    auto call(test::Call which, Body&& body) {
        try {
            // Inside the try, so a failure asked for by a test is recorded like a real one.
            take_failure(which);
            // A void result can't be stored in a variable, so such a body gets its own branch. In
            // both, the last error is cleared only after the body succeeded.
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                last_error.clear();
            } else {
                auto result = body();
                last_error.clear();
                return result;
            }
        } catch (const VbError& e) {
            last_error = e.description();
            throw;
        } catch (const std::exception& e) {
            last_error = e.what();
            // Callers thus see a single exception type, whatever the libraries below threw.
            raise_error(errors::Unspecified, last_error);
        }
    }

    void start_reader() {
        // In the test mode pump() fetches the frames instead.
        if (test_settings().manual_pump || reader.joinable()) return;
        {
            std::lock_guard lock(mutex);
            // stop_reader() leaves the flag set; without this the new thread would end at once.
            stop_requested = false;
        }
        // The thread keeps the generation of its start, which marks its frames. Live sources set
        // their own pace; the others are timed here. A source must be selected, as entry() is
        // dereferenced.
        reader = std::thread([this, weak = weak_from_this(), run = generation,
                              paced = !entry()->live] { read_frames(weak, run, paced); });
    }

    void stop_reader() {
        {
            std::lock_guard lock(mutex);
            stop_requested = true;
        }
        wake.notify_all();
        // Waits for a next_frame() call in progress to return. Must not be called on the reader
        // thread itself, which can't join itself.
        if (reader.joinable()) reader.join();
    }

    // Waits until `until` or a stop; true when stopped.
    bool wait_for_stop(Steady::time_point until) {
        std::unique_lock lock(mutex);
        // The flag is the condition, so a stop set before the wait isn't missed, and a time
        // already past just reads the flag.
        return wake.wait_until(lock, until, [this] { return stop_requested; });
    }

    // The reader thread. It never owns the component: frames go to the GUI thread with a
    // weak reference, and the component joins the thread before it ends.
    void read_frames(const std::weak_ptr<Component>& weak, uint64_t run, bool paced) {
        auto due = Steady::now();
        for (;;) {
            if (paced && wait_for_stop(due)) return;
            if (!paced && wait_for_stop(Steady::now())) return;
            Read_Result read = source->next_frame();
            if (read.status != Read_Result::Status::Frame) {
                // A source that is merely not ready is asked again soon; other results wait
                // longer, so the loop doesn't spin on a source that keeps failing.
                const auto pause = read.status == Read_Result::Status::Not_ready
                                       ? std::chrono::milliseconds(5)
                                       : std::chrono::milliseconds(100);
                if (wait_for_stop(Steady::now() + pause)) return;
                continue;
            }
            if (paced) {
                // Counted from the last due time, not from now, so small delays don't add up:
                // frames fall due at 0, 40, 80 ms. With a due time of 40 ms at 300 ms, it is more
                // than 200 behind and starts again from 300.
                due += std::chrono::milliseconds(Frame_interval_ms);
                // Fell far behind (a slow machine): go on from now instead of catching up.
                if (due < Steady::now() - std::chrono::milliseconds(200)) due = Steady::now();
            }
            const int32_t tick = clock::pc_milliseconds();
            const int32_t local = clock::local_milliseconds();
            // Counted before queuing, so a dropped frame leaves a gap in the numbers that sinks
            // see.
            const int32_t number = ++frame_number;
            try {
                post(weak, run, std::move(read.frame), number, tick, local);
            } catch (const std::exception&) {
                ++dropped;  // no memory for the queued frame
            }
        }
    }

    void post(const std::weak_ptr<Component>& weak, uint64_t run, std::vector<uint8_t> frame,
              int32_t number, int32_t tick, int32_t local) {
        QCoreApplication* app = QCoreApplication::instance();
        // fetch_add gives the count before this frame: 49 admits it as the fiftieth, 50 refuses
        // it.
        if (!app || pending.fetch_add(1) >= Max_Pending_Frames) {
            pending.fetch_sub(1);
            ++dropped;
            return;
        }
        // Shared, so that copying the queued call doesn't copy the frame's bytes.
        auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(frame));
        QMetaObject::invokeMethod(
            app,
            [weak, run, bytes, number, tick, local] {
                const std::shared_ptr<Component> self = weak.lock();
                if (!self) return;
                // Given back before the generation test, so stale frames free their places too.
                self->pending.fetch_sub(1);
                if (self->generation != run) return;  // stopped or paused since
                self->deliver(Capture_Event{*bytes, number, tick, local});
            },
            Qt::QueuedConnection);
    }

    // Hands a frame to every sink, on the GUI thread. A sink may stop, release or unadvise
    // the component during its call: the component stays alive to the end of the loop, and
    // a stopped component hands the frame to no further sink.
    void deliver(const Capture_Event& event) {
        // A sink that releases the Video_Capture drops its reference; this one keeps the members
        // used by the loop valid.
        const std::shared_ptr<Component> keep = shared_from_this();
        // A copy, since a sink that advises or unadvises would invalidate the iterators of the
        // original. A sink added meanwhile first gets the next frame.
        const auto advised = sinks;
        for (const auto& [cookie, sink] : advised) {
            if (state != State::Running) return;
            // A sink taken off by an earlier one may no longer exist, so its pointer in the copy
            // must not be used.
            const bool still = std::any_of(sinks.begin(), sinks.end(),
                                           [&](const auto& s) { return s.first == cookie; });
            if (!still) continue;
            // One failing sink doesn't keep the frame from the others, and no exception reaches
            // the Qt event loop.
            try {
                sink->OnDVEvent(event);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "capture sink failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "capture sink failed\n");
            }
        }
    }

    // One frame of the manual pump; false when the source gave none.
    bool pump_one() {
        Read_Result read = source->next_frame();
        if (read.status != Read_Result::Status::Frame) return false;
        deliver(Capture_Event{read.frame, ++frame_number, clock::pc_milliseconds(),
                              clock::local_milliseconds()});
        return true;
    }

    // The reader is joined first, so it can queue nothing more; raising the generation then makes
    // the frames already queued go stale.
    void halt(State to) {
        stop_reader();
        ++generation;
        state = to;
    }
};

namespace {

// Components alive, for the manual pump (GUI thread only).
std::vector<std::weak_ptr<Component>>& live_components() {
    // Weak, so the list keeps no component alive.
    static std::vector<std::weak_ptr<Component>> list;
    return list;
}

}  // namespace
}  // namespace detail

using detail::Component;

Video_Capture::Video_Capture() : component_(std::make_shared<Component>()) {
    auto& live = detail::live_components();
    std::erase_if(live, [](const auto& w) { return w.expired(); });
    live.push_back(component_);
}

Video_Capture::~Video_Capture() {
    // The component may outlive this object while deliver() holds it. Being stopped and without
    // sinks, it hands out nothing more.
    component_->halt(Component::State::Stopped);
    component_->sinks.clear();
}

int32_t Video_Capture::advise(Video_Cap_Event& sink) {
    return component_->call(test::Call::Advise, [&] {
        const int32_t cookie = component_->next_cookie++;
        // The sink is not owned; only its address is kept.
        component_->sinks.emplace_back(cookie, &sink);
        return cookie;
    });
}

void Video_Capture::unadvise(int32_t cookie) {
    // Shares the Advise slot, so a failure set for Advise hits whichever of the two calls comes
    // first.
    component_->call(test::Call::Advise, [&] {
        const auto erased =
            std::erase_if(component_->sinks, [&](const auto& s) { return s.first == cookie; });
        if (erased == 0) raise_error(errors::No_connection, "No sink has that cookie");
    });
}

int32_t Video_Capture::open_source(std::string_view source) {
    Component& c = *component_;
    return c.call(test::Call::Open, [&]() -> int32_t {
        // Comes before the name is read, so even an unknown source stops a running capture, though
        // the earlier source stays selected.
        if (c.state != Component::State::Stopped) c.halt(Component::State::Stopped);
        const auto number = detail::video_number(source, "video:");
        if (!number || *number < 1 || *number > static_cast<int32_t>(c.catalogue.size()))
            return 0;
        c.selected = 0;
        // The old source is released before the new one opens, which matters when both are the
        // same device. If opening raises, no source is selected.
        c.source.reset();
        c.source = detail::open_frame_source(c.catalogue.at(static_cast<std::size_t>(*number - 1)));
        c.selected = *number;
        return *number;
    });
}

std::string Video_Capture::property(std::string_view name) const {
    Component& c = *component_;
    // Reading a property also goes through call(), so it clears or sets the last error although
    // the method is const.
    return c.call(test::Call::Property, [&]() -> std::string {
        const detail::Source_Entry* entry = c.entry();
        const auto text = [&](const std::string detail::Source_Entry::*field) {
            return entry ? entry->*field : std::string();
        };
        if (name == "sourceFriendlyName") return text(&detail::Source_Entry::friendly_name);
        if (name == "sourceDevicePath") return text(&detail::Source_Entry::device_path);
        if (name == "sourceDescription") return text(&detail::Source_Entry::description);
        if (name == "sourceId") return text(&detail::Source_Entry::id);
        if (name == "source") return entry ? "video:" + std::to_string(c.selected) : "";
        if (name == "Width") return entry ? std::to_string(dv_codec::Picture_width) : "0";
        if (name == "Height") return entry ? std::to_string(dv_codec::PAL_height) : "0";
        if (name == "buildNumber") {
            // The version is packed with the major part above bit 16 and the minor in bits 8 to
            // 15: 0x010203 gives "1.2.3".
            const unsigned v = avdevice_version();
            return std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
                   std::to_string(v & 0xFF);
        }
        // Counted over the component's whole life; run() doesn't reset it.
        if (name == "framesDropped") return std::to_string(c.dropped.load());
        if (name == "framesIncomplete")
            return std::to_string(c.source ? c.source->incomplete.load() : 0);
        raise_error(errors::Unspecified, "Unknown property: " + std::string(name));
    });
}

void Video_Capture::run() {
    Component& c = *component_;
    c.call(test::Call::Run, [&] {
        if (!c.source) raise_error(errors::Unspecified, "No source is open");
        if (c.state == Component::State::Running) return;
        // Numbers go on after a pause and start again at 1 after a stop. No reader runs at this
        // point, so the plain write is allowed.
        if (c.state == Component::State::Stopped) c.frame_number = 0;
        c.state = Component::State::Running;
        c.start_reader();
    });
}

void Video_Capture::pause() {
    Component& c = *component_;
    c.call(test::Call::Pause, [&] {
        // Pausing a stopped component does nothing, so a later run() still counts from 1.
        if (c.state == Component::State::Running) c.halt(Component::State::Paused);
    });
}

void Video_Capture::stop() {
    Component& c = *component_;
    c.call(test::Call::Stop, [&] { c.halt(Component::State::Stopped); });
}

std::string Video_Capture::last_error() const {
    // Read directly, not through call(), which would clear the text.
    return component_->last_error;
}

namespace test {

void use_manual_pump(bool on) {
    // Looked at when a reader is about to start; one already running goes on.
    detail::test_settings().manual_pump = on;
}

bool manual_pump() {
    return detail::test_settings().manual_pump;
}

int32_t pump(int32_t frames) {
    int32_t delivered = 0;
    for (int32_t i = 0; i < frames; ++i) {
        // Strong references taken for each round, because a sink may create or release components
        // and so change the list during the calls. Two running components and 3 frames give at
        // most 6.
        std::vector<std::shared_ptr<Component>> running;
        for (const auto& weak : detail::live_components()) {
            if (auto c = weak.lock(); c && c->state == Component::State::Running && c->source)
                running.push_back(std::move(c));
        }
        for (const auto& c : running) {
            // An earlier component's sink may have stopped this one.
            if (c->state == Component::State::Running && c->pump_one()) ++delivered;
        }
    }
    return delivered;
}

void fail_next(Call call, int32_t number, const std::string& description) {
    // Replaces a failure still waiting for the same call.
    detail::test_settings().failures.at(static_cast<std::size_t>(call)) =
        detail::Pending_Failure{number, description};
}

void reset() {
    // Resets the settings only; components that exist keep their state, sinks and catalogue.
    detail::test_settings() = detail::Test_Settings{};
    detail::reset_catalogue_settings();
}

}  // namespace test
}  // namespace platform::capture_device
