/*
 * Turns a four-character code into an FFmpeg decoder name, through a replaceable lookup function
 * that decoder_for_fourcc() calls.
 */
#include "platform/video_codecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform::video_codecs {
namespace {

std::string ffmpeg_decoder(std::string_view fourcc) {
    if (fourcc.size() != 4) return {};
    const unsigned tag = MKTAG(fourcc[0], fourcc[1], fourcc[2], fourcc[3]);
    // av_codec_get_id() walks the tables until a null pointer, so the list must end with one.
    const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
    const AVCodecID id = av_codec_get_id(tables, tag);
    if (id == AV_CODEC_ID_NONE) return {};
    const AVCodec* decoder = avcodec_find_decoder(id);
    return decoder ? std::string(decoder->name) : std::string();
}

// Returned by reference so that set_lookup() can replace the stored function, which starts as the
// FFmpeg lookup.
std::function<std::string(std::string_view)>& current() {
    static std::function<std::string(std::string_view)> lookup = ffmpeg_decoder;
    return lookup;
}

}  // namespace

std::string decoder_for_fourcc(std::string_view fourcc) {
    return current()(fourcc);
}

void set_lookup(std::function<std::string(std::string_view)> lookup) {
    current() = lookup ? std::move(lookup) : ffmpeg_decoder;
}

}  // namespace platform::video_codecs
