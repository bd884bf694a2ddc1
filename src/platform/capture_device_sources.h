#pragma once
// Inside the capture component: the list of video sources and the readers that give their
// frames. A reader is used by one thread at a time: the component's reader thread while it
// runs, or the thread that pumps frames in the manual mode.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::capture_device::detail {

struct Source_Entry {
    enum class Kind { DV_File, FireWire, V4L2, Input, Test_Pattern };
    Kind kind = Kind::Test_Pattern;
    std::string friendly_name;
    std::string description;
    std::string device_path;
    std::string id;
    std::string format;  // libavformat input format of the readers that use FFmpeg
    std::string url;
    bool live = false;  // a device that delivers at its own pace; other sources are paced
};

// What one read gave.
struct Read_Result {
    enum class Status { Frame, Not_ready, Failed };
    Status status = Status::Not_ready;
    std::vector<uint8_t> frame;  // one PAL DV frame when status is Frame
};

class Frame_Source {
  public:
    virtual ~Frame_Source() = default;
    // The next frame. Not_ready: a live device has none yet; Failed: the source cannot
    // give frames now (the text says why).
    virtual Read_Result next_frame() = 0;
    virtual const std::string& failure() const = 0;

    // Frames that came short from the source and were left out.
    std::atomic<int64_t> incomplete{0};
};

// The sources of this computer now, in their order (see capture_device.h).
std::vector<Source_Entry> build_catalogue();

// The list's settings back to their start (tests).
void reset_catalogue_settings();

// Opens the reader of a source; raises VbError (Insufficient_resources for a busy
// device, Unspecified otherwise) when it cannot.
std::unique_ptr<Frame_Source> open_frame_source(const Source_Entry& entry);

// The readers.
std::unique_ptr<Frame_Source> make_test_pattern_source();
// The DV-file camera's reader of a raw DV file; raises when the file is no DV file or
// holds no whole frame.
std::unique_ptr<Frame_Source> make_dv_file_source(const std::string& path);
// A libavformat/libavdevice input; `loop` starts a file again at its end.
std::unique_ptr<Frame_Source> make_input_source(const std::string& format, const std::string& url,
                                                bool live, bool loop);

// The test pattern's picture of frame `number` (720 × 576, RGB, rows top down).
std::vector<uint8_t> test_pattern_picture(int64_t number);

}  // namespace platform::capture_device::detail
