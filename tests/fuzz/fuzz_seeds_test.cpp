// The seed corpus of the fuzz targets, made from FFmpeg's DV files: every target gets
// seeds, each small enough for a fuzz run to take whole, each passing its target's check;
// the recordings open with all their frames and the documents load with what was written
// into them, so that a fuzz run starts past the readers' first checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Module_canoe_globals.h"
#include "fuzz_targets/Fuzz_Seeds.h"
#include "fuzz_targets/Fuzz_Targets.h"
#include "fuzz_targets/Quiet_Marathon_Table.h"
#include "header/Cls_XML_header.h"
#include "marathon/Marathon_File.h"
#include "platform/ini_file.h"
#include "recording/cls_AVI_handler.h"
#include "recording/recording_test_support.h"
#include "results/Class_Kestrova_result_XML.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
namespace dv = test_support::dv_fixtures;
using test_support::read_file;

// The name mixes two-byte and three-byte UTF-8 characters. The "ő" (C5 91) has no place in
// Windows-1252, so a reader that converts through that code page cannot return these bytes
// unchanged. The heat, both settings files and the marathon file are compared with this one
// constant.
const std::string Event = "Regatta Gy\xC5\x91r \xE2\x80\x93 Kan\xC3\xA1l \xC3\x98";

// GoogleTest builds a new fixture for each test, so each one works on its own freshly written set
// of seeds below its own temporary home.
class Fuzz_Seeds_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        // The base class goes first because seeds() is built from home().
        Temp_Home_Test::SetUp();
        // Made once for the whole suite would outlive the temporary home; the DV material
        // is kept in the build folder, so making the seeds again is cheap.
        fuzz_targets::Write_Seeds(
            seeds(), {dv::pal_test_pattern(2), dv::ntsc_test_pattern(),
                      recording_test::dv_avi("pal", 2), recording_test::dv_avi("ntsc", 1)});
    }

    fs::path seeds() const { return home() / "seeds"; }
    fs::path seed(const std::string& target, const std::string& name) const {
        return seeds() / target / name;
    }

    // Lists one target's folder without descending into subfolders, in no particular order. A
    // missing folder throws from directory_iterator instead of giving an empty list.
    std::vector<fs::path> seeds_of(const std::string& target) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(seeds() / target)) {
            files.push_back(entry.path());
        }
        return files;
    }
};

