// Telling the operator that a frame cannot be shown: a frame the file does not hold where
// the recording says, and a frame the DV decoder refuses. Each such frame is told the
// first time it is met in an opening, with its number, the reason and the file; its place
// is kept and it is shown as a cleared picture, never as the frame shown before it.
#include <string>
#include <utility>
#include <vector>

#include "core/mTrace.h"
#include "platform/dv_codec.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace dv = platform::dv_codec;

// Why the decoder refuses a frame, as told in the message.
std::string Refusal_Reason(std::span<const uint8_t> frame) {
    switch (dv::check_frame(frame)) {
        case dv::Decode_Status::Wrong_frame_size:
            return "its " + std::to_string(frame.size()) + " bytes are not the size of a DV frame";
        case dv::Decode_Status::No_frame_start:
            return "its bytes do not begin as a DV frame does";
        case dv::Decode_Status::System_size_mismatch:
            return "its DV header names the other TV system than its size";
        default:
            return "the DV decoder cannot decode it";
    }
}

}  // namespace

void cls_AVI_handler::Tell_Unreadable_Frame(int32_t frame, const std::string& message) {
    if (!st_.rec.read.m_Told_Unreadable.insert(frame).second) return;
    if (st_.tells.depth > 0) {
        st_.tells.messages.push_back(message);
        return;
    }
    platform::prompts::message_box(message);
}

void cls_AVI_handler::Tell_Held_Frames() {
    if (st_.tells.depth > 0) --st_.tells.depth;
    if (st_.tells.depth > 0) return;
    // Taken first: a box runs the events, and a step among them holds and tells its own.
    const std::vector<std::string> messages = std::exchange(st_.tells.messages, {});
    for (const std::string& message : messages) platform::prompts::message_box(message);
}

void cls_AVI_handler::Tell_Refused_Frame(int32_t frame) {
    mTrace::Trace("*Frame refused by the DV decoder, frame ", frame);
    // Every frame of a recording in another codec is refused: that is told once for the
    // whole recording (under frame 0, which no frame has), not again at every frame.
    if (st_.rec.m_Not_DV_Codec) {
        Tell_Unreadable_Frame(0,
                              "The frames of this recording cannot be shown: its video is "
                              "coded as \"" +
                                  st_.rec.video_codec + "\", not as DV! " + st_.File_name);
        return;
    }
    Tell_Unreadable_Frame(frame, "Frame " + std::to_string(frame) + " cannot be read: " +
                                     Refusal_Reason(Frame_address()) + "! " + st_.File_name);
}
