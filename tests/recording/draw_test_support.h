#pragma once
// The fixture of the drawing tests: a DV recording made by FFmpeg opened with a decoder
// that counts its calls, and FFmpeg's own decode of its frames and fields to compare the
// drawn pixels with.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/Image_Device_Context.h"
#include "platform/dv_codec.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace draw_test {

namespace fs = std::filesystem;
namespace dv = test_support::dv_fixtures;
namespace codec = platform::dv_codec;
using namespace recording_test;

constexpr int W = 720;
constexpr int H = 576;
constexpr std::size_t Row = W * 3;

class Draw_Test : public Recording_Test {
  protected:
    // Opens a copy of a DV file drawn with the fixture's decoder, whose calls are counted.
    void open(const fs::path& file, const std::string& name = "clip.dv") {
        fs::copy_file(file, path(name), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(rec.Open_File(path(name)));
        rec.Frame_decoder(&decoder);
        decodes_before = decoder.decode_calls();
    }

    // Frames decoded since opening (or since the count was last set back to 0).
    int64_t decodes() const { return decoder.decode_calls() - decodes_before; }
    void reset_decodes() { decodes_before = decoder.decode_calls(); }

    // Rows of FFmpeg's decode of frame k (from 1) of the PAL test pattern, the field's
    // lines doubled: field 1 (first in time) is the odd rows.
    static QImage ffmpeg_field(int frame, int field) {
        static const std::string all = dv::ffmpeg_rgb24(dv::pal_test_pattern());
        const char* base = all.data() + static_cast<std::size_t>(frame - 1) * Row * H;
        QImage out(W, H, QImage::Format_RGB888);
        for (int y = 0; y < H; ++y) {
            const int from = (y & ~1) + (field == 1 ? 1 : 0);
            std::memcpy(out.scanLine(y), base + static_cast<std::size_t>(from) * Row, Row);
        }
        return out;
    }

    // Turned a quarter turn clockwise: the top row becomes the right column.
    static QImage turned(const QImage& in) {
        QImage out(in.height(), in.width(), QImage::Format_RGB888);
        for (int y = 0; y < in.height(); ++y) {
            for (int x = 0; x < in.width(); ++x) {
                std::memcpy(out.scanLine(x) + (in.height() - 1 - y) * 3,
                            in.constScanLine(y) + x * 3, 3);
            }
        }
        return out;
    }

    // The field as a box in the screen's format shows it, upright or turned.
    static QImage shown_field(int frame, int field, bool rotate) {
        const QImage upright = ffmpeg_field(frame, field);
        return (rotate ? turned(upright) : upright).convertToFormat(QImage::Format_RGB32);
    }

    codec::DV_Decoder decoder;  // outlives rec, which draws with it
    cls_AVI_handler rec;
    int64_t decodes_before = 0;
};

// FFmpeg's decode of frame k (from 1) of the PAL test pattern.
inline QImage ffmpeg_frame(int frame) {
    static const std::string all = dv::ffmpeg_rgb24(dv::pal_test_pattern());
    return QImage(reinterpret_cast<const uchar*>(all.data()) +
                      static_cast<std::size_t>(frame - 1) * Row * H,
                  W, H, static_cast<qsizetype>(Row), QImage::Format_RGB888)
        .copy();
}

}  // namespace draw_test
