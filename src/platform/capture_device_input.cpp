// Sources read through FFmpeg's libavformat and libavdevice: DV files, FireWire DV
// camcorders, V4L2 devices and other inputs. Whole PAL DV frames are passed on as they
// come; every other picture (NTSC DV, a webcam's raw or MJPEG pictures) is decoded, scaled
// to 720 × 576 and encoded as a PAL DV frame. DV packets that are neither a whole PAL nor
// a whole NTSC frame are counted as incomplete and left out.
#include <cerrno>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "platform/capture_device.h"
#include "platform/capture_device_sources.h"
#include "platform/dv_codec.h"
#include "platform/ffmpeg_handles.h"
#include "platform/picture_view.h"
#include "platform/vb_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace platform::capture_device::detail {
namespace input_handles {

using namespace platform::ffmpeg;

// Turns an FFmpeg error code into readable text for the failure messages.
std::string av_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace input_handles

namespace {

using namespace input_handles;

constexpr int Out_width = dv_codec::Picture_width;
constexpr int Out_height = dv_codec::PAL_height;
// Packets read in one call before it gives up for now (other streams, short packets).
constexpr int Reads_per_call = 64;

// The static's initialiser runs once however many readers are opened, and C++ makes a second
// thread wait until it is done.
void register_devices() {
    static const bool registered = [] {
        avdevice_register_all();
        return true;
    }();
    (void)registered;
}

// The size is compared first, so the two header bytes are read only from a packet long enough to
// hold them.
bool is_pal_dv_frame(const AVPacket& packet) {
    return static_cast<std::size_t>(packet.size) == dv_codec::PAL_frame_size &&
           packet.data[0] == 0x1F && packet.data[1] == 0x07;
}

// Reads packets from one FFmpeg input and turns them into PAL DV frames. next_frame takes from the
// queue ready_; when that is empty, read_next pulls packets and take_packet either queues the
// bytes as they are or sends them through decode and encode_picture. Opening happens in the
// constructor, where errors leave as exceptions; during reading they become a Failed result with
// its text in failure_.
class Input_Source final : public Frame_Source {
  public:
    Input_Source(std::string format, std::string url, bool live, bool loop)
        : format_(std::move(format)), url_(std::move(url)), live_(live), loop_(loop) {
        open();
    }

    Read_Result next_frame() override {
        try {
            return read_next();
        } catch (const std::exception& e) {
            return failed(e.what());
        }
    }

    const std::string& failure() const override { return failure_; }

  private:
    // Frames already queued are handed out before another packet is read. The result starts as
    // Not_ready, so a plain return of it means "nothing yet", not an error.
    Read_Result read_next() {
        Read_Result result;
        bool rewound = false;
        // The limit keeps one call from running on without a picture: after 64 packets of, say,
        // sound, the caller gets Not_ready and can call again.
        for (int reads = 0; ready_.empty() && reads < Reads_per_call; ++reads) {
            const int rc = av_read_frame(input_.get(), packet_.get());
            if (rc == AVERROR(EAGAIN)) return result;  // a live device between frames
            // One restart per call. A second end of file in the same call means that the input
            // gave no picture after being reopened, and it is reported as a failure instead of
            // looping forever.
            if (rc == AVERROR_EOF && loop_ && !rewound) {
                rewound = true;
                if (!reopen()) return failed(failure_);
                continue;
            }
            if (rc < 0) return failed("Reading " + url_ + " failed: " + av_text(rc));
            take_packet();
            av_packet_unref(packet_.get());
            // take_packet returns nothing, so a missing decoder or scaler shows up through
            // failure_. Pictures queued before the trouble are still delivered first.
            if (!failure_.empty() && ready_.empty()) return failed(failure_);
        }
        if (ready_.empty()) return result;
        result.status = Read_Result::Status::Frame;
        result.frame = std::move(ready_.front());
        ready_.pop_front();
        return result;
    }

    // Busy device, no memory and no space left become Insufficient_resources, so callers can tell
    // them from an input that cannot be opened at all.
    [[noreturn]] void raise_open_failure(int rc) const {
        const bool busy = rc == AVERROR(EBUSY) || rc == AVERROR(ENOMEM) || rc == AVERROR(ENOSPC);
        raise_error(busy ? errors::Insufficient_resources : errors::Unspecified,
                    "Cannot open " + url_ + ": " + av_text(rc));
    }

    void open() {
        register_devices();
        const AVInputFormat* format = av_find_input_format(format_.c_str());
        if (!format) raise_error(errors::Unspecified, "FFmpeg has no input " + format_);
        AVFormatContext* context = avformat_alloc_context();
        if (!context) raise_error(errors::Insufficient_resources, "Out of memory");
        // With this flag a device that has no data makes av_read_frame return EAGAIN instead of
        // waiting, which read_next reports as Not_ready.
        if (live_) context->flags |= AVFMT_FLAG_NONBLOCK;
        if (const int rc = avformat_open_input(&context, url_.c_str(), format, nullptr); rc < 0)
            raise_open_failure(rc);  // the context is freed by the failed open
        // Ownership is taken after the open has succeeded; taken earlier, the handle would free a
        // context that a failed open had already freed.
        input_.reset(context);
        // The streams known from the header are tried first. Reading ahead with
        // avformat_find_stream_info costs time and is done only when no video stream shows up
        // there, after which the search is repeated.
        const int best = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (best < 0 && avformat_find_stream_info(context, nullptr) < 0)
            raise_error(errors::Unspecified, url_ + " holds no video");
        stream_ =
            best >= 0 ? best : av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0) raise_error(errors::Unspecified, url_ + " holds no video");
        packet_.reset(av_packet_alloc());
        picture_.reset(av_frame_alloc());
        if (!packet_ || !picture_) raise_error(errors::Insufficient_resources, "Out of memory");
        // A decoder made for the earlier opening is dropped; decode builds a new one from the new
        // stream's parameters at its first packet.
        decoder_.reset();
        failure_.clear();
    }

