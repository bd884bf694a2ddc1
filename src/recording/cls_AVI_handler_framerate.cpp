// Forcing the frame rate of an AVI recording: the microseconds-per-frame field of the
// main header, rewritten in the file together with the header records before it, as
// they were read at opening.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace err = platform::vb_err;

// RIFF header, hdrl list header, avih chunk header and the 56-byte main header.
constexpr std::size_t Leading_Header_Bytes = 88;

bool Holds_Code(std::span<const uint8_t> bytes, std::string_view code) {
    return bytes.size() >= code.size() &&
           std::equal(code.begin(), code.end(), bytes.begin(),
                      [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

}  // namespace

void cls_AVI_handler::Force_Framerate(int32_t fps) {
    if (fps == 0) platform::raise_error(err::Division_by_zero);
    const int32_t microseconds = vb::CLng(1'000'000.0 / fps);

    // Only the main header of an AVI file holds the field at byte 32; in any other
    // recording those bytes are something else and the write would destroy them.
    AVI_Headers& headers = st_.rec.avi.m_AVI_Headers;
    if (st_.rec.m_file_suffix != "avi" || !Holds_Code(headers.riff, "RIFF") ||
        !Holds_Code(headers.hdrl_list, "LIST") || !Holds_Code(headers.avih_chunk, "avih")) {
        platform::raise_error(err::Bad_file_mode,
                              "The recording has no AVI main header to set the frame rate in");
    }

    std::array<uint8_t, Leading_Header_Bytes> bytes{};
    auto out = bytes.begin();
    out = std::copy(headers.riff.begin(), headers.riff.end(), out);
    out = std::copy(headers.hdrl_list.begin(), headers.hdrl_list.end(), out);
    out = std::copy(headers.avih_chunk.begin(), headers.avih_chunk.end(), out);
    std::array<uint8_t, 56> main_header = headers.main_header;
    for (std::size_t i = 0; i < 4; ++i) {
        main_header[i] = static_cast<uint8_t>(static_cast<uint32_t>(microseconds) >> (8 * i));
    }
    std::copy(main_header.begin(), main_header.end(), out);

    st_.rec.file.write_at(1, bytes);
    headers.main_header = main_header;
}
