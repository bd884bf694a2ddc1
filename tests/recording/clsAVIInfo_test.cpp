/*
 * Feeds AVI files to clsAVIInfo and compares what it reports with ffprobe, with the bytes of the
 * file or with values worked out by hand. Files are either real DV clips from dv_avi or byte
 * strings put together with riff_builder, which the fixture writes into a temporary home before
 * ReadFile parses them. The getters then describe the file read last, so tests that read several
 * files with one instance also check that nothing of an earlier file remains. Failures come back
 * in three ways: a false result, a message through ReadError, or a VbError. The tests at the end
 * need no file and call the name and time conversions directly.
 */
#include "recording/clsAVIInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "platform/vb_error.h"
#include "recording/riff_builder.h"
#include "recording_test_support.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {
namespace fs = std::filesystem;
using namespace riff_builder;
using test_support::read_file;
using test_support::write_file;

using recording_test::dv_avi;

// ffprobe's facts of each stream, by codec type.
std::map<std::string, std::map<std::string, std::string>> ffprobe_streams(const fs::path& file) {
    // The compact format gives one line per stream with fields split by bars, so
    // "codec_type=video|width=720" becomes two facts stored under "video". A second stream of the
    // same type would replace the first.
    const auto probe = test_support::run_tool(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_tag_string,width,height,r_frame_rate,nb_frames,channels,"
         "sample_rate",
         "-of", "compact=p=0", file.string()});
    EXPECT_TRUE(probe.ok()) << probe.err;
    std::map<std::string, std::map<std::string, std::string>> streams;
    std::size_t start = 0;
    while (start < probe.out.size()) {
        std::size_t end = probe.out.find('\n', start);
        // The last line may lack its newline; it then ends with the output.
        if (end == std::string::npos) end = probe.out.size();
        std::map<std::string, std::string> facts;
        std::size_t field = start;
        while (field < end) {
            std::size_t bar = probe.out.find('|', field);
            // A bar found beyond the line's end belongs to a later stream, so the field is cut at
            // the line's end.
            if (bar == std::string::npos || bar > end) bar = end;
            const std::string item = probe.out.substr(field, bar - field);
            if (const auto eq = item.find('='); eq != std::string::npos)
                facts[item.substr(0, eq)] = item.substr(eq + 1);
            field = bar + 1;
        }
        // Lines without a codec type are left out, since there is no key to file them under.
        if (facts.count("codec_type")) streams[facts["codec_type"]] = facts;
        start = end + 1;
    }
    return streams;
}

// Integer division drops the fraction, as FrameRate does: "30000/1001" gives 29 and "25/1" gives
// 25. The text must hold a slash and a denominator other than 0.
int32_t whole_rate(const std::string& fraction) {
    const auto slash = fraction.find('/');
    return std::stoi(fraction.substr(0, slash)) / std::stoi(fraction.substr(slash + 1));
}