    // Starts the input again by closing and opening it, not by seeking. The old context goes
    // first, so the same input is not held open twice. Queue, scaler and encoder are kept.
    bool reopen() {
        try {
            input_.reset();
            open();
            return true;
        } catch (const VbError& e) {
            failure_ = e.description();
            return false;
        }
    }

    Read_Result failed(const std::string& why) {
        failure_ = why;
        Read_Result result;
        result.status = Read_Result::Status::Failed;
        return result;
    }

    // Sorts the packet in packet_. Other streams and empty packets are ignored without being
    // counted. A DV packet is queued unchanged, decoded, or counted as incomplete, depending on
    // its size and header; a packet of another codec goes to the decoder whatever its size.
    void take_packet() {
        const AVPacket& packet = *packet_;
        if (packet.stream_index != stream_ || packet.size <= 0) return;
        const AVCodecParameters& parameters = *input_->streams[stream_]->codecpar;
        if (parameters.codec_id == AV_CODEC_ID_DVVIDEO) {
            if (is_pal_dv_frame(packet)) {
                // The bytes are copied, because read_next releases the packet as soon as this
                // returns.
                ready_.emplace_back(packet.data, packet.data + packet.size);
                return;
            }
            const auto size = static_cast<std::size_t>(packet.size);
            if (size != dv_codec::PAL_frame_size && size != dv_codec::NTSC_frame_size) {
                ++incomplete;
                return;
            }
        }
        // Reached by NTSC frames, by PAL-sized DV packets without the expected first two bytes,
        // and by all other codecs.
        decode(parameters);
    }

    // Decodes the packet and encodes every picture it gives as a PAL DV frame.
    void decode(const AVCodecParameters& parameters) {
        // The context becomes decoder_ only once it is fully open, so a failure part way leaves
        // decoder_ empty and frees the context on return.
        if (!decoder_) {
            const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
            Codec_Context context(codec ? avcodec_alloc_context3(codec) : nullptr);
            if (!context || avcodec_parameters_to_context(context.get(), &parameters) < 0 ||
                avcodec_open2(context.get(), codec, nullptr) < 0) {
                failure_ = "No decoder for the pictures of " + url_;
                return;
            }
            decoder_ = std::move(context);
        }
        if (avcodec_send_packet(decoder_.get(), packet_.get()) < 0) {
            ++incomplete;
            return;
        }
        // One packet may give no picture, one or several. The loop ends at the first negative
        // code, which is also how the decoder says that it needs more data.
        while (avcodec_receive_frame(decoder_.get(), picture_.get()) >= 0) {
            encode_picture(*picture_);
            av_frame_unref(picture_.get());
        }
    }

    void encode_picture(const AVFrame& picture) {
        // The cached-context call returns the same scaler while size and format stay the same, and
        // otherwise frees it and makes another. The handle therefore gives up ownership before the
        // call and takes back whatever comes out.
        scaler_.reset(sws_getCachedContext(scaler_.release(), picture.width, picture.height,
                                           static_cast<AVPixelFormat>(picture.format), Out_width,
                                           Out_height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr,
                                           nullptr, nullptr));
        if (!scaler_) {
            failure_ = "Cannot convert the pictures of " + url_;
            return;
        }
        // Packed RGB has one plane of three bytes a pixel: 720 × 576 × 3 = 1,244,160 bytes, with
        // 2,160 in each row. The other three planes stay null.
        std::vector<uint8_t> rgb(static_cast<std::size_t>(Out_width) * Out_height * 3);
        uint8_t* planes[4] = {rgb.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {Out_width * 3, 0, 0, 0};
        sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, planes,
                  strides);
        ready_.push_back(
            encoder_.encode(Const_Picture_View(rgb, Out_width, Out_height, strides[0])));
    }

    using Codec_Context = Codec_Context_Ptr;

    std::string format_;
    std::string url_;
    bool live_;
    bool loop_;
    Format_Context_Ptr input_;
    // Index into the streams of input_; set anew by each open().
    int stream_ = -1;
    Packet_Ptr packet_;
    Frame_Ptr picture_;
    Codec_Context decoder_;
    Scaler_Ptr scaler_;
    dv_codec::DV_Encoder encoder_;
    // Finished PAL DV frames, oldest first, handed out one per call.
    std::deque<std::vector<uint8_t>> ready_;
    std::string failure_;
};

}  // namespace

std::unique_ptr<Frame_Source> make_input_source(const std::string& format, const std::string& url,
                                                bool live, bool loop) {
    return std::make_unique<Input_Source>(format, url, live, loop);
}

}  // namespace platform::capture_device::detail
