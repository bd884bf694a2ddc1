#include "platform/dv_codec.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/ffmpeg_handles.h"
#include "platform/image_routines.h"
#include "platform/vb_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform::dv_codec {
// Named rather than anonymous: the decoder and encoder state classes hold these types.
namespace ffmpeg_handles {

// FFmpeg's command-line tools convert with bicubic scaler flags; the same flags give the
// same RGB bytes.
constexpr int Scaler_flags = SWS_BICUBIC;

using namespace platform::ffmpeg;

// A scaler kept between calls and rebuilt only when the conversion changes.
class Scaler {
  public:
    SwsContext* get(int width, int height, AVPixelFormat from, AVPixelFormat to) {
        context_.reset(sws_getCachedContext(context_.release(), width, height, from, width, height,
                                            to, Scaler_flags, nullptr, nullptr, nullptr));
        return context_.get();
    }

  private:
    Scaler_Ptr context_;
};

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace ffmpeg_handles

using namespace ffmpeg_handles;

int picture_height(DV_System system) {
    return system == DV_System::PAL ? PAL_height : NTSC_height;
}

std::size_t frame_size(DV_System system) {
    return system == DV_System::PAL ? PAL_frame_size : NTSC_frame_size;
}

std::string_view decode_status_text(Decode_Status status) {
    switch (status) {
        case Decode_Status::Decoded:
            return "DV frame decoded";
        case Decode_Status::Wrong_frame_size:
            return "Not a DV frame: a frame has 144,000 bytes (PAL) or 120,000 bytes (NTSC)";
        case Decode_Status::No_frame_start:
            return "Not a DV frame: the frame does not start with the DIF header block";
        case Decode_Status::System_size_mismatch:
            return "Damaged DV frame: its header names the other TV system than its size";
        case Decode_Status::Wrong_picture_size:
            return "The picture for the DV frame is not 720 x 576 (PAL) or 720 x 480 (NTSC)";
        case Decode_Status::Decoder_failed:
            return "The DV decoder could not decode the frame";
    }
    return "Unknown DV decode status";
}

Decode_Status check_frame(std::span<const uint8_t> frame) {
    if (frame.size() != PAL_frame_size && frame.size() != NTSC_frame_size) {
        return Decode_Status::Wrong_frame_size;
    }
    if (frame[0] != 0x1F || frame[1] != 0x07) return Decode_Status::No_frame_start;
    // Byte 3 of the header block: the DSF bit tells 625/50 (set) from 525/60.
    const bool pal = (frame[3] & 0x80) != 0;
    if (frame.size() != (pal ? PAL_frame_size : NTSC_frame_size)) {
        return Decode_Status::System_size_mismatch;
    }
    return Decode_Status::Decoded;
}

std::optional<DV_System> frame_system(std::span<const uint8_t> frame) {
    if (check_frame(frame) != Decode_Status::Decoded) return std::nullopt;
    return frame.size() == PAL_frame_size ? DV_System::PAL : DV_System::NTSC;
}

bool decoder_available() {
    return avcodec_find_decoder(AV_CODEC_ID_DVVIDEO) != nullptr;
}

std::string library_version() {
    const unsigned version = avcodec_version();
    return "libavcodec " + std::to_string(AV_VERSION_MAJOR(version)) + "." +
           std::to_string(AV_VERSION_MINOR(version)) + "." +
           std::to_string(AV_VERSION_MICRO(version));
}

// ---------------------------------------------------------------------------------------
// Decoder

struct DV_Decoder::State {
    Codec_Context_Ptr context;
    Frame_Ptr frame{av_frame_alloc()};
    Packet_Ptr packet{av_packet_alloc()};
    Scaler scaler;
    Scaler field_scaler;
    Scaler field_scaler_32;
    Scaler scaler_32;
    Scaler rows_scaler_32;
    Decode_Status last = Decode_Status::Decoded;
    bool open_failed = false;
    bool kept = false;  // `frame` holds the picture of the last decode
    int64_t calls = 0;

