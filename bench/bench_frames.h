#pragma once
// The DV frames the benchmarks decode: the raw DV file named by KESTROVA_BENCH_DV when
// set (so that the figures can be set beside ffmpeg's on the same file), else 25 PAL
// frames of a moving synthetic picture made with our own encoder.
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dv_codec.h"

namespace bench {

struct Bench_Frames {
    std::vector<std::vector<uint8_t>> frames;
    std::string source;
};

inline QImage synthetic_picture(int index) {
    QImage picture(720, 576, QImage::Format_RGB888);
    for (int y = 0; y < 576; ++y) {
        uint8_t* row = picture.scanLine(y);
        for (int x = 0; x < 720; ++x) {
            row[3 * x] = static_cast<uint8_t>((x + 4 * index) ^ y);
            row[3 * x + 1] = static_cast<uint8_t>(y * 255 / 575);
            row[3 * x + 2] = static_cast<uint8_t>(((x / 45 + y / 48 + index) % 2) * 200);
        }
    }
    return picture;
}

inline const Bench_Frames& bench_frames() {
    static const Bench_Frames frames = [] {
        namespace dv = platform::dv_codec;
        Bench_Frames result;
        if (const char* file = std::getenv("KESTROVA_BENCH_DV"); file && *file) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            const std::size_t size =
                bytes.size() >= dv::PAL_frame_size &&
                        dv::frame_system(std::span(bytes).first(dv::PAL_frame_size)) ==
                            dv::DV_System::PAL
                    ? dv::PAL_frame_size
                    : dv::NTSC_frame_size;
            for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
                result.frames.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
            }
            result.source = file;
        }
        if (result.frames.empty()) {
            dv::DV_Encoder encoder;
            for (int i = 0; i < 25; ++i)
                result.frames.push_back(encoder.encode(synthetic_picture(i)));
            result.source = "synthetic PAL";
        }
        return result;
    }();
    return frames;
}

// The bench frames written once as a raw DV file of that name in the temporary folder.
inline std::string bench_dv_file(const std::string& name) {
    const auto file = std::filesystem::temp_directory_path() / name;
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const auto& frame : bench_frames().frames) {
            out.write(reinterpret_cast<const char*>(frame.data()),
                      static_cast<std::streamsize>(frame.size()));
        }
    }
    return file.string();
}

}  // namespace bench