TEST_F(Fuzz_Seeds_Test, EveryTargetHasSmallSeedsThatPassItsCheck) {
    // Checked before the backend is exchanged below, while prompts still stands for what was shown
    // during SetUp.
    EXPECT_TRUE(prompts->shown().empty()) << "the program said something while the seeds were made";
    const std::map<std::string, std::function<void(std::span<const uint8_t>)>> targets = {
        {"header_loader", fuzz_targets::Header_Loader},
        {"ve2_opener", fuzz_targets::Ve2_Opener},
        {"avi_walker", fuzz_targets::Avi_Walker},
        {"raw_dv_opener", fuzz_targets::Raw_Dv_Opener},
        {"settings_file", fuzz_targets::Settings_File},
        {"marathon_file_loader", fuzz_targets::Marathon_File_Loader},
        {"result_xml_loader", fuzz_targets::Result_XML_Loader}};
    // Equal sizes, together with the lookup of each name in the loop, tie this table to
    // Target_Names(): a target added on one side only fails here.
    ASSERT_EQ(fuzz_targets::Target_Names().size(), targets.size());

    fuzz_targets::Fuzz_Setup(home() / "fuzz");
    // Messages are the program's refusals here, answered as the fuzz programs do.
    auto scripted = platform::prompts::set_backend(fuzz_targets::Answer_All_Prompts());
    // Summed over all targets, because the limit per file does not bound the corpus: eight seeds
    // of 399,999 bytes pass one by one but make 3,199,992, over the 3,000,000 allowed below.
    std::uintmax_t total = 0;
    for (const std::string& name : fuzz_targets::Target_Names()) {
        ASSERT_TRUE(targets.count(name)) << name;
        const std::vector<fs::path> files = seeds_of(name);
        EXPECT_FALSE(files.empty()) << name;
        for (const fs::path& file : files) {
            // "make fuzz" runs with -max_len=400000: a longer seed would be cut.
            EXPECT_LT(fs::file_size(file), 400'000u) << file;
            total += fs::file_size(file);
            const std::string bytes = read_file(file);
            // A failed check is recorded with its file name and the loop goes on, so one run
            // reports all the seeds that raise Fuzz_Failure.
            try {
                targets.at(name)({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
            } catch (const fuzz_targets::Fuzz_Failure& failure) {
                ADD_FAILURE() << file << ": " << failure.what();
            }
        }
    }
    // Hands back the backend that the earlier set_backend call returned, so the fixture's prompts
    // are in place again.
    platform::prompts::set_backend(std::move(scripted));
    EXPECT_LT(total, 3'000'000u);
    EXPECT_FALSE(fs::exists(seeds() / "scratch"));
}

TEST_F(Fuzz_Seeds_Test, RecordingsOpenWithEveryFrame) {
    // One row per seed, with what the opened recording must report. A row with 0 frames still has
    // to open; its frame loop simply does not run.
    struct Case {
        const char* target;
        const char* name;
        int32_t frames;
        bool ntsc;
        bool own_header;  // this program's header document is in the file
    };
    const Case cases[] = {
        {"ve2_opener", "heat-initiated.ve2", 0, false, true},
        {"ve2_opener", "heat-one-frame.ve2", 1, false, true},
        {"raw_dv_opener", "pal-2-frames.dv", 2, false, false},
        {"raw_dv_opener", "pal-1-frame.dv", 1, false, false},
        {"raw_dv_opener", "ntsc-2-frames.dv", 2, true, false},
        {"avi_walker", "pal-dv.avi", 2, false, false},
        {"avi_walker", "ntsc-dv-header.avi", 1, true, true},
        {"avi_walker", "opendml-dv.avi", 2, false, false},
        {"avi_walker", "opendml-small.avi", 5, false, false},
        {"avi_walker", "opendml-dv-unclosed.avi", 2, false, false},
        {"avi_walker", "pal-dv-index-cut.avi", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = seed(c.target, c.name);
        // Kept to show that opening, reading and closing leave the seed's bytes as they were.
        const std::string before = read_file(file);
        {
            // The inner block destroys rec before the file is read again, so a write made as late
            // as its destructor would show up too.
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(file.string()));
            EXPECT_EQ(rec.num_frames(), c.frames);
            EXPECT_EQ(rec.Has_XML_header(), c.own_header);
            // The standard is compared only from two frames up; in rows with 0 or 1 frame the ntsc
            // value does not affect the result.
            if (c.frames > 1) {
                EXPECT_EQ(rec.NTSC(), c.ntsc);
            }
            // Frames are numbered from 1, so the last one read is number c.frames.
            for (int32_t frame = 1; frame <= c.frames; ++frame) rec.Read_Frame(frame, 1);
            if (c.own_header) {
                EXPECT_TRUE(rec.is_Kestrova());
            }
            rec.Close_File();
        }
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
        EXPECT_TRUE(read_file(file) == before);
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Fuzz_Seeds_Test, HeatAndDocumentsHoldWhatWasWritten) {
    // The heat: started, with the finish of three lanes.
    cls_AVI_handler heat;
    ASSERT_TRUE(heat.Open_File(seed("ve2_opener", "heat-one-frame.ve2").string()));
    EXPECT_EQ(heat.Event_name(), Event);
    EXPECT_EQ(heat.Heat_ID(1), "12");
    EXPECT_EQ(heat.Start_local_Mill_Time(1), 36'000'000);
    // Lane n is expected at 41,230 + n × 870, so lane 3 gives 43,840.
    EXPECT_EQ(heat.Heat_time(1, 3), 41'230 + 3 * 870);
    heat.Close_File();

    Cls_XML_header header;
    header.XML_string(read_file(seed("header_loader", "heat-header.xml")));
    ASSERT_TRUE(header.Parsed());
    // The same formula for lane 1, 42,100, this time from the header document alone, with no
    // recording opened.
    EXPECT_EQ(header.Heat_result(1, 1), 41'230 + 870);
    for (const char* name : {"new-header.xml", "every-section-header.xml"}) {
        Cls_XML_header fresh;
        fresh.XML_string(read_file(seed("header_loader", name)));
        EXPECT_TRUE(fresh.Parsed() && fresh.is_Kestrova()) << name;
    }

    // Both files must give identical values. With the CRLF one, a carriage return left on the
    // value would read "-40\r" and fail.
    for (const char* name : {"settings.ini", "settings-crlf.ini"}) {
        const fs::path file = seed("settings_file", name);
        EXPECT_EQ(platform::ini_file::read(file, "Canoe", "event_name"), Event) << name;
        EXPECT_EQ(platform::ini_file::read(file, "Settings", "timingcorrection"), "-40") << name;
    }
    // Every line of the second file ends as its first line does.
    const std::string crlf = read_file(seed("settings_file", "settings-crlf.ini"));
    // Eight of each: one line ended by "\n" alone would leave seven "\r" against eight "\n".
    EXPECT_EQ(std::count(crlf.begin(), crlf.end(), '\n'), 8);
    EXPECT_EQ(std::count(crlf.begin(), crlf.end(), '\r'), 8);

    fuzz_targets::Quiet_Marathon_Table table;
    // Load_Marathon_file takes no path, so the global has to name the seed before the call.
    Module_canoe::g_Marathon_File = seed("marathon_file_loader", "marathon.xml").string();
    Marathon_File marathon(table);
    marathon.Load_Marathon_file();
    EXPECT_EQ(marathon.event_name(), Event);
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows,
    // and the "a" of "amor" is one.
    EXPECT_EQ(marathon.heat_field(3, Marathon_File::Heat_Field::heat_name),
              "K2 \xC5\xA0"
              "amor\xC3\xADn Cup");
    EXPECT_EQ(marathon.heat_field(2, Marathon_File::Heat_Field::heat_start), "10:25:00");

    Class_Kestrova_result_XML result;
    result.Load_Existing_XML(seed("result_xml_loader", "result.xml").string());
    EXPECT_EQ(result.Count_Competitor_Nodes(), 3);
    // Both are filled in by Read_Competitor_node. They start empty and at 0, values that differ
    // from the expected ones, so a call that leaves them untouched fails.
    std::string video;
    int32_t frame = 0;
    result.Read_Competitor_node("12", "1", video, frame);
    EXPECT_EQ(video, "Heat12.ve2");
    EXPECT_EQ(frame, 1053);
    // Covers all the loaders above: the documents must load without a single message to the user.
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