    // Opens the decoder on first use: one slice thread, no frame threading, so a frame
    // is decoded completely by the time the call returns.
    AVCodecContext* codec() {
        if (context || open_failed) return context.get();
        const AVCodec* dv = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
        Codec_Context_Ptr c(dv ? avcodec_alloc_context3(dv) : nullptr);
        if (c) {
            c->thread_count = 1;
            c->thread_type = 0;
            if (avcodec_open2(c.get(), dv, nullptr) == 0) context = std::move(c);
        }
        open_failed = !context;
        return context.get();
    }

    // Decodes into `frame`; true when it holds a picture of the expected size.
    bool decode(std::span<const uint8_t> bytes, int height) {
        kept = false;
        AVCodecContext* c = codec();
        if (!c || !frame || !packet) return false;
        av_packet_unref(packet.get());
        if (av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0) return false;
        std::memcpy(packet->data, bytes.data(), bytes.size());
        int rc = avcodec_send_packet(c, packet.get());
        av_packet_unref(packet.get());
        if (rc >= 0) rc = avcodec_receive_frame(c, frame.get());
        if (rc < 0) {
            avcodec_flush_buffers(c);
            return false;
        }
        return frame->width == Picture_width && frame->height == height;
    }

    // Checks the frame (and the target, when there is one), decodes it and fills the
    // target's rows; the frame is kept when that succeeded.
    Decode_Status decode_checked(std::span<const uint8_t> bytes, const Picture_View* target,
                                 Decode_Rows rows) {
        ++calls;
        kept = false;
        last = check_frame(bytes);
        if (last != Decode_Status::Decoded) return last;
        const int height = picture_height(*frame_system(bytes));
        if (target != nullptr &&
            (!is_valid(*target) || target->width != Picture_width || target->height != height)) {
            return last = Decode_Status::Wrong_picture_size;
        }
        if (!decode(bytes, height) || (target != nullptr && !convert(*target, rows))) {
            av_frame_unref(frame.get());
            return last = Decode_Status::Decoder_failed;
        }
        kept = true;
        return last;
    }

    // Converts the rows of the decoded frame into the target (of the frame's size).
    bool convert(const Picture_View& target, Decode_Rows rows) {
        if (rows == Decode_Rows::None) return true;
        const auto format = static_cast<AVPixelFormat>(frame->format);
        const int height = frame->height;
        if (rows != Decode_Rows::All) {
            if (convert_field(target.row(rows == Decode_Rows::Odd ? 1 : 0), 2 * target.stride, rows,
                              format, AV_PIX_FMT_RGB24)) {
                return true;
            }
            // A layout whose field cannot be converted on its own: every row is converted.
        }
        SwsContext* all = scaler.get(Picture_width, height, format, AV_PIX_FMT_RGB24);
        if (!all) return false;
        uint8_t* planes[4] = {target.row(0), nullptr, nullptr, nullptr};
        int strides[4] = {static_cast<int>(target.stride), 0, 0, 0};
        sws_scale(all, frame->data, frame->linesize, 0, height, planes, strides);
        return true;
    }