// Copying the bytes lets the offset be unaligned. The value comes out in the host's byte order, so
// this relies on a little-endian machine, and the caller must keep at + 4 within the string.
uint32_t le32_at(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The rounded sizes of the "JUNK" chunks in a file's header area, found by their code.
int32_t junk_bytes_before(const std::string& bytes, std::size_t end) {
    int32_t sum = 0;
    // When no code is left, find returns npos, which is not below end, and the loop stops. Odd
    // sizes are rounded up to the even length a RIFF chunk takes up, so 7 counts as 8.
    for (auto at = bytes.find("JUNK"); at < end; at = bytes.find("JUNK", at + 4))
        sum += static_cast<int32_t>((le32_at(bytes, at + 4) + 1) / 2 * 2);
    return sum;
}

// Gives each test a temporary home and one clsAVIInfo. The instance lives through the whole test,
// so reads that follow one another work on the same state.
class clsAVIInfo_Test : public test_support::Temp_Home_Test {
  protected:
    // Reads the file and keeps the ReadError messages it raised.
    bool read(const std::string& bytes, const std::string& name = "x.avi") {
        // The default name is the same for each call, so a later read in a test replaces the
        // earlier file.
        const fs::path file = home() / name;
        write_file(file, bytes);
        return read(file);
    }
    // Clearing the list first means that errors holds the messages of the latest read and no
    // others. The messages stay readable after a read that throws.
    bool read(const fs::path& file) {
        errors.clear();
        info.ReadError = [this](const std::string& message) { errors.push_back(message); };
        return info.ReadFile(file.string());
    }

    clsAVIInfo info;
    std::vector<std::string> errors;
};

// The header list of a one-stream video file.
std::string video_header(const Main_Header& main, std::string_view handler,
                         const Bitmap_Header& bitmap) {
    // The stream header stands before the format chunk because its type, here "vids", tells what
    // structure the format chunk holds.
    return list("hdrl", avih(main) + list("strl", strh("vids", handler) +
                                                      chunk("strf", bitmap_header(bitmap))));
}

// Two frame chunks of 100 bytes. The frame counts the tests expect come from the main header and
// not from these chunks: PlainAviHeaderWalk writes 62 there and gets 62 back.
std::string small_movie() {
    return list("movi",
                chunk("00dc", std::string(100, 'v')) + chunk("00dc", std::string(100, 'w')));
}

TEST_F(clsAVIInfo_Test, DvAviFromFfmpegMatchesFfprobe) {
    // The PAL clip comes again after the NTSC one, so that a height or rate left over from the
    // file before would show.
    for (const fs::path& file : {dv_avi("pal", 6), dv_avi("ntsc", 6), dv_avi("pal", 6)}) {
        const std::string system = file.filename().string();  // one instance for all
        const std::string bytes = read_file(file);
        auto streams = ffprobe_streams(file);
        auto& video = streams["video"];
        auto& audio = streams["audio"];
        ASSERT_FALSE(video.empty());
        ASSERT_FALSE(audio.empty());

        ASSERT_TRUE(read(file)) << system;
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(info.AVI_valid());
        EXPECT_FALSE(info.iavs());
        EXPECT_EQ(info.Width(), std::stoi(video["width"])) << system;
        EXPECT_EQ(info.Height(), std::stoi(video["height"])) << system;
        EXPECT_EQ(info.FrameRate(), whole_rate(video["r_frame_rate"])) << system;
        EXPECT_EQ(info.NumFrames(), std::stoi(video["nb_frames"])) << system;
        EXPECT_EQ(info.VideoCodec(), video["codec_tag_string"]);
        EXPECT_EQ(info.CodecToName(info.VideoCodec()), "Pinacle systems DV");
        EXPECT_EQ(info.BitDepth(), 24);
        EXPECT_EQ(info.NumStreams(), 2);
        // So short a clip lasts less than half a second, which rounds to 0.
        EXPECT_EQ(info.PlayLength(), 0);
        EXPECT_TRUE(info.HasAudio());
        EXPECT_EQ(info.Channels(), std::stoi(audio["channels"]));
        EXPECT_EQ(info.SamplesPerSec(), std::stoi(audio["sample_rate"]));
        // The factor 2 is the bytes of one 16-bit PCM sample.
        EXPECT_EQ(info.BytePerSec(), info.SamplesPerSec() * info.Channels() * 2);
        EXPECT_EQ(info.AudioFormat(), "Microsoft PCM");
        EXPECT_EQ(info.fileName(), file.string());
        EXPECT_EQ(info.FileSize(), static_cast<int64_t>(bytes.size()));
        // The RIFF size leaves out the 8 bytes of the code and of the size field itself.
        EXPECT_EQ(info.RIFFsize(), static_cast<int32_t>(bytes.size() - 8));
        // The main header's data starts at offset 32: 12 bytes of RIFF header, 12 of list header
        // and 8 of chunk header. This value is one above that offset, whereas MovieOffset counts
        // from 0.
        EXPECT_EQ(info.AVIINFO_addr(), 33);

        // MovieOffset points at the list's type code "movi". The list's own code therefore stands
        // 8 bytes before it and the size field 4 bytes before it.
        const auto movie = static_cast<std::size_t>(info.MovieOffset());
        EXPECT_EQ(bytes.substr(movie - 8, 4), "LIST");
        EXPECT_EQ(bytes.substr(movie, 4), "movi");
        // A list's size counts from its type code, so adding it to the movie offset gives the
        // first byte behind the list, where the index chunk starts.
        const std::size_t index = movie + le32_at(bytes, movie - 4);
        EXPECT_EQ(info.IndexOffset(), static_cast<int32_t>(index));
        EXPECT_EQ(bytes.substr(index, 4), "idx1");
        EXPECT_EQ(info.PadBytes(), junk_bytes_before(bytes, movie));

        // The address leads to the stored bitmap header, in which the width stands at byte 4 and
        // the compression code at byte 16.
        const uint8_t* bmi = info.bmi_address();
        ASSERT_NE(bmi, nullptr);
        int32_t bmi_width = 0;
        std::memcpy(&bmi_width, bmi + 4, 4);
        EXPECT_EQ(bmi_width, info.Width());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bmi) + 16, 4), "dvsd");
    }
}

