#pragma once
// The capture component: the video sources of this computer by number, one of them opened
// at a time, run, paused and stopped, with properties by name, and one call to every
// advised sink per DV frame.
//
// Sources, numbered from 1 in this order ("video:1", "video:2", ...):
//   - the DV-file camera, when a file is set (set_dv_file_camera, or the environment
//     variable KESTROVA_DV_FILE_CAMERA): replays the whole frames of a raw .dv file at 25
//     frames a second, starting again at its end (NTSC frames are encoded as PAL frames);
//   - FireWire DV camcorders (libavdevice "iec61883");
//   - V4L2 video devices (libavdevice "video4linux2"); a device that does not deliver DV
//     has its pictures scaled to 720 × 576 and encoded as PAL DV frames;
//   - the built-in test-pattern camera: colour bars, a stripe that crosses the picture and
//     the frame's number as a row of blocks, 25 PAL DV frames a second. It is listed last,
//     so it is the camera when no other exists.
// There are no audio sources. The list is taken when a component is created.
//
// Frames are read on a reader thread of the component and handed to the sinks on the GUI
// thread (the application's main thread) through its event loop, so a sink runs between
// other window events. Components are made and called on the GUI thread. Each frame is stamped on arrival, on the reader thread, with the
// PC millisecond tick and the local time of day (platform/clock): a busy GUI thread delays
// the call, not the frame's time. At most Max_Pending_Frames wait for the GUI thread;
// further frames are dropped and counted. Frames that arrive after stop or pause are not
// delivered.
//
// For tests the component has a deterministic mode (use_manual_pump): no reader thread,
// no pacing; frames come only from pump(), which delivers them on the calling thread.
//
// A failing call raises platform::VbError whose number is the HRESULT the caller tests
// (Insufficient_resources when a device is busy), and keeps its text for last_error().
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::capture_device {

namespace errors {
// "Insufficient system resources exist to complete the requested service."
inline constexpr int32_t Insufficient_resources = static_cast<int32_t>(0x800705AAu);
// Any other failure of the component ("Unspecified error").
inline constexpr int32_t Unspecified = static_cast<int32_t>(0x80004005u);
// Unadvise with a cookie that names no sink.
inline constexpr int32_t No_connection = static_cast<int32_t>(0x80040200u);
}  // namespace errors

inline constexpr std::size_t PAL_frame_size = 144000;
inline constexpr int32_t Frame_interval_ms = 40;  // 25 frames a second
inline constexpr int32_t Max_Pending_Frames = 50;

// One event: the data is valid only during the call, so a sink copies what it keeps.
struct Capture_Event {
    std::span<const uint8_t> data;
    int32_t passed_on = 0;      // the frame's number since the component last ran, from 1
    int32_t arrival_tick = 0;   // PC milliseconds when the frame arrived
    int32_t arrival_local = 0;  // local milliseconds since midnight then
};

// The event interface a sink implements. Only DV frames are delivered; the picture and
// audio events have no source here.
class Video_Cap_Event {
  public:
    virtual ~Video_Cap_Event() = default;
    virtual void OnDVEvent(const Capture_Event& event) = 0;
    virtual void OnRGBEvent(const Capture_Event&) {}
    virtual void OnaudioEvent(const Capture_Event&) {}
};

namespace detail {
struct Component;
}

// One instance of the capture component.
class Video_Capture {
  public:
    Video_Capture();
    ~Video_Capture();
    Video_Capture(const Video_Capture&) = delete;
    Video_Capture& operator=(const Video_Capture&) = delete;

    // Adds a sink for the events; the cookie (above 0) takes it off again. A sink must be
    // unadvised, or the component released, before the sink ends.
    int32_t advise(Video_Cap_Event& sink);
    void unadvise(int32_t cookie);

    // "video:" or "audio:" and the source number from 1. Gives 0 when there is no such
    // source; otherwise the source is opened and selected (a running capture stops first).
    // A source that is there but cannot be opened raises.
    int32_t open_source(std::string_view source);

    // A property by name: "sourceFriendlyName", "sourceDevicePath", "sourceDescription",
    // "sourceId", "source" (its "video:N"), "Width" and "Height" of its picture,
    // "buildNumber"; also "framesDropped" (frames the GUI thread fell too far behind for)
    // and "framesIncomplete" (frames the source delivered short). The source's texts are
    // empty while none is selected. Another name raises.
    std::string property(std::string_view name) const;

    // Events start (again after pause or stop); raises when no source is selected.
    void run();
    // Events pause until the next run.
    void pause();
    // Events stop.
    void stop();

    // The text of the last failure; empty after a call that succeeded.
    std::string last_error() const;

  private:
    std::shared_ptr<detail::Component> component_;
};

// The DV-file camera's file; an empty path removes the camera. Until this is called the
// environment variable KESTROVA_DV_FILE_CAMERA names it. Components made later see it.
void set_dv_file_camera(const std::filesystem::path& file);
// Whether FireWire and V4L2 devices are looked for (on at start).
void scan_devices(bool on);
// Whether the test-pattern camera is listed (on at start).
void list_test_pattern(bool on);

// Test control.
namespace test {

// Frames come only from pump(), on the calling thread; no reader threads run.
void use_manual_pump(bool on);
bool manual_pump();

// Every component that runs delivers `frames` frames, one after the other, each stamped
// with the clock at its delivery. Returns the number of frames delivered.
int32_t pump(int32_t frames = 1);

// The calls a test can make fail.
enum class Call { Open, Run, Pause, Stop, Property, Advise };
// The next such call of any component raises VbError(number, description).
void fail_next(Call call, int32_t number, const std::string& description);

// A further source read through libavdevice/libavformat (listed before the test
// pattern), e.g. format "lavfi" with a filter graph; its frames are paced at 25 a second
// unless the pump delivers them.
void add_input_source(const std::string& format, const std::string& url,
                      const std::string& friendly_name, const std::string& description);

// Back to the start: reader threads, devices scanned, test pattern listed, the DV-file
// camera from the environment, no added sources, no failure pending.
void reset();

}  // namespace test

}  // namespace platform::capture_device