    // One field's rows alone: the field is handed to the scaler as a picture of half the
    // height whose lines are every second line of the frame. A chroma line of a 4:2:0
    // frame serves one line of each field, so there the field is a 4:2:2 picture of the
    // frame's chroma lines, and each of its lines meets the chroma line the whole frame's
    // conversion gives it; without vertical chroma subsampling the chroma lines are taken
    // every second line as well. False for other layouts.
    // The field's lines go to `out`, `out_stride` bytes apart, in the given pixel format.
    bool convert_field(uint8_t* out, std::ptrdiff_t out_stride, Decode_Rows rows,
                       AVPixelFormat format, AVPixelFormat out_format) {
        const int height = frame->height;
        AVPixelFormat field_format = format;
        bool chroma_shared = false;
        switch (format) {
            case AV_PIX_FMT_YUV420P:
                field_format = AV_PIX_FMT_YUV422P;
                chroma_shared = true;
                break;
            case AV_PIX_FMT_YUV411P:
            case AV_PIX_FMT_YUV422P:
                break;
            default:
                return false;
        }
        const int parity = rows == Decode_Rows::Odd ? 1 : 0;
        SwsContext* field = (out_format == AV_PIX_FMT_RGB24 ? field_scaler : field_scaler_32)
                                .get(Picture_width, height / 2, field_format, out_format);
        if (!field || height % 2 != 0) return false;
        const uint8_t* planes[4] = {frame->data[0] + std::ptrdiff_t{parity} * frame->linesize[0],
                                    frame->data[1], frame->data[2], nullptr};
        int strides[4] = {2 * frame->linesize[0], frame->linesize[1], frame->linesize[2], 0};
        if (!chroma_shared) {
            for (int plane = 1; plane <= 2; ++plane) {
                planes[plane] += std::ptrdiff_t{parity} * frame->linesize[plane];
                strides[plane] *= 2;
            }
        }
        uint8_t* out_planes[4] = {out, nullptr, nullptr, nullptr};
        int out_strides[4] = {static_cast<int>(out_stride), 0, 0, 0};
        sws_scale(field, planes, strides, 0, height / 2, out_planes, out_strides);
        return true;
    }
};

DV_Decoder::DV_Decoder() : state_(std::make_unique<State>()) {}
DV_Decoder::~DV_Decoder() = default;
DV_Decoder::DV_Decoder(DV_Decoder&&) noexcept = default;
DV_Decoder& DV_Decoder::operator=(DV_Decoder&&) noexcept = default;

Decode_Status DV_Decoder::decode(std::span<const uint8_t> frame, const Picture_View& target) {
    return decode(frame, target, Decode_Rows::All);
}

Decode_Status DV_Decoder::decode(std::span<const uint8_t> frame, const Picture_View& target,
                                 Decode_Rows rows) {
    return state_->decode_checked(frame, &target, rows);
}

Decode_Status DV_Decoder::decode_kept(std::span<const uint8_t> frame) {
    return state_->decode_checked(frame, nullptr, Decode_Rows::None);
}

void DV_Decoder::swap_kept(DV_Decoder& other) noexcept {
    State& a = *state_;
    State& b = *other.state_;
    // The frames' pictures are reference-counted buffers of their own: they outlive the
    // decoder that made them.
    std::swap(a.frame, b.frame);
    std::swap(a.kept, b.kept);
    std::swap(a.last, b.last);
}

Decode_Status DV_Decoder::convert_kept(const Picture_View& target, Decode_Rows rows) {
    auto& s = *state_;
    if (!s.kept) return Decode_Status::Decoder_failed;
    if (!is_valid(target) || target.width != s.frame->width || target.height != s.frame->height) {
        return Decode_Status::Wrong_picture_size;
    }
    return s.convert(target, rows) ? Decode_Status::Decoded : Decode_Status::Decoder_failed;
}

Decode_Status DV_Decoder::convert_kept_doubled(const Picture_View_32& target, Decode_Rows field) {
    auto& s = *state_;
    if (s.kept && is_valid(target) && target.height != s.frame->height) {
        return Decode_Status::Wrong_picture_size;
    }
    // The field's lines into the even rows, each copied to the odd row below it.
    Picture_View_32 even = target;
    even.height = (target.height + 1) / 2;
    even.stride = 2 * target.stride;
    if (target.height % 2 != 0) return Decode_Status::Wrong_picture_size;
    const Decode_Status status = convert_kept_field(even, field);
    if (status != Decode_Status::Decoded) return status;
    const auto row_bytes = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y + 1 < target.height; y += 2) {
        std::memcpy(target.row(y + 1), target.row(y), row_bytes);
    }
    return status;
}

