/*
 * Opens the capture component's video sources by rising number until one does not open, picks out
 * the DV ones by their texts, then walks the audio sources the same way for the trace alone. One
 * error trap encloses the whole run, so a failure anywhere ends both walks. The DV slots are
 * filled during the video walk, the listing text is stored after it, and the DV count is published
 * only when everything has succeeded.
 */
#include "capture/Module_Num_Video_Devices.h"

#include <memory>
#include <string>

#include "capture/Module_capture_globals.h"
#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_times.h"
#include "core/mTrace.h"
#include "platform/capture_device.h"

namespace Module_Num_Video_Devices {
namespace {

namespace capture_device = platform::capture_device;

constexpr int16_t Sources_Walked = 10;
constexpr int16_t DV_Slots = 5;

// The device path and id stay empty after read_source; both walks fill them in afterwards.
struct Source_Texts {
    std::string source, friendly_name, description, device_path, id;
};

// Reads the five texts of the selected source in the order the listing takes them; the
// DV decision falls between the description and the device path.
Source_Texts read_source(capture_device::Video_Capture& component) {
    Source_Texts texts;
    texts.source = component.property("source");
    texts.friendly_name = component.property("sourceFriendlyName");
    texts.description = component.property("sourceDescription");
    return texts;
}

// The search respects case and matches inside words: "HDV" and "DVD" count, "Dv" does not.
bool is_DV(const Source_Texts& texts) {
    return texts.description.find("DV") != std::string::npos ||
           texts.friendly_name.find("DV") != std::string::npos;
}

void trace_source(const Source_Texts& texts, bool audio) {
    mTrace::Trace("source = ", texts.source);
    mTrace::Trace("FriendlyName = ", texts.friendly_name);
    mTrace::Trace("SourceDescription = ", texts.description);
    mTrace::Trace("DevicePath = ", texts.device_path);
    mTrace::Trace("sourceId = ", texts.id + (audio ? "\r\n" : ""));
}

}  // namespace

int16_t Num_video_devices() {
    namespace M = Module_capture;
    int16_t count = 0;
    Error_Trap trap("Num_video_devices", "Module", "Module_Num_Video_Devices");
    // Set before the component is made, so that a failure in making it already carries this text.
    trap.extra = "VornCap5 not properly installed!";
    const bool done = trap.run_always([&] {
        mTrace::Trace_String("*Num_video_devices");
        // Old results go first: a failed run then leaves the count at 0, even if some slots were
        // filled before the failure.
        M::g_DV_Sources.fill(0);
        M::g_DV_Source_Count = 0;
        mTrace::Trace("\r\nFound devices at: " +
                      Non_dependant::Display_Mill_Time(Non_dependant::Local_Mill_Time(), 0));
        auto component = std::make_unique<capture_device::Video_Capture>();
        trap.line = 10;
        mTrace::Trace("VornCap5 build = ", component->property("buildNumber"));
        mTrace::Trace_String("Video sources follow------------");
        std::string listing = "Video sources follow------------\r\n";
        trap.line = 20;
        for (int16_t n = 1; n <= Sources_Walked; ++n) {
            // The first number that does not open ends the walk, so a source numbered after a gap
            // is not listed.
            if (component->open_source("video:" + std::to_string(n)) == 0) break;
            Source_Texts texts = read_source(*component);
            if (is_DV(texts)) {
                // If sources 1 and 3 are DV, slot 1 holds 1 and slot 2 holds 3. The count goes on
                // rising past the slots: with six DV sources it is 6, so it must not be used
                // unchecked as an index into g_DV_Sources.
                ++count;
                // Slots beyond the fifth are not kept; the camera is always slot 1.
                if (count <= DV_Slots) M::g_DV_Sources[static_cast<std::size_t>(count)] = n;
            }
            texts.device_path = component->property("sourceDevicePath");
            texts.id = component->property("sourceId");
            listing += "Source  = " + texts.source + "\r\n";
            listing += "FriendlyName  = " + texts.friendly_name + "\r\n";
            listing += "SourceDescription  = " + texts.description + "\r\n";
            listing += "sourceDevicePath  = " + texts.device_path + "\r\n";
            listing += "sourceId  = " + texts.id + "\r\n";
            trace_source(texts, false);
        }
        mTrace::Trace_String("Video sources end------------");
        // Stored before the audio walk, so a failure there does not lose the video listing; a
        // failure during the video walk leaves the previous text in place.
        Module_canoe::g_Video_Sources_Text = listing;
        trap.line = 30;
        mTrace::Trace_String("Audio sources follow------------");
        for (int16_t n = 1; n <= Sources_Walked; ++n) {
            if (component->open_source("audio:" + std::to_string(n)) == 0) break;
            Source_Texts texts = read_source(*component);
            texts.device_path = component->property("sourceDevicePath");
            texts.id = component->property("sourceId");
            trace_source(texts, true);
        }
        mTrace::Trace_String("Audio sources end------------");
    });
    if (!done) return 0;
    M::g_DV_Source_Count = count;
    return count;
}

}  // namespace Module_Num_Video_Devices
