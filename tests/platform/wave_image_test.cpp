/*
 * Checks parse_wave on images built in memory. A Wave_Recipe describes one image and wave() turns
 * it into bytes, so a test changes only the fields it is about. The accepted cases check the
 * format and the sample range; the refused ones change one property or cut the bytes short.
 */
#include "platform/wave_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& b, const std::string& tag) {
    b.insert(b.end(), tag.begin(), tag.end());
}
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The defaults give a playable image, which is why a single changed field is enough to explain a
// refusal.
struct Wave_Recipe {
    uint16_t format_tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 11025;
    uint16_t bits = 8;
    uint32_t data_claimed = 0;  // 0: the real length
    size_t data_bytes = 10;
    std::string extra_chunk;  // a chunk before "data" with this body
    bool fmt_first = true;
};

Bytes wave(const Wave_Recipe& s) {
    Bytes fmt;
    put(fmt, "fmt ");
    put32(fmt, 16);
    put16(fmt, s.format_tag);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    // Bytes per second: 44100 * 2 * 16 / 8 = 176400 for the stereo case.
    put32(fmt, s.rate * s.channels * s.bits / 8);
    put16(fmt, static_cast<uint16_t>(s.channels * s.bits / 8));
    put16(fmt, s.bits);
    Bytes body;
    if (s.fmt_first) body.insert(body.end(), fmt.begin(), fmt.end());
    if (!s.extra_chunk.empty()) {
        put(body, "LIST");
        put32(body, static_cast<uint32_t>(s.extra_chunk.size()));
        put(body, s.extra_chunk);
        // RIFF chunks start at even offsets. The filler byte is not counted in the chunk's size,
        // so "odd" claims 3 bytes and takes up 4.
        if (s.extra_chunk.size() % 2) body.push_back(0);
    }
    put(body, "data");
    // A claimed size changes only this field, not the number of bytes that follow, which is how an
    // image gets to promise more than it holds.
    put32(body, s.data_claimed ? s.data_claimed : static_cast<uint32_t>(s.data_bytes));
    for (size_t i = 0; i < s.data_bytes; ++i) body.push_back(static_cast<uint8_t>(i));
    if (!s.fmt_first) body.insert(body.end(), fmt.begin(), fmt.end());
    Bytes image;
    put(image, "RIFF");
    // The 4 is for the "WAVE" tag: the default image has a body of 24 + 8 + 10 = 42 bytes and a
    // RIFF size of 46.
    put32(image, static_cast<uint32_t>(body.size() + 4));
    put(image, "WAVE");
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

TEST(Wave_Image, ReadsFormatAndSamples) {
    const Bytes image = wave({});
    const auto parsed = platform::parse_wave(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format, (platform::Wave_Format{1, 11025, 8}));
    ASSERT_EQ(parsed->samples.size(), 10u);
    // The samples are a view into the image, not a copy, starting after 12 + 24 + 8 header bytes.
    // The image must outlive the parsed result wherever the samples are read.
    EXPECT_EQ(parsed->samples.data(), image.data() + 44);
}

TEST(Wave_Image, SkipsOtherChunksWithTheirPadding) {
    Wave_Recipe s;
    s.channels = 2;
    s.bits = 16;
    s.rate = 44100;
    s.data_bytes = 8;
    s.extra_chunk = "odd";
    const Bytes image = wave(s);
    const auto parsed = platform::parse_wave(image);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format, (platform::Wave_Format{2, 44100, 16}));
    EXPECT_EQ(parsed->samples.size(), 8u);
    // Sample bytes count up from 0, so finding 1 at index 1 shows that the parser stepped over the
    // filler byte and began at the right place.
    EXPECT_EQ(parsed->samples[1], 1);
}

TEST(Wave_Image, DataClaimingMoreThanThereIsGivesWholeFramesThatAre) {
    Wave_Recipe s;
    s.bits = 16;
    s.data_bytes = 7;
    s.data_claimed = 1'000'000;
    // The image is a temporary that is gone after this statement, so only the size of the samples
    // may be looked at below.
    const auto parsed = platform::parse_wave(wave(s));
    ASSERT_TRUE(parsed);
    // A 16-bit mono frame is 2 bytes, so the 7 bytes present hold 3 whole frames and the last byte
    // is dropped.
    EXPECT_EQ(parsed->samples.size(), 6u);
}

TEST(Wave_Image, RefusesWhatIsNoPlayableImage) {
    const auto refused = [](const Bytes& b) { return !platform::parse_wave(b).has_value(); };
    Wave_Recipe compressed;
    compressed.format_tag = 2;
    Wave_Recipe three_channels;
    three_channels.channels = 3;
    Wave_Recipe twelve_bits;
    twelve_bits.bits = 12;
    Wave_Recipe no_rate;
    no_rate.rate = 0;
    Wave_Recipe data_first;
    data_first.fmt_first = false;
    EXPECT_TRUE(refused(wave(compressed)));
    EXPECT_TRUE(refused(wave(three_channels)));
    EXPECT_TRUE(refused(wave(twelve_bits)));
    EXPECT_TRUE(refused(wave(no_rate)));
    EXPECT_TRUE(refused(wave(data_first)));
    EXPECT_TRUE(refused({}));
    EXPECT_TRUE(refused(Bytes{'R', 'I', 'F', 'F'}));

    Bytes not_wave = wave({});
    // Byte 8 is the W of "WAVE", after the RIFF tag and its size.
    not_wave[8] = 'A';
    EXPECT_TRUE(refused(not_wave));
    // Cut inside the "fmt " chunk: its size no longer fits.
    const Bytes whole = wave({});
    // 30 bytes are the 12 of the RIFF header, the 8 of the chunk's tag and size and only 10 of its
    // 16 bytes. The 36 below end exactly behind the format chunk.
    EXPECT_TRUE(refused(Bytes(whole.begin(), whole.begin() + 30)));
    // Cut before the "data" chunk.
    EXPECT_TRUE(refused(Bytes(whole.begin(), whole.begin() + 36)));
}

}  // namespace
