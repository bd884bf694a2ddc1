/*
 * Checks the parser that reads timecode, recording date and camera settings from the start of a DV
 * frame. DV_Header_Parse leaves its results in module-wide state, and the getters turn that state
 * into text or numbers, so a test parses first and asks afterwards. Frames come from three
 * sources: files made by ffmpeg, camcorder samples, and hand-built Frame_Start buffers holding
 * chosen packs. For whole files ffprobe serves as a second opinion on timecode, field rate and
 * picture shape. Because the state outlives a test, the fixture resets it at the end with an empty
 * frame.
 */
#include "recording/DV_Timecode_module.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"
#include "recording/DV_Timecode_module_packs.h"
#include "support/dv_fixtures.h"
#include "support/run_tool.h"
#include "support/temp_home.h"

namespace {
namespace fs = std::filesystem;
namespace fx = test_support::dv_fixtures;
using namespace DV_Timecode_module;
using Pack = std::array<uint8_t, 5>;

// A DV frame is a run of sequences of 150 blocks of 80 bytes: 12 sequences in PAL make 144,000
// bytes, 10 in NTSC make 120,000. read_frames is given these sizes to cut a file into frames.
constexpr std::size_t PAL_frame = 144000;
constexpr std::size_t NTSC_frame = 120000;

// The first 480 bytes of a frame with a good frame start and no packs at all (0xFF),
// into which a test writes the packs it needs.
class Frame_Start {
  public:
    Frame_Start() {
        bytes_.fill(0xFF);
        bytes_[0] = 0x1F;
        bytes_[1] = 0x07;
    }
    // The setters return the object, so packs can be chained in a single expression. A second pack
    // at the same position replaces the first.
    Frame_Start& subcode(int block, int sync, Pack pack) {
        return put(subcode_pack_offset(block, sync), pack);
    }
    Frame_Start& vaux(int block, int pack_no, Pack pack) {
        return put(vaux_pack_offset(block, pack_no), pack);
    }
    // Writes a single raw byte, for tests that alter the frame start or put a pack type where no
    // pack begins.
    Frame_Start& byte(std::size_t offset, uint8_t value) {
        bytes_[offset] = value;
        return *this;
    }
    // The getters are called after the temporary Frame_Start is gone, so what they return has to
    // come from the module's own state and not from this buffer.
    void parse() const { DV_Header_Parse(bytes_); }

