/*
 * Gives each FFmpeg object kind a stateless deleter, which its unique_ptr alias carries in its
 * type. The pointer calls the deleter only when it holds something, so an empty handle is
 * harmless. Moving a handle passes the duty to free.
 */
#pragma once
// Owning handles of FFmpeg's objects: each is released with FFmpeg's own free call when
// its handle goes.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace platform::ffmpeg {

// The parameter is a copy, so FFmpeg clears this local pointer.
struct Format_Close {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct Codec_Context_Free {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct Frame_Free {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct Packet_Free {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct Scaler_Free {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using Format_Context_Ptr = std::unique_ptr<AVFormatContext, Format_Close>;
using Codec_Context_Ptr = std::unique_ptr<AVCodecContext, Codec_Context_Free>;
using Frame_Ptr = std::unique_ptr<AVFrame, Frame_Free>;
using Packet_Ptr = std::unique_ptr<AVPacket, Packet_Free>;
using Scaler_Ptr = std::unique_ptr<SwsContext, Scaler_Free>;

}  // namespace platform::ffmpeg