TEST_F(clsAVIInfo_Test, PlainAviHeaderWalk) {
    // 40000 microseconds per frame make 1000000 / 40000 = 25 frames per second, and 62 frames then
    // last 2.48 seconds.
    Main_Header main{.micro_sec_per_frame = 40000,
                     .total_frames = 62,
                     .streams = 2,
                     .width = 320,
                     .height = 240};
    const std::string header = list(
        "hdrl",
        avih(main) +
            list("strl",
                 strh("vids", "MJPG") +
                     chunk("strf",
                           bitmap_header({.width = 320, .height = 240, .compression = "MJPG"}))) +
            list("strl", strh("auds", std::string(4, '\0')) +
                             chunk("strf", wave_format({.tag = 0x55,
                                                        .channels = 1,
                                                        .samples_per_sec = 22050,
                                                        .bytes_per_sec = 4000}))));
    // The lengths 14 and 7 include the closing NUL, as INFO texts are stored with it. QueryInfo is
    // expected to return the text without it.
    const std::string info_list = list("INFO", chunk("ISFT", std::string("Kestrova test\0", 14)) +
                                                   chunk("INAM", std::string("Heat 1\0", 7)));
    // The size field says 7 while 8 bytes follow, the last one being the pad byte. A walk that
    // stepped on by 7 would miss the movie list.
    const std::string before_movie = header + info_list + raw_chunk("JUNK", 7, std::string(8, 0));
    const std::string file =
        riff_avi(before_movie + small_movie() + chunk("idx1", std::string(32, '\0')));

    ASSERT_TRUE(read(file));
    EXPECT_TRUE(errors.empty());
    // The 12 bytes are the RIFF code, its size and the form type; the 8 are the code and size of
    // the movie list, which stand before "movi".
    const std::size_t movie = 12 + before_movie.size() + 8;
    EXPECT_EQ(file.substr(movie, 4), "movi");
    EXPECT_EQ(info.MovieOffset(), static_cast<int32_t>(movie));
    // The index offset points at the chunk's code, not at its data.
    EXPECT_EQ(info.IndexOffset(), static_cast<int32_t>(file.find("idx1")));
    EXPECT_EQ(info.PadBytes(), 8);  // a size of 7 is walked as 8
    EXPECT_EQ(info.Width(), 320);
    EXPECT_EQ(info.Height(), 240);
    EXPECT_EQ(info.FrameRate(), 25);
    EXPECT_EQ(info.NumFrames(), 62);
    EXPECT_EQ(info.NumStreams(), 2);
    EXPECT_EQ(info.PlayLength(), 2);  // 2.48 s
    EXPECT_EQ(info.VideoCodec(), "MJPG");
    EXPECT_EQ(info.CodecToName(info.VideoCodec()), "IBM Motion JPEG including Huffman Tables");
    // The four NULs of the audio handler are kept as they are. A video handler of four NULs gives
    // way to the format's compression code, as VideoFormats checks.
    EXPECT_EQ(info.AudioCodec(), std::string(4, '\0'));
    EXPECT_EQ(info.AudioFormat(), "MPEG Layer-3");
    EXPECT_EQ(info.Channels(), 1);
    EXPECT_EQ(info.SamplesPerSec(), 22050);
    EXPECT_EQ(info.BytePerSec(), 4000);

    // The old element shows that the codes found replace what the array held instead of being
    // added to it.
    std::vector<int32_t> codes{99};
    ASSERT_EQ(info.GetInfoList(codes), 2);
    EXPECT_EQ(codes, (std::vector<int32_t>{info.FourCCToLong("ISFT"), info.FourCCToLong("INAM")}));
    EXPECT_EQ(info.QueryInfo(codes[0]), "Kestrova test");
    EXPECT_EQ(info.QueryInfo(codes[1]), "Heat 1");
    EXPECT_EQ(info.QueryInfo(info.FourCCToLong("ICMT")), "");
    EXPECT_EQ(info.GetInfoName(codes[0]), "Software");
    EXPECT_EQ(info.GetInfoName(codes[1]), "Name/Title");
}

