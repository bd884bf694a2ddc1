/*
 * Builds a whole AVI file in memory as byte strings and writes it out in one go. Small helpers
 * turn numbers, chunks and lists into bytes, and Write_Plain_Avi nests them into the header lists,
 * the movi list and the idx1 index. Index entries are noted while the movi list grows, since their
 * offsets are its length at that moment, and are strung into idx1 afterwards. Frame data is either
 * a single stub shared by all frame chunks or real DV frames obtained by running ffmpeg.
 */
#include "plain_avi.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_files {
namespace {

namespace fs = std::filesystem;

int Run(const std::string& command) {
    return std::system(command.c_str());
}

// Lowest byte first, as RIFF wants it whatever the host's byte order: 40000 (0x9C40) gives 40 9C
// 00 00.
std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Chunk(const std::string& id, const std::string& data) {
    return id + Le32(static_cast<uint32_t>(data.size())) + data + (data.size() % 2 ? "\0" : "");
}

// The size of a list counts its four-byte type too, hence the 4 added to the data.
std::string List(const std::string& type, const std::string& data) {
    return "LIST" + Le32(static_cast<uint32_t>(data.size() + 4)) + type + data;
}

// A DV frame's first bytes (its header block's id), the rest of the data zero.
std::string Dv_Frame_Start(int bytes) {
    std::string data(static_cast<std::size_t>(bytes), '\0');
    // The length 4 is given because the literal holds a zero byte, at which a plain C string would
    // end.
    data.replace(0, 4, std::string("\x1f\x07\0\x3f", 4));
    return data;
}

// That many frames of 25 fps PAL DV test picture, made with ffmpeg, each 144,000 bytes.
std::vector<std::string> Pal_Dv_Frames(int count) {
    constexpr std::size_t Dv_Frame_Bytes = 144'000;
    const fs::path dv = fs::temp_directory_path() / "kestrova-bench-frames.dv";
    if (Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -frames:v " +
            std::to_string(count) + " -target pal-dv -f dv '" + dv.string() + "'") != 0) {
        throw std::runtime_error("ffmpeg could not make " + dv.string());
    }
    std::ifstream in(dv, std::ios::binary);
    std::vector<std::string> frames(static_cast<std::size_t>(count),
                                    std::string(Dv_Frame_Bytes, '\0'));
    // A short read leaves the stream failed and the later reads do nothing, so the one test after
    // the loop covers every frame.
    for (std::string& frame : frames) in.read(frame.data(), Dv_Frame_Bytes);
    if (!in) throw std::runtime_error("ffmpeg made too few frames in " + dv.string());
    fs::remove(dv);
    return frames;
}

}  // namespace

fs::path Write_Plain_Avi(const Plain_Avi_Shape& shape) {
    const fs::path path = fs::temp_directory_path() / shape.file_name;
    const bool sound = shape.sound_bytes > 0;
    // 40000 is the microseconds a frame lasts at 25 fps.
    std::string avih = Le32(40000) + Le32(0) + Le32(0) + Le32(0x10) + Le32(Frames) + Le32(0) +
                       Le32(sound ? 2 : 1) + Le32(0) + Le32(720) + Le32(576);
    avih.resize(56, '\0');
    std::string strh =
        "vidsdvsd" + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(25) + Le32(0) + Le32(Frames);
    strh.resize(56, '\0');
    // These fields add up to the 40 bytes that the first of them states.
    const std::string strf = Le32(40) + Le32(720) + Le32(576) + std::string("\1\0\x18\0", 4) +
                             "dvsd" + Le32(144'000) + std::string(16, '\0');
    std::string streams = List("strl", Chunk("strh", strh) + Chunk("strf", strf));
    if (sound) {
        // 16-bit mono PCM at the rate that fills one sound chunk per frame: its sample size
        // is the scale, its bytes per second the rate, its length counted in samples.
        const auto per_second = static_cast<uint32_t>(shape.sound_bytes * 25);
        // With 52-byte sound chunks: 1,300 bytes a second, 650 samples a second and 90,000 * 26 =
        // 2,340,000 samples in all.
        std::string auds =
            "auds" + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(2) + Le32(per_second) + Le32(0) +
            Le32(static_cast<uint32_t>(Frames * (shape.sound_bytes / 2))) +
            Le32(static_cast<uint32_t>(shape.sound_bytes)) + Le32(0xFFFFFFFF) + Le32(2);
        auds.resize(56, '\0');
        const std::string wave = std::string("\1\0\1\0", 4) + Le32(per_second / 2) +
                                 Le32(per_second) + std::string("\2\0\x10\0\0\0", 6);
        streams += List("strl", Chunk("strh", auds) + Chunk("strf", wave));
    }
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + streams);

    const std::vector<std::string> frames = shape.dv_frames
                                                ? Pal_Dv_Frames(shape.frame_chunks)
                                                : std::vector{Dv_Frame_Start(shape.frame_bytes)};
    const std::string sound_data(static_cast<std::size_t>(shape.sound_bytes), '\0');
    const std::string junk =
        shape.junk_bytes > 0
            ? Chunk("JUNK", std::string(static_cast<std::size_t>(shape.junk_bytes), '\0'))
            : "";
    // The list type stands in the string from the start, so offsets taken from its length count
    // from that type: the first chunk is at 4.
    std::string movi = "movi";
    // The idx1 entry of each frame chunk and of the sound chunk behind it.
    std::vector<std::string> frame_entries;
    std::vector<std::string> sound_entries;
    const auto put = [&](const std::string& id, const std::string& data,
                         std::vector<std::string>& entries) {
        // The entry must be made before the chunk is appended, while the length still is the
        // chunk's offset. With 16-byte frames and nothing between them the second entry says 4 + 8
        // + 16 = 28. JUNK gets no entry but moves the offsets after it.
        entries.push_back(id + Le32(0x10) + Le32(static_cast<uint32_t>(movi.size())) +
                          Le32(static_cast<uint32_t>(data.size())));
        movi += Chunk(id, data);
        movi += junk;
    };
    for (int k = 0; k < shape.frame_chunks; ++k) {
        put("00dc", frames[static_cast<std::size_t>(k) % frames.size()], frame_entries);
        if (sound) put("01wb", sound_data, sound_entries);
    }
    std::string idx1;
    idx1.reserve((sound ? 32 : 16) * std::size_t{Frames});
    // Bytes 12 to 15 of an entry are its size; the chunk in the movi list keeps its true one.
    if (sound && shape.first_sound_entry_size > 0)
        sound_entries.front().replace(12, 4, Le32(shape.first_sound_entry_size));
    for (int i = 0; i < Frames; ++i) {
        // With 250 frame chunks, entry 250 names chunk 0 again. The shape must therefore hold at
        // least one frame chunk.
        const auto k = static_cast<std::size_t>(i % shape.frame_chunks);
        // Only the frame's entry is dropped; the sound entry of the same frame stays.
        if (i != shape.lost_entry) idx1 += frame_entries[k];
        if (sound) idx1 += sound_entries[k];
    }
    const std::string tail = shape.without_index ? std::string() : Chunk("idx1", idx1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The RIFF size counts "AVI ", the header list, the eight bytes of the movi list's own header,
    // its content and the index. The movi string already includes its type, so its length is the
    // list size as it stands.
    out << "RIFF" << Le32(static_cast<uint32_t>(4 + hdrl.size() + 8 + movi.size() + tail.size()))
        << "AVI " << hdrl << "LIST" << Le32(static_cast<uint32_t>(movi.size())) << movi << tail;
    if (!out) throw std::runtime_error("could not write " + path.string());
    return path;
}

}  // namespace bench_files