Decode_Status DV_Decoder::convert_kept_field(const Picture_View_32& target, Decode_Rows field) {
    if (field == Decode_Rows::None) {
        raise_error(vb_err::Invalid_procedure_call,
                    "DV decoder: a 32-bit picture is made of the even, the odd or all rows");
    }
    auto& s = *state_;
    if (!s.kept) return Decode_Status::Decoder_failed;
    const bool all = field == Decode_Rows::All;
    const int height = s.frame->height;
    if (!is_valid(target) || target.width != s.frame->width ||
        target.height != (all ? height : height / 2) || height % 2 != 0) {
        return Decode_Status::Wrong_picture_size;
    }
    // PAL's 4:2:0 straight in the screen's byte order B, G, R, 255 (the scaler gives these
    // the same colours as the 24-bit picture). Other layouts, whose 32-bit conversion
    // differs from the 24-bit one in the last bit, go through 24-bit rows.
    const auto format = static_cast<AVPixelFormat>(s.frame->format);
    if (format == AV_PIX_FMT_YUV420P) {
        auto* out = reinterpret_cast<uint8_t*>(target.row(0));
        if (all) {
            SwsContext* whole = s.scaler_32.get(Picture_width, height, format, AV_PIX_FMT_BGRA);
            if (whole) {
                uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
                int strides[4] = {static_cast<int>(target.stride), 0, 0, 0};
                sws_scale(whole, s.frame->data, s.frame->linesize, 0, height, planes, strides);
                return Decode_Status::Decoded;
            }
        } else if (s.convert_field(out, target.stride, field, format, AV_PIX_FMT_BGRA)) {
            return Decode_Status::Decoded;
        }
    }
    QImage rows(s.frame->width, height, QImage::Format_RGB888);
    if (rows.isNull() || !s.convert(picture_view(rows), field)) {
        return Decode_Status::Decoder_failed;
    }
    const int first = field == Decode_Rows::Odd ? 1 : 0;
    const int step = all ? 1 : 2;
    for (int k = 0; k < target.height; ++k) {
        image_routines::RGB888_Row_To_RGB32(rows.constScanLine(first + step * k), target.row(k),
                                            target.width);
    }
    return Decode_Status::Decoded;
}

Decode_Status DV_Decoder::convert_kept_rows_32(const Picture_View_32& target, int first) {
    auto& s = *state_;
    if (!s.kept) return Decode_Status::Decoder_failed;
    const auto format = static_cast<AVPixelFormat>(s.frame->format);
    if (format != AV_PIX_FMT_YUV420P || !is_valid(target) || target.width != s.frame->width ||
        target.height <= 0 || first < 0 || first % 2 != 0 || target.height % 2 != 0 ||
        first + target.height > s.frame->height) {
        return Decode_Status::Wrong_picture_size;
    }
    // The rows are handed to the scaler as a picture of their own: their chroma rows
    // start at first / 2, as in the whole frame.
    SwsContext* rows = s.rows_scaler_32.get(Picture_width, target.height, format, AV_PIX_FMT_BGRA);
    if (!rows) return Decode_Status::Decoder_failed;
    const uint8_t* planes[4] = {s.frame->data[0] + std::ptrdiff_t{first} * s.frame->linesize[0],
                                s.frame->data[1] + std::ptrdiff_t{first / 2} * s.frame->linesize[1],
                                s.frame->data[2] + std::ptrdiff_t{first / 2} * s.frame->linesize[2],
                                nullptr};
    int strides[4] = {s.frame->linesize[0], s.frame->linesize[1], s.frame->linesize[2], 0};
    uint8_t* out[4] = {reinterpret_cast<uint8_t*>(target.row(0)), nullptr, nullptr, nullptr};
    int out_strides[4] = {static_cast<int>(target.stride), 0, 0, 0};
    sws_scale(rows, planes, strides, 0, target.height, out, out_strides);
    return Decode_Status::Decoded;
}

QImage DV_Decoder::decode(std::span<const uint8_t> frame) {
    // A frame refused before decoding meets an empty picture, and the decode says why.
    QImage picture;
    if (const auto system = frame_system(frame)) {
        picture = QImage(Picture_width, picture_height(*system), QImage::Format_RGB888);
        if (picture.isNull()) {
            state_->last = Decode_Status::Decoder_failed;
            return {};
        }
    }
    if (decode(frame, picture_view(picture)) != Decode_Status::Decoded) return {};
    return picture;
}

Decode_Status DV_Decoder::last_status() const {
    return state_->last;
}

int64_t DV_Decoder::decode_calls() const {
    return state_->calls;
}

// ---------------------------------------------------------------------------------------
// Encoder

struct DV_Encoder::State {
    struct System_Encoder {
        Codec_Context_Ptr context;
        Frame_Ptr frame;
        int64_t next_pts = 0;
    };
    System_Encoder pal, ntsc;
    Packet_Ptr packet{av_packet_alloc()};
    Scaler scaler;

