/*
 * Checks the start sound from its stored bytes to its playing. The first tests read the wave
 * resource directly: its header, its length, the shape of the sound and the lookup by number and
 * type. The others start the sound and let a background player feed a fake device, which records
 * what it is told and can be held at a chosen step. Since playing goes on after the call returns,
 * a test waits until the player is idle before it reads the device's record or the outcome counts.
 */
#include "core/Play_Start_Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"
#include "core/Program_Resources.h"
#include "core/Start_Sound_Wave.h"
#include "platform/sound_output.h"
#include "platform/vb_error.h"
#include "platform/wave_image.h"
#include "support/fake_sound_device.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {

namespace sound = platform::sound_output;
using test_support::Fake_Sound_Device;

class Start_Sound_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        Module_vek_Globals::b_Compiled = true;
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }
    void TearDown() override {
        // A test that stops early at a failed ASSERT may leave the player held inside the fake
        // device. It is let go before the real device is put back. The pointer is null in tests
        // that install no fake.
        if (device) device->release();
        test_support::use_real_sound_device();
        Temp_Home_Test::TearDown();
    }
    std::vector<uint8_t> samples() const {
        const auto wave = Start_Sound_Wave();
        // Skips the 44 bytes of the wave header: 1940 - 44 leaves 1896 samples.
        return {wave.begin() + 44, wave.end()};
    }

    std::shared_ptr<Fake_Sound_Device> device;
    std::vector<Error_Report_Call> reports;
};

TEST_F(Start_Sound_Test, ResourceIsAnEightBitMonoWaveOfTheRightSize) {
    const auto wave = Program_Resources::Load_Resource_Data(101, "CUSTOM");
    ASSERT_EQ(wave.size(), 1940u);
    const auto file = home() / "start.wav";
    test_support::write_file(
        file, std::string_view(reinterpret_cast<const char*>(wave.data()), wave.size()));
    // The header is first judged by the external file tool, so the check does not rest on the
    // program's own parser alone; -b leaves the file name out of the answer.
    const auto identified = test_support::run_tool({"file", "-b", file.string()});
    ASSERT_TRUE(identified.ok()) << identified.err;
    EXPECT_EQ(identified.out,
              "RIFF (little-endian) data, WAVE audio, Microsoft PCM, 8 bit, mono 11025 Hz\n");

    const auto parsed = platform::parse_wave(wave);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format, (platform::Wave_Format{1, 11025, 8}));
    EXPECT_EQ(parsed->samples.size(), 1896u);
}

TEST_F(Start_Sound_Test, PopIsLoudAtFirstAndDiesAway) {
    const auto s = samples();
    // 600 samples at 11025 Hz are about 54 ms. Within them the sound must reach both ends of the
    // 8-bit range, 0 and 255.
    const auto burst_end = s.begin() + 600;
    EXPECT_NE(std::find(s.begin(), burst_end, 0), burst_end);
    EXPECT_NE(std::find(s.begin(), burst_end, 255), burst_end);
    int loudest_tail = 0;
    for (auto it = s.end() - 100; it != s.end(); ++it) {
        // Silence is 128 in unsigned 8-bit samples, so the last 100 samples must lie between 125
        // and 131.
        loudest_tail = std::max(loudest_tail, std::abs(int{*it} - 128));
    }
    EXPECT_LE(loudest_tail, 3);
}

TEST_F(Start_Sound_Test, ResourceTypeIsMatchedInAnyCaseAndOthersAreMissing) {
    // Equal pointers mean that the lookup hands out the stored bytes themselves, not a copy.
    EXPECT_EQ(Program_Resources::Load_Resource_Data(101, "custom").data(),
              Start_Sound_Wave().data());
    EXPECT_EQ(Program_Resources::Load_Resource_Data(101, "Custom").size(), 1940u);
    // One pair has a wrong number and the other a wrong type. Both give error 326, and the message
    // names just the number, even when the type is at fault.
    for (const auto& [id, type] : {std::pair{102, "CUSTOM"}, std::pair{101, "WAVE"}}) {
        try {
            Program_Resources::Load_Resource_Data(id, type);
            ADD_FAILURE() << id << " " << type;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), 326);
            EXPECT_EQ(e.description(),
                      "Resource with identifier '" + std::to_string(id) + "' not found");
        }
    }
}

TEST_F(Start_Sound_Test, PlaysTheWholeSoundOnTheDevice) {
    device = Fake_Sound_Device::install();
    Module_canoe::Play_Start_Sound();
    sound::wait_until_idle();
    EXPECT_EQ(device->events().front(), "open 11025/1/8");
    EXPECT_EQ(device->heard(), samples());
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Start_Sound_Test, ReturnsAtOnceWhileTheDeviceIsStillOpening) {
    device = Fake_Sound_Device::install();
    // The player is stopped while opening the device. If the call waited for the device, it would
    // not come back, because the release comes after it.
    device->hold(Fake_Sound_Device::Hold::Open);
    Module_canoe::Play_Start_Sound();
    ASSERT_TRUE(device->wait_until_held());  // back here, the player still in the device
    device->release();
    sound::wait_until_idle();
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Start_Sound_Test, TwoStartSignalsInQuickSuccessionEachStartFromTheBeginning) {
    device = Fake_Sound_Device::install();
    // Holding the first sound in its write keeps it from finishing before the second request
    // arrives. One sound is therefore counted as stopped and the other as played.
    device->hold(Fake_Sound_Device::Hold::Write);
    Module_canoe::Play_Start_Sound();
    ASSERT_TRUE(device->wait_until_held());
    Module_canoe::Play_Start_Sound();
    device->release();
    sound::wait_until_idle();
    const auto events = device->events();
    EXPECT_NE(std::find(events.begin(), events.end(), "stop"), events.end());
    EXPECT_EQ(device->heard(), samples());  // everything since the restart
    EXPECT_EQ(sound::outcomes().stopped, 1);
    EXPECT_EQ(sound::outcomes().played, 1);
}

TEST_F(Start_Sound_Test, WithoutASoundDeviceNothingIsHeardAndNothingFails) {
    // A device name that cannot be opened stands for a machine without sound. The failure must
    // show up in the outcome counts alone, with no error report and no prompt.
    sound::use_alsa("kestrova_no_such_pcm");
    Module_canoe::Play_Start_Sound();
    Module_canoe::Play_Start_Sound();
    sound::wait_until_idle();
    EXPECT_GE(sound::outcomes().no_device, 1);
    EXPECT_EQ(sound::outcomes().played, 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
