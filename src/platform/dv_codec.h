#pragma once
// The DV codec: turns one DV frame into a 24-bit picture and a picture into a DV frame,
// on FFmpeg's dvvideo codec and its scaler.
//
// A frame reaches the decoder only when it looks like a whole DV frame: 144,000 bytes of a
// PAL (625/50) frame or 120,000 bytes of an NTSC (525/60) frame, starting with the DIF
// header block id 0x1F 0x07, and with the system its header block names matching its size.
// The picture is decoded to 720 × 576 (PAL) or 720 × 480 (NTSC) RGB pixels, the same bytes
// FFmpeg's own tools give for "-pix_fmt rgb24".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/picture_view.h"

namespace platform::dv_codec {

inline constexpr std::size_t PAL_frame_size = 144000;
inline constexpr std::size_t NTSC_frame_size = 120000;
inline constexpr int Picture_width = 720;
inline constexpr int PAL_height = 576;
inline constexpr int NTSC_height = 480;

enum class DV_System { PAL, NTSC };

// The picture height and the frame size of a system.
int picture_height(DV_System system);
std::size_t frame_size(DV_System system);

// Why a frame was or was not decoded.
enum class Decode_Status {
    Decoded,
    Wrong_frame_size,      // neither 144,000 nor 120,000 bytes
    No_frame_start,        // does not begin with 0x1F 0x07
    System_size_mismatch,  // the header names PAL and the frame has NTSC's size, or back
    Wrong_picture_size,    // the target is not 720 × 576 (PAL) or 720 × 480 (NTSC)
    Decoder_failed,        // the decoder did not give a picture of the frame
};

// A one-line text for a status, for traces and messages.
std::string_view decode_status_text(Decode_Status status);

// The system of a frame, told from the frame itself; nothing when the frame would be
// refused (see Decode_Status).
std::optional<DV_System> frame_system(std::span<const uint8_t> frame);

// Checks a frame without decoding it: Decoded when the decoder would be given it.
Decode_Status check_frame(std::span<const uint8_t> frame);

// True when FFmpeg has a dvvideo decoder.
bool decoder_available();

// The decoder library's name and version as the running program loaded it
// ("libavcodec 59.37.100").
std::string library_version();

// The rows of the picture a decode fills: all of them, or only the even rows (0, 2, 4,
// ...) or the odd rows (1, 3, 5, ...), one field of the interlaced frame, or none (the
// frame is only decoded and kept). A field's rows are the bytes the whole picture's decode
// gives in those rows, converted at half the cost; the other rows keep what they held.
enum class Decode_Rows { All, Even, Odd, None };

// One decoder for one owner (a recording, the live display). Decodes on the calling
// thread with no frame threading, so the picture is ready when decode returns.
class DV_Decoder {
  public:
    DV_Decoder();
    ~DV_Decoder();
    DV_Decoder(DV_Decoder&&) noexcept;
    DV_Decoder& operator=(DV_Decoder&&) noexcept;
    DV_Decoder(const DV_Decoder&) = delete;
    DV_Decoder& operator=(const DV_Decoder&) = delete;

    // Decodes the frame into the target, which must be 720 pixels wide and as high as the
    // frame's system. On any status but Decoded the target is left as it was.
    Decode_Status decode(std::span<const uint8_t> frame, const Picture_View& target);

    // Decodes the frame and fills only the given rows of the target; the decoded frame is
    // kept, so that the other rows can be filled later without decoding it again.
    Decode_Status decode(std::span<const uint8_t> frame, const Picture_View& target,
                         Decode_Rows rows);

    // Fills the given rows of the target from the frame the last decode kept: Decoded, or
    // Decoder_failed when no frame is kept (none decoded yet, or the last decode failed)
    // and Wrong_picture_size when the target does not fit it; the target is then left as
    // it was.
    Decode_Status convert_kept(const Picture_View& target, Decode_Rows rows);

    // The field (Even or Odd rows) of the kept frame line-doubled into a 32-bit picture
    // of the frame's size in the screen's format: rows 2k and 2k + 1 both hold the field's
    // line k, each pixel 0xFFRRGGBB of the bytes the 24-bit conversion gives. Statuses as
    // convert_kept; rows other than Even and Odd are "Invalid procedure call".
    Decode_Status convert_kept_doubled(const Picture_View_32& target, Decode_Rows field);

    // The field's lines alone of the kept frame into a 32-bit picture of the frame's width
    // and half its height (line k of the field in row k), or with All the whole frame into
    // one of its size; each pixel 0xFFRRGGBB of the bytes the 24-bit conversion gives.
    // Statuses as convert_kept; None is "Invalid procedure call".
    Decode_Status convert_kept_field(const Picture_View_32& target, Decode_Rows field);

    // Rows first .. first + target.height - 1 of the kept frame into a 32-bit picture of
    // the frame's width, the same pixels the whole frame's conversion into 32 bits gives
    // them, so that a frame can be worked on a few rows at a time while they are in the
    // processor's cache. Only for frames whose chroma serves two rows (PAL's 4:2:0), with
    // `first` and the height even: Wrong_picture_size otherwise, and statuses as
    // convert_kept.
    Decode_Status convert_kept_rows_32(const Picture_View_32& target, int first);

    // Decodes the frame and keeps it without filling any picture; the statuses as decode
    // (never Wrong_picture_size).
    Decode_Status decode_kept(std::span<const uint8_t> frame);

    // Exchanges the frames the two decoders keep, with the statuses of their last decodes:
    // a frame decoded ahead by one decoder becomes the other's, as if it had decoded it.
    // Neither decoder's count of calls changes.
    void swap_kept(DV_Decoder& other) noexcept;

    // Decodes the frame into a new picture (Format_RGB888); a null image when refused.
    QImage decode(std::span<const uint8_t> frame);

    // The status of the last decode.
    Decode_Status last_status() const;

    // How many frames were handed to decode, refused or not.
    int64_t decode_calls() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Makes DV frames of pictures: a 720 × 576 picture gives a 144,000-byte PAL frame, a
// 720 × 480 picture a 120,000-byte NTSC frame. Other sizes raise "Invalid procedure call".
class DV_Encoder {
  public:
    DV_Encoder();
    ~DV_Encoder();
    DV_Encoder(DV_Encoder&&) noexcept;
    DV_Encoder& operator=(DV_Encoder&&) noexcept;
    DV_Encoder(const DV_Encoder&) = delete;
    DV_Encoder& operator=(const DV_Encoder&) = delete;

    std::vector<uint8_t> encode(const Const_Picture_View& picture);
    std::vector<uint8_t> encode(const QImage& picture);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::dv_codec
