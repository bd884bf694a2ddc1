// The list of video sources: the DV-file camera, FireWire DV camcorders, V4L2 devices,
// sources added by tests and the test-pattern camera, and the readers that open them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_device.h"
#include "platform/capture_device_sources.h"
#include "platform/vb_error.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

namespace platform::capture_device {
namespace detail {
namespace {

namespace fs = std::filesystem;

// What build_catalogue reads when it makes the list. The setters further down change these values
// and a later build sees them; a list already handed out stays as it was.
struct Catalogue_Settings {
    std::optional<fs::path> dv_file;  // nothing: the environment names it
    bool scan = true;
    bool test_pattern = true;
    // Entries gathered by test::add_input_source, kept in the order they were added.
    std::vector<Source_Entry> added;
};

// A static inside the function is made on first use, so a call during another file's static
// initialisation still finds it ready. The single instance is shared by the setters and the
// builder.
Catalogue_Settings& settings() {
    static Catalogue_Settings s;
    return s;
}

// A path that was set wins even when it is empty: setting an empty path leaves the camera out
// although the environment names a file. The variable is looked up again at each call while no
// path is set.
fs::path dv_file_camera() {
    if (settings().dv_file) return *settings().dv_file;
    const char* named = std::getenv("KESTROVA_DV_FILE_CAMERA");
    return named ? fs::path(named) : fs::path();
}

// A missing or unreadable file gives an empty string, which the FireWire scan takes as "attribute
// not there".
std::string first_line(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The DV-file camera, listed when its file holds a whole DV frame.
void add_dv_file_camera(std::vector<Source_Entry>& list) {
    const fs::path file = dv_file_camera();
    if (file.empty()) return;
    Source_Entry entry;
    entry.kind = Source_Entry::Kind::DV_File;
    entry.friendly_name = "DV file camera";
    entry.description = "DV file replayed at 25 frames a second: " + file.filename().string();
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    // If the path cannot be made absolute, the path as given is kept instead of failing the whole
    // list.
    entry.device_path = (ec ? file : absolute).string();
    entry.id = "dvfile:" + file.filename().string();
    entry.url = entry.device_path;
    try {
        // The reader is built and dropped at once, as a check: its constructor raises when the
        // file does not start like a DV frame or is shorter than one.
        make_dv_file_source(entry.url);
    } catch (const VbError&) {
        return;  // not a DV file this component could replay
    }
    list.push_back(std::move(entry));
}

// FireWire camcorders: the remote nodes of the FireWire bus.
void add_firewire_cameras(std::vector<Source_Entry>& list) {
    if (!av_find_input_format("iec61883")) return;
    std::error_code ec;
    // With the error code passed in, a computer without this folder gives an empty loop rather
    // than an exception.
    for (const auto& node : fs::directory_iterator("/sys/bus/firewire/devices", ec)) {
        const fs::path folder = node.path();
        // The computer's own FireWire controller is also a node on the bus; it is no camera.
        if (first_line(folder / "is_local") == "1") continue;
        const std::string guid = first_line(folder / "guid");
        if (guid.empty()) continue;
        const std::string vendor = first_line(folder / "vendor_name");
        const std::string model = first_line(folder / "model_name");
        Source_Entry entry;
        entry.kind = Source_Entry::Kind::FireWire;
        // Joins what is known: vendor "A" and model "B" give "A B (FireWire DV)", vendor alone
        // gives "A (FireWire DV)", and neither gives "FireWire (FireWire DV)".
        std::string name = vendor.empty() ? model : model.empty() ? vendor : vendor + " " + model;
        entry.friendly_name = (name.empty() ? std::string("FireWire") : name) + " (FireWire DV)";
        entry.description = "FireWire DV camcorder (IEC 61883)";
        entry.device_path = "/dev/" + folder.filename().string();
        entry.id = "firewire:" + guid;
        entry.format = "iec61883";
        // The input is opened by the guid, not by the device path, which is built from the node's
        // folder name (fw1 gives /dev/fw1).
        entry.url = guid;
        entry.live = true;
        list.push_back(std::move(entry));
    }
}

// V4L2 capture devices, as libavdevice lists them.
void add_v4l2_devices(std::vector<Source_Entry>& list) {
    const AVInputFormat* format = av_find_input_format("video4linux2");
    if (!format) return;
    AVDeviceInfoList* devices = nullptr;
    if (avdevice_list_input_sources(format, nullptr, nullptr, &devices) < 0 || !devices) {
        avdevice_free_list_devices(&devices);
        return;
    }
    for (int i = 0; i < devices->nb_devices; ++i) {
        const AVDeviceInfo& device = *devices->devices[i];
        Source_Entry entry;
        entry.kind = Source_Entry::Kind::V4L2;
        // Filled before the friendly name, which falls back to it when the description is null or
        // empty.
        entry.device_path = device.device_name ? device.device_name : "";
        entry.friendly_name = device.device_description && *device.device_description
                                  ? device.device_description
                                  : entry.device_path;
        entry.description = "V4L2 video capture, delivered as PAL DV";
        entry.id = "v4l2:" + entry.device_path;
        entry.format = "video4linux2";
        entry.url = entry.device_path;
        entry.live = true;
        // Without a device name there would be no url to open, so such a device is dropped.
        if (!entry.device_path.empty()) list.push_back(std::move(entry));
    }
    avdevice_free_list_devices(&devices);
}

Source_Entry test_pattern_camera() {
    Source_Entry entry;
    entry.kind = Source_Entry::Kind::Test_Pattern;
    entry.friendly_name = "Kestrova test-pattern DV camera";
    entry.description = "Built-in DV test pattern, PAL 720 x 576, 25 frames a second";
    entry.device_path = "builtin:test-pattern";
    entry.id = "builtin-test-pattern";
    return entry;
}

}  // namespace

// The order here is the order of the list: DV file, FireWire, V4L2, added sources, test pattern.
// With scanning off, the two device steps are skipped and the others still run.
std::vector<Source_Entry> build_catalogue() {
    std::vector<Source_Entry> list;
    add_dv_file_camera(list);
    if (settings().scan) {
        avdevice_register_all();
        add_firewire_cameras(list);
        add_v4l2_devices(list);
    }
    list.insert(list.end(), settings().added.begin(), settings().added.end());
    if (settings().test_pattern) list.push_back(test_pattern_camera());
    return list;
}

// FireWire, V4L2 and Input entries share the FFmpeg reader. Its loop flag is the opposite of live:
// a file starts again at its end, while a device that ends is reported as failed.
std::unique_ptr<Frame_Source> open_frame_source(const Source_Entry& entry) {
    if (entry.kind == Source_Entry::Kind::Test_Pattern) return make_test_pattern_source();
    if (entry.kind == Source_Entry::Kind::DV_File) return make_dv_file_source(entry.url);
    return make_input_source(entry.format, entry.url, entry.live, !entry.live);
}

// Assigning a fresh value also empties the added sources and unsets the DV file, so the
// environment names it again.
void reset_catalogue_settings() {
    settings() = Catalogue_Settings{};
}

}  // namespace detail

void set_dv_file_camera(const std::filesystem::path& file) {
    detail::settings().dv_file = file;
}

void scan_devices(bool on) {
    detail::settings().scan = on;
}

void list_test_pattern(bool on) {
    detail::settings().test_pattern = on;
}

namespace test {

// The entry keeps live at false, so open_frame_source opens it as a looping, blocking input.
void add_input_source(const std::string& format, const std::string& url,
                      const std::string& friendly_name, const std::string& description) {
    detail::Source_Entry entry;
    entry.kind = detail::Source_Entry::Kind::Input;
    entry.friendly_name = friendly_name;
    entry.description = description;
    entry.device_path = format + ":" + url;
    entry.id = "input:" + url;
    entry.format = format;
    entry.url = url;
    detail::settings().added.push_back(std::move(entry));
}

}  // namespace test
}  // namespace platform::capture_device