  private:
    // The offset must leave room for five bytes, as nothing is checked here. The last VAUX
    // position, 473, ends at byte 477 of the 480.
    Frame_Start& put(std::size_t offset, Pack pack) {
        std::copy(pack.begin(), pack.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    std::array<uint8_t, Parsed_area_size> bytes_;
};

// What ffprobe reports of a DV file's first video stream.
struct Probe {
    std::string timecode;      // "10:23:45:12", ";" before the frames when drop-frame
    std::string frame_rate;    // "25/1"
    std::string aspect_ratio;  // "4:3"
};

// Runs ffprobe so that it prints plain key=value lines, and gathers them in a map. A fact that
// ffprobe does not print becomes an empty string, which then fails the caller's comparison.
Probe ffprobe(const fs::path& file) {
    const auto result =
        test_support::run_tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                "stream=r_frame_rate,display_aspect_ratio:format_tags=timecode",
                                "-of", "default=nw=1", file.string()});
    EXPECT_TRUE(result.ok()) << result.err;
    std::map<std::string, std::string> facts;
    std::size_t start = 0;
    while (start < result.out.size()) {
        const std::size_t end = result.out.find('\n', start);
        const std::string line = result.out.substr(start, end - start);
        // Lines without an equals sign are passed over. When the last line has no newline, end is
        // npos, substr takes the rest, and the loop leaves below.
        if (const auto eq = line.find('='); eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {facts["TAG:timecode"], facts["r_frame_rate"], facts["display_aspect_ratio"]};
}

// ffprobe's timecode in the text this module gives ("10:23:45 frame: 12").
std::string as_tc_string(const std::string& probe_timecode) {
    // The separator before the frames is read as any character, so both the colon and the
    // drop-frame semicolon fit. Fewer than five parsed items give an empty string. The frames lose
    // their leading zero: "00:00:02:05" becomes "00:00:02 frame: 5".
    int h = 0, m = 0, s = 0, f = 0;
    char sep = 0;
    if (std::sscanf(probe_timecode.c_str(), "%d:%d:%d%c%d", &h, &m, &s, &sep, &f) != 5) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d frame: %d", h, m, s, f);
    return text;
}

// Two fields make a frame, so 25 frames a second are 50 fields, and 30000/1001 counts as 60. For
// other rates -1 comes back, which matches none of the rates these tests expect.
int16_t field_rate_of(const std::string& probe_rate) {
    if (probe_rate == "25/1") return 50;
    if (probe_rate == "30000/1001") return 60;
    return -1;
}

// Gives the tests a temporary home folder and keeps one test's parsed values from leaking into the
// next.
class DV_Timecode_module_Test : public test_support::Temp_Home_Test {
  protected:
    void TearDown() override {
        DV_Header_Parse({});  // the next test starts from the reset values
        Temp_Home_Test::TearDown();
    }
};

TEST_F(DV_Timecode_module_Test, FfmpegFilesShowTheTimecodeFfprobeReportsAndTheCreationTime) {
    struct Case {
        const char* name;
        std::vector<std::string> recipe;
        std::size_t frame_size;
    };
    const std::vector<Case> cases{
        {"pal",
         {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-target", "pal-dv"},
         PAL_frame},
        {"ntsc",
         {"-f", "lavfi", "-i", "testsrc=size=720x480:rate=30000/1001", "-target", "ntsc-dv"},
         NTSC_frame},
    };
    for (const Case& c : cases) {
        const fs::path file = home() / (std::string(c.name) + ".dv");
        std::vector<std::string> argv{"ffmpeg", "-nostdin", "-v", "error", "-y"};
        argv.insert(argv.end(), c.recipe.begin(), c.recipe.end());
        // Four frames are enough to see the timecode advance. Timecode and creation time are
        // fixed, so the expected texts can be written out in full.
        argv.insert(argv.end(), {"-frames:v", "4", "-timecode", "10:23:45:12", "-metadata",
                                 "creation_time=2013-06-09T14:39:05Z", "-f", "dv", file.string()});
        const auto made = test_support::run_tool(argv);
        ASSERT_TRUE(made.ok()) << made.err;

        const Probe probe = ffprobe(file);
        // Makes sure the tools agree on the timecode before the module is measured against them; a
        // difference here points to the generated file and not to the parser.
        ASSERT_EQ(probe.timecode, "10:23:45:12") << c.name;
        const auto frames = fx::read_frames(file, c.frame_size);
        ASSERT_EQ(frames.size(), 4u) << c.name;

        DV_Header_Parse(frames[0]);
        EXPECT_EQ(TC_String(), as_tc_string(probe.timecode)) << c.name;
        EXPECT_EQ(TC_String(), "10:23:45 frame: 12") << c.name;
        EXPECT_EQ(Rec_DateTime_String(), "2013-06-09 14:39:05") << c.name;
        EXPECT_EQ(Rec_Hours(), 14);
        EXPECT_EQ(Rec_Minutes(), 39);
        EXPECT_EQ(Field_Rate(), field_rate_of(probe.frame_rate)) << c.name;
        EXPECT_EQ(Wide_16_9(), probe.aspect_ratio == "16:9") << c.name;
        const int32_t first = TC_Frame_Number();
        // 10:23:45 is 37,425 seconds, and times 25 plus 12 that is 935,637. The count uses 25
        // frames a second for the NTSC file too, so it serves as a running number and not as an
        // exact NTSC frame count.
        EXPECT_EQ(first, ((10 * 60 + 23) * 60 + 45) * 25 + 12);
        for (std::size_t i = 1; i < frames.size(); ++i) {
            DV_Header_Parse(frames[i]);
            EXPECT_EQ(TC_Frame_Number(), first + static_cast<int32_t>(i)) << c.name << " " << i;
        }
        // ffmpeg writes no camera packs.
        EXPECT_EQ(Shutterspeed_String(), "1/0");
        EXPECT_EQ(Focal_Length_String(), "No info");
    }
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(DV_Timecode_module_Test, CamcorderFramesShowWhatTheCameraWrote) {
    struct Case {
        const char* file;
        std::size_t frame_size;
        std::size_t frame;
        const char* timecode;
        const char* date_time;
        int16_t field_rate;
        bool wide;
        const char* shutter;
        const char* iris;
        const char* agc;
    };
    // The two rows from one file are four frames apart, and so are their timecodes, 17 and 21,
    // while the recording time stays within the same second.
    const Case cases[] = {
        {"sony_good_quality.dv", NTSC_frame, 0, "00:00:02 frame: 17", "2024-07-08 19:55:58", 60,
         false, "1/96", "1.5", "7"},
        {"sony_good_quality.dv", NTSC_frame, 4, "00:00:02 frame: 21", "2024-07-08 19:55:58", 60,
         false, "1/96", "1.5", "7"},
        // Subcode dropouts; the first timecode pack is off by a frame, and it counts.
        {"sony_subcode_errors.dv", NTSC_frame, 0, "00:00:02 frame: 5", "2000-12-03 10:15:59", 60,
         false, "1/96", "16", "1"},
        // A blank stretch of tape: every pack is 0xFF.
        {"sony_drop_frame.dv", NTSC_frame, 0, "00:00:00 frame: 0", "0-00-00 00:00:00", 0, false,
         "1/0", "0", "0"},
        // Only the first 4,400 bytes of a PAL frame.
        {"exiftool_DV_pal_partial.dv", 4400, 0, "00:00:04 frame: 24", "2010-02-16 21:36:28", 50,
         true, "1/48", "1.8", "7"},
    };
    for (const Case& c : cases) {
        const fs::path file = fx::camera_sample(c.file);
        if (file.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
        const auto frames = fx::read_frames(file, c.frame_size);
        // Stops the test before the index below could run past the frames that were read.
        ASSERT_GT(frames.size(), c.frame) << c.file;
        DV_Header_Parse(frames[c.frame]);
        EXPECT_EQ(TC_String(), c.timecode) << c.file;
        EXPECT_EQ(Rec_DateTime_String(), c.date_time) << c.file;
        EXPECT_EQ(Field_Rate(), c.field_rate) << c.file;
        EXPECT_EQ(Wide_16_9(), c.wide) << c.file;
        EXPECT_EQ(Shutterspeed_String(), c.shutter) << c.file;
        EXPECT_EQ(Iris_String(), c.iris) << c.file;
        EXPECT_EQ(AGC_String(), c.agc) << c.file;
        // ffprobe gives one timecode for the whole file, that of its start, so it can be compared
        // with frame 0 only. The blank stretch has no field rate to compare and is left out.
        if (c.frame == 0 && c.field_rate != 0) {
            const Probe probe = ffprobe(file);
            EXPECT_EQ(TC_String(), as_tc_string(probe.timecode)) << c.file;
            EXPECT_EQ(Field_Rate(), field_rate_of(probe.frame_rate)) << c.file;
            EXPECT_EQ(Wide_16_9(), probe.aspect_ratio == "16:9") << c.file;
        }
    }
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(DV_Timecode_module_Test, InformationTextOfACamcorderFrame) {
    const fs::path file = fx::camera_sample("exiftool_DV_pal_partial.dv");
    if (file.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
    DV_Header_Parse(fx::read_frames(file, 4400).at(0));
    // Pins the order and the spelling of the lines, which are joined by CR LF with none after the
    // last.
    EXPECT_EQ(DV_Info_String(),
              "Rec. date 2010-02-16 21:36:28\r\n"
              "Timecode: 00:00:04 frame: 24\r\n"
              "Shutterspeed 1/48\r\n"
              "Wb mode = auto ,Wb = No information\r\n"
              "Iris = 1.8\r\n"
              "AE mode = Fully automatic\r\n"
              "AGC = 7\r\n"
              "Focal length = No info\r\n"
              "Zoom = No info\r\n"
              "Focus mode = manual\r\n"
              "Wide 16:9 = True");
}

TEST_F(DV_Timecode_module_Test, EmptyFrameResetsEveryValue) {
    Frame_Start()
        .subcode(1, 1, {0x13, 0x12, 0x45, 0x23, 0x10})
        .vaux(1, 1, {0x60, 0xFF, 0xFF, 0x20, 0xFF})
        .vaux(1, 2, {0x61, 0xFF, 0x07, 0xFF, 0xFF})
        .vaux(1, 3, {0x62, 0xFF, 0x09, 0x06, 0x13})
        .vaux(1, 4, {0x63, 0xFF, 0x05, 0x39, 0x14})
        .vaux(1, 5, {0x70, 0x08, 0x4F, 0xE4, 0x80})
        .vaux(1, 6, {0x71, 0xFF, 0xFF, 0x20, 0x35})
        .vaux(1, 7, {0x7F, 0xFF, 0xFF, 60, 0x00})
        .parse();
    // Proves that the packs were taken in; without this the reset below could pass on values that
    // had never been set.
    ASSERT_EQ(TC_String(), "10:23:45 frame: 12");
    ASSERT_TRUE(Wide_16_9());

    // An empty span clears the state and leaves the emergency stop alone, unlike a frame of one
    // byte, which raises it.
    DV_Header_Parse({});
    EXPECT_EQ(Rec_DateTime_String(), "0-00-00 00:00:00");
    EXPECT_EQ(TC_String(), "00:00:00 frame: 0");
    EXPECT_EQ(TC_Frame_Number(), 0);
    EXPECT_EQ(Shutterspeed_String(), "1/0");
    EXPECT_EQ(Field_Rate(), 0);
    EXPECT_EQ(Focal_Length_String(), "No info");
    EXPECT_EQ(Zoom_String(), "No info");
    EXPECT_FALSE(Wide_16_9());
    // After a reset the mode texts are empty, whereas a pack holding an unknown code gives "No
    // information".
    EXPECT_EQ(DV_Info_String(),
              "Rec. date 0-00-00 00:00:00\r\n"
              "Timecode: 00:00:00 frame: 0\r\n"
              "Shutterspeed 1/0\r\n"
              "Wb mode =  ,Wb = \r\n"
              "Iris = 0\r\n"
              "AE mode = \r\n"
              "AGC = 0\r\n"
              "Focal length = No info\r\n"
              "Zoom = No info\r\n"
              "Focus mode = \r\n"
              "Wide 16:9 = False");
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(DV_Timecode_module_Test, TimecodeValidityAndFrameCount) {
    // After the type byte 0x13 the pack holds frames, seconds, minutes and hours, each as two
    // decimal digits in one byte. Hour 24 is still accepted and 25 is not; minutes and seconds end
    // at 59. A refused timecode gives "No information" and the frame number 0.
    struct Case {
        Pack pack;
        const char* text;
        int32_t frame_number;
    };
    const Case cases[] = {
        {{0x13, 0x00, 0x00, 0x00, 0x24}, "24:00:00 frame: 0", 24 * 3600 * 25},
        {{0x13, 0x00, 0x00, 0x00, 0x25}, "No information", 0},
        {{0x13, 0x00, 0x00, 0x60, 0x10}, "No information", 0},  // minutes 60
        {{0x13, 0x00, 0x60, 0x00, 0x10}, "No information", 0},  // seconds 60
        {{0x13, 0xFF, 0xFF, 0xFF, 0xFF}, "No information", 0},  // hours 45
        {{0x13, 0x00, 0x00, 0x00, 0x10}, "10:00:00 frame: 0", 900000},
        {{0x13, 0x05, 0x00, 0x00, 0x01}, "01:00:00 frame: 5", 90005},
        {{0x13, 0x24, 0x59, 0x59, 0x23}, "23:59:59 frame: 24", 2159999},
        // Drop-frame and colour-frame flags (PC1 bits 6 and 7) and the other high bits
        // are no part of the digits.
        {{0x13, 0xD7, 0x82, 0x80, 0xC0}, "00:00:02 frame: 17", 67},
    };
    // In the last row 0xD7 loses its two flag bits and leaves 17 frames, and 0x82 leaves 2
    // seconds: 2 * 25 + 17 = 67.
    for (const Case& c : cases) {
        Frame_Start().subcode(2, 4, c.pack).parse();
        EXPECT_EQ(TC_String(), c.text) << int(c.pack[4]);
        EXPECT_EQ(TC_Frame_Number(), c.frame_number) << int(c.pack[4]);
    }
}

TEST_F(DV_Timecode_module_Test, FirstTimecodePackCountsLastVauxPackCounts) {
    Frame_Start()
        .subcode(1, 5, {0x13, 0x01, 0x00, 0x00, 0x00})
        .subcode(1, 6, {0x13, 0x02, 0x00, 0x00, 0x00})
        .subcode(2, 1, {0x13, 0x03, 0x00, 0x00, 0x00})
        .vaux(1, 1, {0x62, 0xFF, 0x01, 0x01, 0x01})
        .vaux(3, 15, {0x62, 0xFF, 0x31, 0x12, 0x99})
        .parse();
    // Of the three timecode packs the one at the lowest position wins, whereas the later of the
    // two date packs replaces the earlier one.
    EXPECT_EQ(TC_String(), "00:00:00 frame: 1");
    EXPECT_EQ(Rec_DateTime_String(), "1999-12-31 00:00:00");

    // The pack type is looked for only at the pack positions.
    Frame_Start().byte(subcode_pack_offset(1, 1) + 1, 0x13).parse();
    // The text is back at zero instead of the frame 1 parsed before, so a parse starts from the
    // reset values and does not keep what the previous frame left.
    EXPECT_EQ(TC_String(), "00:00:00 frame: 0");
}

TEST_F(DV_Timecode_module_Test, RecordingDateAndTimeDigits) {
    // The date pack holds day, month and year in its last three bytes, the time pack seconds,
    // minutes and hours. Two-digit years up to 39 belong to 20xx and from 40 on to 19xx. With
    // flags removed, 0xC8 is day 8, 0xE7 is month 7 and 0xD9 is hour 19.
    struct Case {
        Pack date;
        Pack time;
        const char* text;
    };
    const Case cases[] = {
        {{0x62, 0xFF, 0x09, 0x06, 0x39}, {0x63, 0xFF, 0x05, 0x39, 0x14}, "2039-06-09 14:39:05"},
        {{0x62, 0xFF, 0x09, 0x06, 0x40}, {0x63, 0xFF, 0x05, 0x39, 0x14}, "1940-06-09 14:39:05"},
        {{0x62, 0xFF, 0x31, 0x12, 0x00}, {0x63, 0xFF, 0x59, 0x59, 0x23}, "2000-12-31 23:59:59"},
        // Flag bits beside the digits are masked off.
        {{0x62, 0xFF, 0xC8, 0xE7, 0x24}, {0x63, 0xFF, 0xD8, 0xD5, 0xD9}, "2024-07-08 19:55:58"},
    };
    for (const Case& c : cases) {
        Frame_Start().vaux(2, 7, c.date).vaux(2, 8, c.time).parse();
        EXPECT_EQ(Rec_DateTime_String(), c.text);
    }
    // Still the values of the last row, 19:55:58, as nothing has been parsed since.
    EXPECT_EQ(Rec_Hours(), 19);
    EXPECT_EQ(Rec_Minutes(), 55);
}

TEST_F(DV_Timecode_module_Test, SourcePacks) {
    Frame_Start().parse();
    EXPECT_EQ(Field_Rate(), 0);
    EXPECT_FALSE(Wide_16_9());

    // Bit 5 (0x20) of the source pack's PC3 selects 50 fields when set and 60 when clear, so 0xDF
    // gives 60. The picture counts as wide when bit 0 or bit 2 of the control pack's PC2 is set:
    // 0x01 and 0x04 each suffice, while 0xC8 has neither.
    struct Case {
        uint8_t source_pc3;
        uint8_t control_pc2;
        int16_t field_rate;
        bool wide;
    };
    const Case cases[] = {
        {0x20, 0x07, 50, true},   // a camcorder's 16:9
        {0xE0, 0xC8, 50, false},  // 4:3
        {0xC0, 0x01, 60, true},  {0x00, 0x04, 60, true},
        {0xDF, 0xCA, 60, false},  // display code 2, ffmpeg's 16:9, has neither bit 0 nor 2
    };
    for (const Case& c : cases) {
        Frame_Start()
            .vaux(3, 1, {0x60, 0xFF, 0xFF, c.source_pc3, 0xFF})
            .vaux(3, 2, {0x61, 0xFF, c.control_pc2, 0xFF, 0xFF})
            .parse();
        EXPECT_EQ(Field_Rate(), c.field_rate) << int(c.source_pc3);
        EXPECT_EQ(Wide_16_9(), c.wide) << int(c.control_pc2);
    }
}

TEST_F(DV_Timecode_module_Test, CameraPacks) {
    // The iris is 2 to the power of n/8, with n the low six bits of PC1: 0xCC gives n = 12 and
    // 2.8. PC2 carries the AE mode in its upper four bits and the AGC in its lower four, so 0x4F
    // is Manual and 15. PC3 has the white balance mode in the top three bits and the source in the
    // other five: 0x43 is mode 2, One Push, and source 3. Bit 7 of PC4 set means manual focus.
    struct Case {
        Pack camera;
        const char* iris;
        const char* ae_mode;
        const char* agc;
        const char* white_balance;
        const char* focus;
    };
    const Case cases[] = {
        {{0x70, 0x08, 0x4F, 0x00, 0x00},
         "2",
         "Manual",
         "15",
         "Wb mode = auto ,Wb = Candle",
         "auto"},
        {{0x70, 0xCC, 0x00, 0xE4, 0x80},
         "2.8",
         "Fully automatic",
         "0",
         "Wb mode = No Information ,Wb = Sunlight",
         "manual"},
        {{0x70, 0x00, 0x13, 0x22, 0x00},
         "1",
         "Gain priority",
         "3",
         "Wb mode = Hold ,Wb = Incandescent lamp (low temperature)",
         "auto"},
        {{0x70, 0x3F, 0x20, 0x43, 0x00},
         "234.8",
         "Shutter priority",
         "0",
         "Wb mode = One Push ,Wb = Incandescent lamp (high temperature)",
         "auto"},
        {{0x70, 0x10, 0x30, 0x65, 0x00},
         "4",
         "Iris priority",
         "0",
         "Wb mode = Preset ,Wb = Cloudiness",
         "auto"},
        {{0x70, 0x18, 0x5A, 0x86, 0x00},
         "8",
         "No information",
         "10",
         "Wb mode = Invalid ,Wb = Others",
         "auto"},
        {{0x70, 0x05, 0xF0, 0xDF, 0x7F},
         "1.5",
         "No information",
         "0",
         "Wb mode = Invalid ,Wb = No information",
         "auto"},
        {{0x70, 0x04, 0x00, 0x21, 0x00},
         "1.4",
         "Fully automatic",
         "0",
         "Wb mode = Hold ,Wb = Incandescent lamp",
         "auto"},
    };
    for (const Case& c : cases) {
        Frame_Start().vaux(1, 1, c.camera).parse();
        EXPECT_EQ(Iris_String(), c.iris) << int(c.camera[1]);
        EXPECT_EQ(AE_Mode_String(), c.ae_mode) << int(c.camera[2]);
        EXPECT_EQ(AGC_String(), c.agc) << int(c.camera[2]);
        EXPECT_EQ(White_Balance_String(), c.white_balance) << int(c.camera[3]);
        EXPECT_EQ(Focus_Mode_String(), c.focus) << int(c.camera[4]);
    }
}

TEST_F(DV_Timecode_module_Test, FocalLengthZoomAndShutter) {
    Frame_Start().vaux(1, 2, {0x71, 0xFF, 0x7F, 0xFF, 0xFF}).parse();
    EXPECT_EQ(Focal_Length_String(), "No info");
    EXPECT_EQ(Zoom_String(), "No info");
    // PC3 0x20 reads as the focal length 32. The pairs 0xFF, 0xFF above and 0x00, 0x8F below both
    // count as absent.
    Frame_Start().vaux(1, 2, {0x71, 0xFF, 0x7F, 0x20, 0x35}).parse();
    EXPECT_EQ(Focal_Length_String(), "32");
    EXPECT_EQ(Zoom_String(), "3");
    Frame_Start().vaux(1, 2, {0x71, 0xFF, 0x7F, 0x00, 0x8F}).parse();
    EXPECT_EQ(Focal_Length_String(), "No info");
    EXPECT_EQ(Zoom_String(), "No info");

    // The shutter value is PC3 plus 256 times the low seven bits of PC4, and the text shows 15000
    // divided by it, rounded. For 0xE8, 0x03 that is 232 + 768 = 1000, hence 1/15.
    struct Case {
        uint8_t pc3, pc4;
        const char* text;
    };
    const Case cases[] = {
        {0x00, 0x96, "1/3"},                            // 5632: 15000 / 5632 = 2.66
        {60, 0x00, "1/250"},     {60, 0x80, "1/250"},   // bit 7 of PC4 is no part of the value
        {30, 0x00, "1/500"},     {0xE8, 0x03, "1/15"},  // 1000
        {0x70, 0x17, "1/2"},  // 6000: 2.5, a half goes to the even neighbour
        {0x10, 0x27, "1/2"},  // 10000: 1.5
        {0xFF, 0x7F, "1/0"},  // 32767: 0.46
        {0x01, 0x00, "1/15000"},
    };
    for (const Case& c : cases) {
        Frame_Start().vaux(2, 3, {0x7F, 0xFF, 0xFF, c.pc3, c.pc4}).parse();
        EXPECT_EQ(Shutterspeed_String(), c.text) << int(c.pc3) << " " << int(c.pc4);
    }
}

TEST_F(DV_Timecode_module_Test, ShutterValueZeroIsNoExposureTimeAndTheParseGoesOn) {
    Module_vek_Globals::b_Compiled = true;
    std::vector<Error_Report_Call> reports;
    // The reporter holds a reference to the local vector, so it must be taken out again before the
    // test returns, as the last line does.
    Set_Error_Reporter([&](const Error_Report_Call& call) { reports.push_back(call); });
    Frame_Start()
        .vaux(1, 1, {0x7F, 0xFF, 0xFF, 0x00, 0x80})
        .vaux(1, 2, {0x62, 0xFF, 0x09, 0x06, 0x13})
        .subcode(1, 1, {0x13, 0x12, 0x45, 0x23, 0x10})
        .parse();
    // PC4 0x80 loses its top bit, which makes the whole value 0, and 15000 cannot be divided by
    // that. The text stays as it is after a reset, and the date pack behind it is still read.
    EXPECT_EQ(Shutterspeed_String(), "1/0");
    EXPECT_EQ(Rec_DateTime_String(), "2013-06-09 00:00:00");
    EXPECT_EQ(TC_String(), "10:23:45 frame: 12");
    EXPECT_TRUE(reports.empty());
    Set_Error_Reporter({});
}

TEST_F(DV_Timecode_module_Test, BadFrameStartIsParsedAndRaisesTheEmergencyStop) {
    Frame_Start().byte(1, 0x07).subcode(1, 1, {0x13, 0x12, 0x45, 0x23, 0x10}).parse();
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);

    // Differs from the accepted start by one bit in the second byte. The stop is raised, yet the
    // timecode is parsed as usual.
    Frame_Start().byte(1, 0x06).subcode(1, 1, {0x13, 0x12, 0x45, 0x23, 0x10}).parse();
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_EQ(TC_String(), "10:23:45 frame: 12");

    // A good frame afterwards never clears it.
    Frame_Start().parse();
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(DV_Timecode_module_Test, ShortFramesReadOnlyTheBytesTheyHave) {
    const fs::path file = fx::camera_sample("exiftool_DV_pal_partial.dv");
    if (file.empty()) GTEST_SKIP() << "camcorder samples not on this machine";
    const auto frame = fx::read_frames(file, 4400).at(0);

    // The subcode and the first VAUX pack (the camera pack 0x70 at 243-247) are there;
    // the shutter pack and VAUX blocks 2 and 3 are not.
    DV_Header_Parse(std::span(frame).first(250));
    // A pack counts when its five bytes fit. The camera pack ends at 247, but the next VAUX
    // position covers 248 to 252 and is cut off by the length of 250, so shutter, date and field
    // rate keep their reset values.
    EXPECT_EQ(TC_String(), "00:00:04 frame: 24");
    EXPECT_EQ(Iris_String(), "1.8");
    EXPECT_EQ(Shutterspeed_String(), "1/0");
    EXPECT_EQ(Rec_DateTime_String(), "0-00-00 00:00:00");
    EXPECT_EQ(Field_Rate(), 0);
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);

    // One byte cannot hold the two-byte frame start, so the stop is raised. The timecode of the
    // previous parse is gone all the same.
    DV_Header_Parse(std::span(frame).first(1));
    EXPECT_EQ(TC_String(), "00:00:00 frame: 0");
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
}

// The positions follow the 80-byte blocks of DV, with subcode packs 8 bytes apart and VAUX packs
// 5. Subcode block 2, sync 6 is 86 + 80 + 5 * 8 = 206, and VAUX block 3, pack 15 is 243 + 2 * 80 +
// 14 * 5 = 473. The numbering starts at 1 for blocks and packs alike.
TEST(DV_Timecode_module_Packs, PackPositions) {
    EXPECT_EQ(subcode_pack_offset(1, 1), 86u);
    EXPECT_EQ(subcode_pack_offset(2, 6), 206u);
    EXPECT_EQ(vaux_pack_offset(1, 1), 243u);
    EXPECT_EQ(vaux_pack_offset(3, 15), 473u);  // its PC4 is byte 477, inside the 480
}

}  // namespace
