/*
 * Checks wave playback against a fake device that records its calls, and at the end against ALSA.
 * play_wave only judges the image and hands it over; the device is opened and written while the
 * caller goes on. Tests therefore call wait_until_idle, or hold the device and call
 * wait_until_held, before they read events or outcomes. The outcome counts are compared with
 * absolute numbers, so each test relies on them starting from zero.
 */
#include "platform/sound_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_sound_device.h"

namespace {

using test_support::Fake_Sound_Device;
namespace sound = platform::sound_output;

// A mono 8-bit image of `count` samples 0, 1, 2, ... (mod 256).
std::vector<uint8_t> ramp_wave(uint32_t count, uint32_t rate = 11025) {
    // The header comes to 44 bytes: 12 for RIFF, size and WAVE, 24 for the format chunk and 8 for
    // the data chunk's tag and size. samples_of depends on that length.
    std::vector<uint8_t> b;
    const auto put = [&](const char* tag) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
    };
    const auto put32 = [&](uint32_t v) {
        // Low byte first, as RIFF requires: 11025 is 0x2B11 and becomes 11 2B 00 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    put("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 + 24 + 8 = 36 bytes, plus the
    // samples.
    put32(36 + count);
    put("WAVE");
    put("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // The second rate is bytes per second, equal to the sample rate because a frame is one byte
    // here.
    put32(rate);
    put16(1);
    put16(8);
    put("data");
    put32(count);
    for (uint32_t i = 0; i < count; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

std::vector<uint8_t> samples_of(const std::vector<uint8_t>& image) {
    return {image.begin() + 44, image.end()};
}

class Sound_Output_Test : public ::testing::Test {
  protected:
    void SetUp() override { device = Fake_Sound_Device::install(); }
    void TearDown() override {
        // A test that stops at a failed ASSERT_ may leave the device held, so it is let go before
        // the real one is put back.
        device->release();
        test_support::use_real_sound_device();
    }
    std::shared_ptr<Fake_Sound_Device> device;
};

TEST_F(Sound_Output_Test, PlaysEverySampleInTheImagesFormat) {
    const auto image = ramp_wave(1300, 22050);
    ASSERT_TRUE(sound::play_wave(image));
    sound::wait_until_idle();
    // The 1300 samples go out in blocks of at most 512: 512 + 512 + 276.
    EXPECT_EQ(device->events(), (std::vector<std::string>{"open 22050/1/8", "write 512",
                                                          "write 512", "write 276", "close"}));
    EXPECT_EQ(device->heard(), samples_of(image));
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Sound_Output_Test, ReturnsWhileTheDeviceIsStillBusy) {
    device->hold(Fake_Sound_Device::Hold::Write);
    const auto image = ramp_wave(2000);
    ASSERT_TRUE(sound::play_wave(image));  // returns with the device held in its write
    // Without this wait the events could be read before playback has reached its first write.
    ASSERT_TRUE(device->wait_until_held());
    EXPECT_EQ(device->events(), (std::vector<std::string>{"open 11025/1/8", "write 512"}));
    device->release();
    sound::wait_until_idle();
    EXPECT_EQ(device->heard(), samples_of(image));
}

TEST_F(Sound_Output_Test, ASlowDeviceOpenDoesNotHoldTheCaller) {
    device->hold(Fake_Sound_Device::Hold::Open);
    ASSERT_TRUE(sound::play_wave(ramp_wave(100)));
    ASSERT_TRUE(device->wait_until_held());  // the caller is back, the device still opening
    EXPECT_EQ(sound::outcomes().played, 0);
    device->release();
    sound::wait_until_idle();
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Sound_Output_Test, ANewSoundCutsTheOldOneAndStartsFromItsBeginning) {
    device->hold(Fake_Sound_Device::Hold::Write);
    const auto first = ramp_wave(3000);
    ASSERT_TRUE(sound::play_wave(first));
    ASSERT_TRUE(device->wait_until_held());
    const auto second = ramp_wave(700);
    // This call comes while the first block of the old sound is still held in the device.
    ASSERT_TRUE(sound::play_wave(second));
    device->release();
    sound::wait_until_idle();

    // The stop takes the place of the old sound's remaining blocks. Both sounds have the same
    // format, so the device stays open, and the 700 new samples go out as 512 + 188.
    EXPECT_EQ(device->events(), (std::vector<std::string>{"open 11025/1/8", "write 512", "stop",
                                                          "write 512", "write 188", "close"}));
    EXPECT_EQ(device->heard(), samples_of(second));
    const auto counted = sound::outcomes();
    EXPECT_EQ(counted.stopped, 1);
    EXPECT_EQ(counted.played, 1);
}

TEST_F(Sound_Output_Test, NoDeviceMeansSilenceAndNothingElse) {
    device->refuse_open = true;
    // play_wave still returns true: its result speaks for the image, and a missing device shows
    // only in the outcomes.
    ASSERT_TRUE(sound::play_wave(ramp_wave(500)));
    sound::wait_until_idle();
    EXPECT_EQ(device->events(), std::vector<std::string>{"open 11025/1/8"});
    EXPECT_EQ(sound::outcomes().no_device, 1);
    // The next sound tries the device again.
    device->refuse_open = false;
    ASSERT_TRUE(sound::play_wave(ramp_wave(500)));
    sound::wait_until_idle();
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Sound_Output_Test, AFailingDeviceEndsTheSound) {
    device->fail_writes = true;
    ASSERT_TRUE(sound::play_wave(ramp_wave(500)));
    sound::wait_until_idle();
    // The failed write is not tried again, and the device is still closed.
    EXPECT_EQ(device->events(), (std::vector<std::string>{"open 11025/1/8", "write 500", "close"}));
    EXPECT_EQ(sound::outcomes().failed, 1);
}

TEST_F(Sound_Output_Test, AnImageThatIsNoWaveIsNotPlayed) {
    const std::vector<uint8_t> junk(100, 'x');
    EXPECT_FALSE(sound::play_wave(junk));
    sound::wait_until_idle();
    // The image is refused before the device is touched, so not even an open is recorded.
    EXPECT_TRUE(device->events().empty());
}

// The real ALSA device: a PCM that does not exist is silence, ALSA's null PCM takes the
// whole sound.
TEST(Sound_Output_Alsa, MissingDeviceIsSilentAndTheNullDevicePlays) {
    sound::use_alsa("kestrova_no_such_pcm");
    ASSERT_TRUE(sound::play_wave(ramp_wave(1000)));
    sound::wait_until_idle();
    EXPECT_EQ(sound::outcomes().no_device, 1);

    sound::use_alsa("null");
    ASSERT_TRUE(sound::play_wave(ramp_wave(1000)));
    sound::wait_until_idle();
    EXPECT_EQ(sound::outcomes().played, 1);
    // The choice of device outlasts the test, so the default is put back.
    sound::use_alsa();
}

}  // namespace
