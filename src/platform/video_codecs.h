#pragma once
// Which video decoders this installation has, asked by four-character code. The codes
// map onto FFmpeg's decoders the way AVI files name them ("dvsd", "CDVC", "dv25" ...),
// without regard to letter case.
#include <functional>
#include <string>
#include <string_view>

namespace platform::video_codecs {

// The name of the decoder for the code ("dvvideo" for "dvsd"), or empty when the code is
// unknown, is not four characters long, or no decoder for it is built in.
std::string decoder_for_fourcc(std::string_view fourcc);

// Test control: answers come from `lookup` instead of FFmpeg; an empty function goes
// back to FFmpeg.
void set_lookup(std::function<std::string(std::string_view)> lookup);

}  // namespace platform::video_codecs