// The movie list is the first that stands in no other list, behind the header list: a
// chunk inside the header list whose size runs past the list's end (even beyond 2 GB), a
// movi list inside the header list, or one in the remains of another file behind the RIFF
// list do not move it.
TEST_F(clsAVIInfo_Test, MovieListIsTheFirstBehindTheHeaderList) {
    // The stream list and main header are the same in each case; the cases differ in what follows
    // them inside the header list or behind the RIFF list.
    const std::string strl = list(
        "strl", strh("vids", "dvsd") + chunk("strf", bitmap_header({.width = 720, .height = 576})));
    const std::string main = avih({.total_frames = 2, .width = 720, .height = 576});
    const std::string copy = list("movi", chunk("00dc", std::string(100, 'c')));
    struct Case {
        const char* name;
        std::string header;
        std::string behind;  // the RIFF list
    };
    for (const Case& c : {
             // The chunk claims 65536 bytes but holds 8. Followed blindly, that size would lead
             // past the whole file, so the walk has to go on from the end of the header list.
             Case{"a size damaged",
                  list("hdrl", main + strl + raw_chunk("JUNK", 0x10000, "12345678")), ""},
             Case{"a movi list inside",
                  list("hdrl", main + strl + copy + raw_chunk("JUNK", 0x10000, "12345678")), ""},
             Case{"a movi list inside, then a size beyond 2 GB",
                  list("hdrl", main + strl + copy + raw_chunk("JUNK", 0xF000'0000u, "12345678")),
                  ""},
             Case{"another file's remains behind", list("hdrl", main + strl), copy},
         }) {
        // These extra bytes are added outside riff_avi and so lie behind the RIFF list.
        const std::string file = riff_avi(c.header + small_movie()) + c.behind;
        ASSERT_TRUE(read(file)) << c.name;
        const std::size_t movie = 12 + c.header.size() + 8;
        // Checks the test's own arithmetic first, so that a mismatch below can be put down to the
        // reader.
        ASSERT_EQ(file.substr(movie, 4), "movi") << c.name;
        EXPECT_EQ(info.MovieOffset(), static_cast<int32_t>(movie)) << c.name;
        EXPECT_EQ(info.NumFrames(), 2) << c.name;
    }
}

TEST_F(clsAVIInfo_Test, ChunksAroundTheMovieAndTheInfoList) {
    const std::string header = video_header({.total_frames = 2}, "dvsd", {});
    // A chunk after the movie other than the index.
    ASSERT_TRUE(read(riff_avi(header + small_movie() + chunk("JUNK", std::string(10, 0)) +
                              chunk("idx1", std::string(16, 0)))));
    // The JUNK chunk between movie and index is stepped over and the index still found.
    EXPECT_GT(info.IndexOffset(), info.MovieOffset());
    // Padding behind the movie list counts too, not just that of the header area.
    EXPECT_EQ(info.PadBytes(), 10);

    // An INFO list followed at once by a chunk of another code: that chunk is no entry.
    ASSERT_TRUE(read(riff_avi(header + list("INFO", chunk("ICMT", "lane 3")) +
                              chunk("zzzz", "not info") + small_movie())));
    std::vector<int32_t> codes;
    EXPECT_EQ(info.GetInfoList(codes), 1);
    EXPECT_EQ(info.QueryInfo(info.FourCCToLong("ICMT")), "lane 3");
    EXPECT_EQ(info.QueryInfo(info.FourCCToLong("zzzz")), "");
    // This file has no index chunk, and the offset of the file read before must not remain.
    EXPECT_EQ(info.IndexOffset(), 0);

    // Without an INFO list the list stays empty and the caller's array untouched.
    ASSERT_TRUE(read(riff_avi(header + small_movie())));
    codes = {7};
    EXPECT_EQ(info.GetInfoList(codes), 0);
    EXPECT_EQ(codes, std::vector<int32_t>{7});
}

TEST_F(clsAVIInfo_Test, SizeFieldsBeyondTwoGigabytes) {
    const std::string header = video_header({.total_frames = 2}, "dvsd", {});
    // A read can fail here in two ways: silently, when the walk reaches no movie list, or with a
    // message, when a position would grow too large.
    struct Case {
        uint32_t size_field;
        bool movie_found;
        bool too_large;
    };
    // Taken as signed 32-bit numbers and rounded up to even by (size + 1) / 2 * 2, the first two
    // sizes are -1 and -2 and both give 0, so the next chunk follows at once. The third is -3 and
    // gives -2, which no walk can step forward by. 0x7FFFFFF0 is still positive, but added to the
    // chunk's offset it passes the largest 32-bit position.
    const Case cases[] = {
        {0xFFFFFFFF, true, false},  // walked as 0
        {0xFFFFFFFE, true, false},  // walked as 0
        {0xFFFFFFFD, false, false}, {0x80000000, false, false},
        {0x90000001, false, false}, {0x7FFFFFF0, false, true},
    };
    for (const Case& c : cases) {
        const bool found =
            read(riff_avi(header + raw_chunk("abcd", c.size_field, "") + small_movie()));
        EXPECT_EQ(found, c.movie_found) << std::hex << c.size_field;
        EXPECT_EQ(errors, c.too_large ? std::vector<std::string>{"File too large to parse"}
                                      : std::vector<std::string>{})
            << std::hex << c.size_field;
        if (!found) {
            EXPECT_FALSE(info.AVI_valid());
            EXPECT_EQ(info.Width(), 0);
        }
    }
}

TEST_F(clsAVIInfo_Test, DvType1AviAndThenAType2File) {
    struct Case {
        uint32_t buffer;
        int32_t width, height, rate;
    };
    // For an "iavs" stream the picture size and rate follow from the suggested buffer size. The
    // main header's 123 by 45 is ignored, and so are its 40000 microseconds, since 120000 gives 29
    // and not 25. A buffer size outside the known ones leaves all three at 0.
    const Case cases[] = {
        {144000, 720, 576, 25}, {144008, 720, 576, 25}, {120000, 720, 480, 29},
        {120008, 720, 480, 29}, {100000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Main_Header main{.micro_sec_per_frame = 40000,
                               .total_frames = 5,
                               .streams = 1,
                               .suggested_buffer = c.buffer,
                               .width = 123,
                               .height = 45};
        const std::string header =
            list("hdrl", avih(main) + list("strl", strh("iavs", "dvsd") +
                                                       chunk("strf", std::string(32, '\x11'))));
        ASSERT_TRUE(read(riff_avi(header + small_movie())));
        EXPECT_TRUE(info.iavs());
        EXPECT_TRUE(info.HasVideo());
        EXPECT_EQ(info.VideoCodec(), "dvsd");
        EXPECT_EQ(info.Width(), c.width) << c.buffer;
        EXPECT_EQ(info.Height(), c.height) << c.buffer;
        EXPECT_EQ(info.FrameRate(), c.rate) << c.buffer;
        EXPECT_EQ(info.NumFrames(), 5);
        // The format chunk of such a stream is no bitmap header, so there is none to point to. The
        // stream count likewise stays 0, although the main header says 1.
        EXPECT_EQ(info.bmi_address(), nullptr);
        EXPECT_EQ(info.PlayLength(), 0);
        EXPECT_EQ(info.NumStreams(), 0);
    }

    // The same instance now reads a file with separate video and audio streams: the iavs flag must
    // go back to false and the bitmap header be there again.
    ASSERT_TRUE(read(dv_avi("ntsc", 6)));
    EXPECT_FALSE(info.iavs());
    EXPECT_EQ(info.Width(), 720);
    EXPECT_EQ(info.Height(), 480);
    EXPECT_EQ(info.FrameRate(), 29);
    EXPECT_NE(info.bmi_address(), nullptr);
}

TEST_F(clsAVIInfo_Test, VideoFormats) {
    // A handler of four NUL characters takes the bitmap header's compression code.
    ASSERT_TRUE(read(
        riff_avi(video_header({}, std::string(4, '\0'), {.compression = "CDVC"}) + small_movie())));
    EXPECT_EQ(info.VideoCodec(), "CDVC");
    EXPECT_EQ(info.CodecToName(info.VideoCodec()), "Canopus DV");

    // Palettes: the count is written into the stored header's colours-used field.
    struct Case {
        uint16_t bit_count;
        uint32_t colours_used;
        std::size_t palette_bytes;  // as the file holds them
        uint32_t stored_colours;
    };
    // With 0 colours used, 8 bits mean a full palette of 256 entries, at 4 bytes each 1024 bytes.
    // With 4 bits a count of 1 is replaced by 16, while a count of 20 at 8 bits is kept. The
    // oversized count is stored as it stands although the chunk holds two entries, and 24 bits
    // need no palette.
    const Case cases[] = {
        {8, 0, 1024, 256}, {4, 1, 64, 16},
        {8, 20, 80, 20},   {8, 0x7FFFFFFF, 8, 0x7FFFFFFF},  // far more than the chunk holds
        {24, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The palette follows the bitmap header directly, inside the same format chunk.
        const std::string format = bitmap_header({.width = 64,
                                                  .height = 48,
                                                  .bit_count = c.bit_count,
                                                  .colours_used = c.colours_used}) +
                                   std::string(c.palette_bytes, '\x22');
        ASSERT_TRUE(read(
            riff_avi(list("hdrl", avih({.width = 64, .height = 48}) +
                                      list("strl", strh("vids", "RLE ") + chunk("strf", format))) +
                     small_movie())));
        EXPECT_EQ(info.BitDepth(), c.bit_count);
        uint32_t stored = 0;
        // Byte 32 of the bitmap header is its colours-used field.
        std::memcpy(&stored, info.bmi_address() + 32, 4);
        EXPECT_EQ(stored, c.stored_colours) << c.bit_count << " " << c.colours_used;
    }
}

TEST_F(clsAVIInfo_Test, FrameRateAndPlayLength) {
    struct Case {
        uint32_t micro_sec, frames;
        int32_t rate, length;
    };
    // The rate is cut to a whole number, so 33367 microseconds give 29. The length is rounded,
    // with halves going to the even number: 2.5 seconds give 2 and 3.5 give 4. It does not come
    // from the whole rate: in the last case the rate is 0, yet one frame of 1.000001 seconds gives
    // 1.
    const Case cases[] = {
        {33367, 10, 29, 0}, {40000, 25, 25, 1},       {500000, 5, 2, 2},  // 2.5 s
        {500000, 7, 2, 4},  {40000, 90000, 25, 3600}, {1000001, 1, 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(read(
            riff_avi(video_header({.micro_sec_per_frame = c.micro_sec, .total_frames = c.frames},
                                  "dvsd", {}) +
                     small_movie())));
        EXPECT_EQ(info.FrameRate(), c.rate) << c.micro_sec;
        EXPECT_EQ(info.PlayLength(), c.length) << c.micro_sec << " " << c.frames;
    }
}

TEST_F(clsAVIInfo_Test, FailuresLeaveNothingBehind) {
    const std::string good =
        riff_avi(video_header({.total_frames = 2}, "dvsd", {}) + small_movie());
    // A good file is read first, so that the instance holds values which the failures below must
    // clear.
    ASSERT_TRUE(read(good));

    EXPECT_FALSE(read(std::string()));
    EXPECT_EQ(errors, std::vector<std::string>{"File not found or contains no data!"});
    EXPECT_EQ(info.MovieOffset(), 0);

    // The byte at + 3 is the last letter of a four-letter code, so "RIFF" becomes "RIFx". Each of
    // these codes has to match for the header to be accepted.
    for (const std::size_t at : {0u, 8u, 12u, 20u, 24u}) {  // RIFF, AVI, LIST, hdrl, avih
        // Reading the good file again in each round fills the state that the damaged file then has
        // to reset.
        ASSERT_TRUE(read(good));
        std::string bad = good;
        bad[at + 3] = 'x';
        EXPECT_FALSE(read(bad)) << at;
        EXPECT_EQ(errors, std::vector<std::string>{"Incorrect AVI header"}) << at;
        EXPECT_FALSE(info.AVI_valid());
        EXPECT_EQ(info.Width(), 0);
        EXPECT_EQ(info.MovieOffset(), 0);
    }

    // No movie list: nothing is kept.
    EXPECT_FALSE(read(riff_avi(video_header({.total_frames = 2, .width = 720}, "dvsd", {}))));
    // A missing movie list is told by the false result alone; ReadError is not raised for it.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(info.AVI_valid());
    EXPECT_FALSE(info.HasVideo());
    EXPECT_EQ(info.Width(), 0);
    EXPECT_EQ(info.fileName(), "");
}

TEST_F(clsAVIInfo_Test, TrappedFailuresWhenRunningAsBuilt) {
    // With this flag set, ReadFile shows a failure in a message box and returns false; without it
    // the VbError reaches the caller. The flag is global and holds until it is set back further
    // down.
    Module_vek_Globals::b_Compiled = true;
    // Two answers are laid ready, one for each of the two failing reads below.
    prompts->answer_message(platform::prompts::Answer::OK);
    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_FALSE(info.ReadFile((home() / "missing.avi").string()));
    EXPECT_FALSE(read(riff_avi(video_header({.micro_sec_per_frame = 0, .width = 720}, "dvsd", {}) +
                               small_movie())));
    // The header did give a width of 720, so the 0 shows that the trapped failure cleared the
    // fields.
    EXPECT_EQ(info.Width(), 0);
    EXPECT_EQ(info.MovieOffset(), 0);
    // The text of each message starts with the error's description and its number, 53 for the
    // missing file and 11 for the division by zero.
    EXPECT_EQ(
        prompts->messages_shown(),
        (std::vector<std::string>{"File not found5320ReadFile of Class Module clsAVIInfo",
                                  "Division by zero1170ReadFile of Class Module clsAVIInfo"}));

    // In a development run the failure goes to the caller.
    Module_vek_Globals::b_Compiled = false;
    try {
        info.ReadFile((home() / "missing.avi").string());
        // Reached when ReadFile returns without throwing, which must count as a failure of the
        // test.
        ADD_FAILURE() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::File_not_found);
    }
}

TEST_F(clsAVIInfo_Test, TruncatedFilesFailCleanly) {
    const std::string whole = read_file(dv_avi("pal", 6));
    ASSERT_TRUE(read(whole));
    // The values of the whole file are kept here, as the reads of the cut files overwrite those in
    // info.
    const std::size_t movie = static_cast<std::size_t>(info.MovieOffset());
    const std::size_t index = static_cast<std::size_t>(info.IndexOffset());
    const int32_t width = info.Width();
    const int32_t frames = info.NumFrames();

    // Around every chunk header of the header area, and here and there between them.
    std::vector<std::size_t> cuts;
    // The odd step makes the cuts fall on even and odd offsets alike.
    for (std::size_t cut = 0; cut < movie + 64; cut += 23) cuts.push_back(cut);
    for (const char* code : {"LIST", "avih", "strh", "strf", "JUNK"}) {
        // The search also ends when the code is not found again, because npos is not below movie.
        for (auto at = whole.find(code); at < movie; at = whole.find(code, at + 4)) {
            for (const std::size_t cut : {at - 1, at, at + 4, at + 7, at + 8, at + 9, at + 12})
                cuts.push_back(cut);
        }
    }
    // These cuts lie in the frame data, around the 8-byte header of the index, and one byte before
    // the end.
    for (const std::size_t cut :
         {movie + 144000, index - 1, index, index + 7, index + 8, index + 9, whole.size() - 1})
        cuts.push_back(cut);
    for (const std::size_t cut : cuts) {
        const bool found = read(whole.substr(0, cut), "cut.avi");
        // The read succeeds as soon as the four letters "movi" are complete, even though the RIFF
        // and list sizes then promise more than the file holds.
        EXPECT_EQ(found, cut >= movie + 4) << cut;
        if (cut == 0) {
            EXPECT_EQ(errors, std::vector<std::string>{"File not found or contains no data!"});
        } else if (cut < 88) {
            // The main header's 56 bytes start at offset 32 and end at 88. A shorter file is
            // refused with a message; from 88 on, a cut before the movie list fails silently.
            EXPECT_EQ(errors, std::vector<std::string>{"Incorrect AVI header"}) << cut;
        } else {
            EXPECT_TRUE(errors.empty()) << cut;
        }
        if (found) {
            EXPECT_EQ(info.MovieOffset(), static_cast<int32_t>(movie));
            // The index counts as found once its code and size field are complete; its entries may
            // be cut off.
            EXPECT_EQ(info.IndexOffset(), cut >= index + 8 ? static_cast<int32_t>(index) : 0)
                << cut;
            EXPECT_EQ(info.Width(), width);
            EXPECT_EQ(info.NumFrames(), frames);
            // The file size is the true length of the cut file and not the one its RIFF header
            // claims.
            EXPECT_EQ(info.FileSize(), static_cast<int64_t>(cut));
        }
    }
}

TEST_F(clsAVIInfo_Test, CorruptedHeadersFailCleanly) {
    const std::string whole = read_file(dv_avi("pal", 1));
    ASSERT_TRUE(read(whole));
    // The 4 takes in the type code "movi", so damage can hit that too.
    const std::size_t header_end = static_cast<std::size_t>(info.MovieOffset()) + 4;
    const std::size_t index = static_cast<std::size_t>(info.IndexOffset());

    // The seed is fixed and the generator's sequence is laid down by the standard, so each run
    // damages the same bytes. Adding or moving a call of random changes all cases after it.
    std::mt19937 random(20130609);
    for (int round = 0; round < 200; ++round) {
        std::string bad = whole;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i) {
            // Mostly the header area, some in the index; now and then a whole size field.
            const bool in_index = random() % 4 == 0;
            const std::size_t at =
                in_index ? index + random() % (whole.size() - index) : random() % header_end;
            // Four bytes are overwritten only where they fit; nearer to the end a single byte is
            // changed instead, so the copy stays inside the string.
            if (random() % 3 == 0 && at + 4 <= bad.size()) {
                const uint32_t value = static_cast<uint32_t>(random());
                std::memcpy(bad.data() + at, &value, 4);
            } else {
                bad[at] = static_cast<char>(random());
            }
        }
        // Damage may end in true, false or a thrown error. A true result has to come with offsets
        // inside the file.
        try {
            if (read(bad, "bad.avi")) {
                EXPECT_GT(info.MovieOffset(), 0);
                EXPECT_LT(info.MovieOffset(), static_cast<int32_t>(bad.size()));
                EXPECT_GE(info.IndexOffset(), 0);
                EXPECT_LT(info.IndexOffset(), static_cast<int32_t>(bad.size()));
                EXPECT_GE(info.PadBytes(), 0);
            }
        } catch (const platform::VbError& e) {
            // A main header with 0 microseconds per frame or a stream count beyond 16
            // bits: reported failures, the state reset.
            EXPECT_TRUE(e.number() == platform::vb_err::Division_by_zero ||
                        e.number() == platform::vb_err::Overflow)
                << e.number();
            // The state must be reset even when the failure leaves ReadFile as an exception.
            EXPECT_EQ(info.MovieOffset(), 0);
        }
        for (const auto& message : errors) {
            EXPECT_TRUE(message == "Incorrect AVI header" || message == "File too large to parse")
                << message;
        }
    }
}

TEST_F(clsAVIInfo_Test, HostileSizesAreBoundedByTheFile) {
    const std::string header = video_header({.total_frames = 2}, "dvsd", {});
    // An INFO entry and a stream header claiming far more than the file holds.
    EXPECT_FALSE(read(riff_avi(header + list("INFO", raw_chunk("ICMT", 0x7FFF0000, "short")))));
    // Neither this file nor the one before has a movie list, so both reads must end in false, and
    // without relying on the nearly 2 GB that the size fields claim.
    EXPECT_FALSE(read(riff_avi(header + list("strl", raw_chunk("strh", 0x7FFF0000, "vi")))));
    // A tail of empty chunk headers is walked to the end of the file.
    EXPECT_FALSE(read(riff_avi(header + std::string(1 << 20, '\0'))));
    // This looks at the last read alone, since each read clears the list. The tail there is
    // 1048576 zero bytes, walked as 131072 chunk headers of 8 bytes with size 0.
    EXPECT_TRUE(errors.empty());
    // A stream format chunk shorter than its structure reads as zeros past its end.
    ASSERT_TRUE(read(riff_avi(
        list("hdrl", avih({.width = 8, .height = 8}) +
                         list("strl", strh("vids", "MJPG") + chunk("strf", std::string(6, 1)) +
                                          strh("auds", "") + chunk("strf", le16(1)))) +
        small_movie())));
    // The bit depth stands at byte 14 of the bitmap header, beyond the 6 bytes given, and so reads
    // as 0. The audio format holds just its 2-byte tag, 1 for PCM, which leaves the channel count
    // at 0.
    EXPECT_EQ(info.BitDepth(), 0);
    EXPECT_EQ(info.AudioFormat(), "Microsoft PCM");
    EXPECT_EQ(info.Channels(), 0);
}

TEST(clsAVIInfo_Members, CodecNames) {
    clsAVIInfo info;
    EXPECT_EQ(info.NumCodecs(), 236);
    struct Case {
        // A std::string, because the last case is four NUL characters, which a plain C string
        // would cut to nothing.
        std::string code;
        const char* name;
    };
    // A code that is not four characters long gives an empty name, an unlisted one of four gives
    // "Unknown". Case does not matter for codes such as "cdvc" and "DVSD". "qpeq" and "QPEG"
    // differ in their last letter and are two codecs.
    const Case cases[] = {
        {"abc", ""},
        {"abcde", ""},
        {"zzzz", "Unknown"},
        {"cdvc", "Canopus DV"},
        {"dvsd", "Pinacle systems DV"},
        {"DVSD", "Pinacle systems DV"},
        {"IPDV", "Giga AVI DV"},
        {"PDVC", "I-O Data Device Inc. DVC"},
        {"MJPG", "IBM Motion JPEG including Huffman Tables"},
        {"qpeq", "Q-Team QPEG 1.1"},
        {"QPEG", "Q-Team QPEG"},
        {"IV30", "Ligos Indeo 3"},
        {"IV32", "Ligos Indeo 3"},  // the first of the two rows answers
        {"iv39", "Ligos Indeo 3"},
        {"CRAM", "Microsoft Video 1"},
        {"MSVC", "Microsoft Video 1"},
        {"WHAM", "Microsoft Video 1"},
        {"CVID", "Cinepak codec by Radius"},
        {"DIB ", "Uncompressed"},
        {"RAW ", "Uncompressed"},
        {std::string(4, '\0'), "Uncompressed"},
    };
    for (const Case& c : cases) EXPECT_EQ(info.CodecToName(c.code), c.name) << c.code;
    // The count is asked again to show that the lookups, the failed ones included, leave the list
    // as it was.
    EXPECT_EQ(info.NumCodecs(), 236);
}

TEST(clsAVIInfo_Members, FourCCAndInfoNames) {
    clsAVIInfo info;
    EXPECT_EQ(info.FourCCToLong("abc"), 0);
    // The first character goes into the lowest byte: 'd' is 0x64, 'v' 0x76 and 's' 0x73, so "dvsd"
    // reads 64 73 76 64 from the top byte down. A text of three characters gives 0.
    EXPECT_EQ(info.FourCCToLong("dvsd"), 0x64737664);
    EXPECT_EQ(info.LongToFourCC(0x64737664), "dvsd");
    EXPECT_EQ(info.LongToFourCC(info.FourCCToLong("JUNQ")), "JUNQ");
    EXPECT_EQ(info.GetInfoName(info.FourCCToLong("ICRD")), "Creation date");
    EXPECT_EQ(info.GetInfoName(info.FourCCToLong("DISP")), "Sound Scheme title");
    // An unlisted code starting with I, in either case, is named by its other three letters. Other
    // unlisted codes, such as "ABCD" below, give their number in decimal.
    EXPECT_EQ(info.GetInfoName(info.FourCCToLong("IXYZ")), "XYZ");
    EXPECT_EQ(info.GetInfoName(info.FourCCToLong("ixyz")), "xyz");
    EXPECT_EQ(info.GetInfoName(info.FourCCToLong("ABCD")),
              std::to_string(info.FourCCToLong("ABCD")));
}

TEST(clsAVIInfo_Members, FormatTime) {
    clsAVIInfo info;
    struct Case {
        int32_t seconds;
        const char* text;
    };
    // Minutes and seconds have two digits and are shown even when 0. Hours appear from 3600 on,
    // without a leading zero, and days from 86400 on, where the hours get two digits as well:
    // 90061 is 86400 + 3600 + 60 + 1 and gives "1:01:01:01". A negative time is formatted by its
    // amount behind a minus sign.
    const Case cases[] = {
        {0, "00:00"},          {59, "00:59"},     {61, "01:01"},       {3599, "59:59"},
        {3600, "1:00:00"},     {3725, "1:02:05"}, {86399, "23:59:59"}, {86405, "1:00:00:05"},
        {90061, "1:01:01:01"}, {-61, "-01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(info.FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