    [[noreturn]] static void fail(const std::string& what) {
        raise_error(vb_err::Internal_error, "DV encoder: " + what);
    }

    System_Encoder& open(DV_System system) {
        System_Encoder& e = system == DV_System::PAL ? pal : ntsc;
        if (e.context) return e;
        const AVCodec* dv = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
        if (!dv) fail("FFmpeg has no dvvideo encoder");
        Codec_Context_Ptr c(avcodec_alloc_context3(dv));
        if (!c) fail("out of memory");
        c->width = Picture_width;
        c->height = picture_height(system);
        c->pix_fmt = system == DV_System::PAL ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
        c->framerate = system == DV_System::PAL ? AVRational{25, 1} : AVRational{30000, 1001};
        c->time_base = av_inv_q(c->framerate);
        c->sample_aspect_ratio = system == DV_System::PAL ? AVRational{16, 15} : AVRational{8, 9};
        c->field_order = AV_FIELD_BB;  // DV is bottom field first
        c->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
        c->thread_count = 1;
        if (const int rc = avcodec_open2(c.get(), dv, nullptr); rc < 0) {
            fail("cannot open the encoder: " + av_error_text(rc));
        }
        Frame_Ptr f(av_frame_alloc());
        if (!f) fail("out of memory");
        f->format = c->pix_fmt;
        f->width = c->width;
        f->height = c->height;
        if (av_frame_get_buffer(f.get(), 0) < 0) fail("out of memory");
        e.context = std::move(c);
        e.frame = std::move(f);
        return e;
    }
};

DV_Encoder::DV_Encoder() : state_(std::make_unique<State>()) {}
DV_Encoder::~DV_Encoder() = default;
DV_Encoder::DV_Encoder(DV_Encoder&&) noexcept = default;
DV_Encoder& DV_Encoder::operator=(DV_Encoder&&) noexcept = default;

std::vector<uint8_t> DV_Encoder::encode(const Const_Picture_View& picture) {
    require_valid(picture, "DV encoder");
    if (picture.width != Picture_width ||
        (picture.height != PAL_height && picture.height != NTSC_height)) {
        raise_error(vb_err::Invalid_procedure_call,
                    "DV encoder: a picture for a DV frame is 720 x 576 (PAL) or 720 x 480 "
                    "(NTSC), not " +
                        std::to_string(picture.width) + " x " + std::to_string(picture.height));
    }
    auto& s = *state_;
    const DV_System system = picture.height == PAL_height ? DV_System::PAL : DV_System::NTSC;
    auto& e = s.open(system);
    AVCodecContext* c = e.context.get();
    AVFrame* f = e.frame.get();
    if (!s.packet || av_frame_make_writable(f) < 0) State::fail("out of memory");

    SwsContext* scaler = s.scaler.get(c->width, c->height, AV_PIX_FMT_RGB24, c->pix_fmt);
    if (!scaler) State::fail("cannot convert the picture");
    const uint8_t* planes[4] = {picture.row(0), nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(picture.stride), 0, 0, 0};
    sws_scale(scaler, planes, strides, 0, c->height, f->data, f->linesize);
    f->pts = e.next_pts++;
    f->interlaced_frame = 1;
    f->top_field_first = 0;

    int rc = avcodec_send_frame(c, f);
    if (rc >= 0) rc = avcodec_receive_packet(c, s.packet.get());
    if (rc < 0) State::fail("cannot encode the picture: " + av_error_text(rc));
    std::vector<uint8_t> bytes(s.packet->data, s.packet->data + s.packet->size);
    av_packet_unref(s.packet.get());
    if (bytes.size() != frame_size(system)) {
        State::fail("the encoder made " + std::to_string(bytes.size()) + " bytes");
    }
    return bytes;
}

std::vector<uint8_t> DV_Encoder::encode(const QImage& picture) {
    if (picture.format() == QImage::Format_RGB888) return encode(picture_view(picture));
    return encode(picture_view(picture.convertToFormat(QImage::Format_RGB888)));
}

}  // namespace platform::dv_codec
