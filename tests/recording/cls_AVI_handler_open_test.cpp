// Opening recordings: the dispatch by suffix, the own container's reader, and every way a
// file can fail to open.
#include <gtest/gtest.h>

#include <random>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

// Builds recordings byte for byte, opens them with cls_AVI_handler and checks the counts,
// geometry, messages and file contents that come of it. The fixture's helpers pair a header whose
// frame count is chosen freely with three real frames, so a test can let the count fall short of,
// match or exceed what the file holds. Damaged files start from a good container with one part
// spoiled, which ties a refusal to that part. Where a message is expected, its answer is queued
// before the call that shows it. Handlers are also opened again without a close between, to show
// what an opening resets and what it keeps.
class Open_Test : public Recording_Test {
  protected:
    // Only the count written in the header changes with `frames`; the frames themselves come from
    // three_frames(). With 10 here and three frames in the file, seven are missing; with 2, one is
    // recovered.
    std::string three_frames_header(int32_t frames) {
        return header_text([&](Cls_XML_header& h) { h.Frames_no(frames); });
    }
    std::vector<Frame> three_frames() {
        const auto& all = pattern_frames();
        return {all.begin(), all.begin() + 3};
    }
};

// The header's count is deliberately one too low, so the frame count has to come from the file's
// length: 3 held less 2 counted gives 1 recovered and 0 missing.
TEST_F(Open_Test, OwnContainerOpensWithItsGeometryAndCounts) {
    write_file(path("heat.ve2"), container_bytes(three_frames_header(2), three_frames()));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    EXPECT_TRUE(rec.File_open());
    EXPECT_EQ(rec.File_name(), path("heat.ve2"));
    EXPECT_EQ(rec.Current_File_Suffix(), "ve2");
    // The header counts 2 of the 3 frames the file holds: all 3 are offered.
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_EQ(rec.num_Calculated_frames(), 3);
    EXPECT_EQ(rec.Frames_recovered(), 1);
    EXPECT_EQ(rec.Frames_missing(), 0);
    EXPECT_EQ(rec.Clip_length(), 120);
    EXPECT_EQ(rec.Width(), 720);
    EXPECT_EQ(rec.Height(), 576);
    EXPECT_EQ(rec.Frame_Rate(), 25);
    EXPECT_FALSE(rec.NTSC());
    EXPECT_FALSE(rec.Read_only());
    EXPECT_EQ(rec.Num_Video_streams(), 1);
    EXPECT_TRUE(rec.is_Kestrova());
    // The first frame starts here, behind the space kept for the header. Other tests cut files at
    // this offset to compare the frames apart from the header.
    EXPECT_EQ(rec.Vek_header_addr().data_offset, 100'005);
    EXPECT_TRUE(rec.Has_XML_header());
    EXPECT_TRUE(reports.empty());

    // Closing resets the counts, the geometry and the suffix, but not the header document. A
    // failed opening differs: it drops the document too, as OpeningForgetsThePreviousRecording
    // checks.
    rec.Close_File();
    EXPECT_FALSE(rec.File_open());
    EXPECT_EQ(rec.num_frames(), 0);
    EXPECT_EQ(rec.Width(), 0);
    EXPECT_EQ(rec.Current_File_Suffix(), "");
    // Closing leaves the header document for the header members.
    EXPECT_TRUE(rec.is_Kestrova());
}

// The suffix is reported in small letters whatever the file's name has, and ve1 files open through
// the same handler. The second opening follows without Close_File, so Open_File has to replace a
// recording that is still open.
TEST_F(Open_Test, SuffixInCapitalsOpensTheSame) {
    write_file(path("HEAT.VE2"), container_bytes(three_frames_header(3), three_frames()));
    write_file(path("old.ve1"), container_bytes(three_frames_header(3), three_frames()));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("HEAT.VE2")));
    EXPECT_EQ(rec.Current_File_Suffix(), "ve2");
    EXPECT_EQ(rec.num_frames(), 3);
    ASSERT_TRUE(rec.Open_File(path("old.ve1")));
    EXPECT_EQ(rec.num_frames(), 3);
}

TEST_F(Open_Test, ReadOnlyFileOpensForReadingOnly) {
    write_file(path("ro.ve2"), container_bytes(three_frames_header(3), three_frames()));
    std::filesystem::permissions(
        path("ro.ve2"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("ro.ve2")));
    EXPECT_TRUE(rec.Read_only());
    // A header write to it is refused with a message; the file is unchanged.
    const std::string before = test_support::read_file(path("ro.ve2"));
    // The refusal is shown from inside Write_XML_header, so its answer must be waiting before the
    // call.
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    rec.Write_XML_header();
    EXPECT_EQ(test_support::read_file(path("ro.ve2")), before);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"File is read-only!"});
    EXPECT_TRUE(reports.empty());
}

// The header promises 10 frames and the file holds three and a half: the half is left out, which
// gives 3 offered and 10 - 3 = 7 missing. The clip length stays at 120, as in the uncut file,
// since it does not follow the frames held.
TEST_F(Open_Test, FileCutShortOffersItsWholeFramesAndCountsTheMissing) {
    std::string bytes = container_bytes(three_frames_header(10), three_frames());
    // Half of a fourth frame: not offered.
    bytes += std::string(72'000, '\x01');
    write_file(path("cut.ve2"), bytes);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("cut.ve2")));
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_EQ(rec.Clip_length(), 120);
    EXPECT_EQ(rec.Frames_missing(), 7);
    EXPECT_EQ(rec.Frames_recovered(), 0);
    rec.Close_File();
    // Neither opening nor closing may mend the file: the half frame and the count of 10 are still
    // there, byte for byte.
    EXPECT_EQ(test_support::read_file(path("cut.ve2")), bytes);
}

// A capture stopped hard never wrote the count of the frames it appended: every whole
// frame the file holds is offered, and the count goes into the header with its next write.
TEST_F(Open_Test, FramesBeyondTheHeadersCountAreRecovered) {
    struct Case {
        int32_t counted;
        int32_t recovered;
    };
    // A count below zero is taken as zero: -5 gives 3 recovered frames, not 8. A count of 1 leaves
    // 3 - 1 = 2.
    for (const Case c : {Case{1, 2}, Case{0, 3}, Case{-5, 3}}) {
        const std::string bytes = container_bytes(three_frames_header(c.counted), three_frames());
        write_file(path("killed.ve2"), bytes);
        {
            // The first handler lives in a scope of its own, so it is gone before `again` opens
            // the file. What `again` finds can then only come from the file, not from the first
            // handler's memory.
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(path("killed.ve2")));
            EXPECT_EQ(rec.num_frames(), 3);
            EXPECT_EQ(rec.Frames_recovered(), c.recovered);
            rec.Read_Frame(3, 1);
            EXPECT_TRUE(std::vector<uint8_t>(rec.Frame_address().begin(),
                                             rec.Frame_address().end()) == three_frames()[2]);
            // Opening alone writes nothing.
            EXPECT_EQ(test_support::read_file(path("killed.ve2")), bytes);
            // This write stores the count of 3 in the header. Without it the next opening would
            // recover the same frames once more instead of reporting 0.
            rec.Write_XML_header();
        }
        cls_AVI_handler again;
        ASSERT_TRUE(again.Open_File(path("killed.ve2")));
        EXPECT_EQ(again.num_frames(), 3);
        EXPECT_EQ(again.Frames_no(), 3);
        EXPECT_EQ(again.Frames_recovered(), 0);
        // The frames are untouched.
        EXPECT_EQ(test_support::read_file(path("killed.ve2")).substr(100'005),
                  bytes.substr(100'005));
    }
    EXPECT_TRUE(reports.empty());
}

// `bytes` is a plain function pointer, so the table's lambdas can capture nothing; each file is
// built only when the loop reaches its case. `message` is compared with the start of the text
// shown, and a %s in it stands for the file's path.
struct Bad_File {
    const char* name;
    std::string (*bytes)();
    const char* message;  // nullptr: no message
};

// The sound container without frames that the cases below damage. They rely on its layout: the
// data offset at byte 4, the header's length at byte 12 and the header text from byte 20, the
// numbers being four bytes each, lowest byte first.
std::string good_container() {
    return container_bytes(header_text(), {});
}

const Bad_File bad_files[] = {
    {"zero.ve2", [] { return std::string(); }, "Corrupt file, (Invalid file length)"},
    {"tiny.ve2", [] { return std::string(99, 'x'); }, "Corrupt file, (Invalid file length)"},
    {"notes.txt", [] { return good_container(); }, "cls_AVI_handler can't open this file type! "},
    {"garbage.ve2",
     [] {
         // The fixed seed gives the same bytes on every run. At 250,000 bytes the file is long
         // enough to pass the length check, so it is refused for the missing record instead.
         std::mt19937 random(7);
         std::string bytes(250'000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     },
     "Corrupt file, (No VEK1 record)"},
    // The header text runs past the end of a truncated file.
    {"truncated.ve2", [] { return good_container().substr(0, 5000); },
     "Corrupt file, (Invalid header length)"},
    // Cut inside the header's space: the first frame would lie past the end.
    {"cut.ve2", [] { return good_container().substr(0, 60'000); },
     "Corrupt file, (Invalid data offset)"},
    {"hugelength.ve2",
     [] {
         // The largest positive 32-bit value, 2,147,483,647: adding even the 20 bytes in front of
         // the text to it would overflow a signed 32-bit sum, so the length check has to hold
         // against that as well.
         std::string b = good_container();
         b.replace(12, 4, std::string("\xff\xff\xff\x7f", 4));
         return b;
     },
     "Corrupt file, (Invalid header length)"},
    {"negoffset.ve2",
     [] {
         std::string b = good_container();
         // The lowest 32-bit value, -2,147,483,648. The explicit length of 4 is needed because the
         // text starts with zero bytes; without it the string would end at the first one and the
         // replacement would shorten the file.
         b.replace(4, 4, std::string("\x00\x00\x00\x80", 4));
         return b;
     },
     "Corrupt file, (Invalid data offset)"},
    {"notxml.ve2",
     [] {
         std::string b = good_container();
         // Five characters replace five, so the length and the offset in front stay right and only
         // the parsing of the text can fail.
         b.replace(20, 5, "<<<<<");
         return b;
     },
     "Corrupt file, (Invalid XML header)"},
    {"negstreams.ve2",
     [] { return container_bytes(header_text([](Cls_XML_header& h) { h.Streams_no(-1); }), {}); },
     "Corrupt file, (Invalid number of streams)"},
    {"manystreams.ve2",
     [] { return container_bytes(header_text([](Cls_XML_header& h) { h.Streams_no(1000); }), {}); },
     "Corrupt file, (Invalid number of streams)"},
    {"nocount.ve2",
     [] {
         std::string text = header_text();
         const std::size_t at = text.find("<num_frames>");
         // Takes out the whole element; 13 is the length of the closing tag </num_frames>.
         // container_bytes gets the shortened text, so this container is consistent and lacks
         // nothing but the count.
         text.replace(at, text.find("</num_frames>") - at + 13, "");
         return container_bytes(text, {});
     },
     "File: %s Open error! \n91 "},
};

TEST_F(Open_Test, BadFilesFailToOpenWithAMessage) {
    for (const Bad_File& bad : bad_files) {
        SCOPED_TRACE(bad.name);
        write_file(path(bad.name), bad.bytes());
        prompts->answer_message(Answer::OK);
        // The messages of all cases gather in one list, so each case is judged by its growth:
        // exactly one more message, and that one the last.
        const std::size_t shown = prompts->messages_shown().size();
        cls_AVI_handler rec;
        EXPECT_FALSE(rec.Open_File(path(bad.name)));
        EXPECT_FALSE(rec.File_open());
        EXPECT_EQ(rec.num_frames(), 0);
        ASSERT_EQ(prompts->messages_shown().size(), shown + 1);
        std::string expected = bad.message;
        if (const auto at = expected.find("%s"); at != std::string::npos) {
            expected.replace(at, 2, path(bad.name));
        }
        // rfind with position 0 can match only at the start, so this tests a prefix: text after
        // the expected part, such as an error's description, may vary.
        EXPECT_EQ(prompts->messages_shown().back().rfind(expected, 0), 0u)
            << prompts->messages_shown().back();
    }
    EXPECT_TRUE(reports.empty());
}

// No answer is queued, as an absent file is told by the return value alone.
TEST_F(Open_Test, MissingFileFailsWithoutAMessage) {
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("absent.ve2")));
    EXPECT_TRUE(prompts->messages_shown().empty());
}

// Zero streams fail silently, unlike the -1 and 1000 in the table above, which bring a message. A
// good recording is opened first, so the zeros checked afterwards show that the failed opening
// cleared its 3 frames and its stream.
TEST_F(Open_Test, OwnContainerWithoutStreamsFailsWithoutAMessage) {
    write_file(path("nostreams.ve2"), container_bytes(header_text([](Cls_XML_header& h) {
                                                          h.Streams_no(0);
                                                          h.Frames_no(3);
                                                      }),
                                                      three_frames()));
    write_file(path("heat.ve2"), container_bytes(three_frames_header(3), three_frames()));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    EXPECT_FALSE(rec.Open_File(path("nostreams.ve2")));
    EXPECT_FALSE(rec.File_open());
    EXPECT_EQ(rec.num_frames(), 0);
    EXPECT_EQ(rec.Num_Video_streams(), 0);
    EXPECT_TRUE(prompts->messages_shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Open_Test, EmptyFilesOfTheOtherKindsFailWithAMessage) {
    for (const char* name : {"clip.avi", "clip.DV", "old.sdv"}) {
        write_file(path(name), std::string(200'000, '\0'));
        prompts->answer_message(Answer::OK);
        cls_AVI_handler rec;
        EXPECT_FALSE(rec.Open_File(path(name)));
        EXPECT_FALSE(rec.File_open());
        EXPECT_EQ(prompts->messages_shown().size(), 1u) << name;
        // Fresh prompts for the next name, so that the count of 1 above holds in each round.
        prompts = &test_support::Scripted_Prompts::install();
    }
}

TEST_F(Open_Test, OpeningForgetsThePreviousRecording) {
    write_file(path("good.ve2"), container_bytes(three_frames_header(3), three_frames()));
    write_file(path("bad.ve2"), container_bytes("<not a header", {}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("good.ve2")));
    EXPECT_TRUE(rec.is_Kestrova());

    // The failed opening must not fall back on the recording before it: a header left in memory
    // could otherwise be written into the wrong file.
    prompts->answer_message(Answer::OK);
    EXPECT_FALSE(rec.Open_File(path("bad.ve2")));
    EXPECT_FALSE(rec.is_Kestrova());
    EXPECT_EQ(rec.num_frames(), 0);
    // The header of the recording before is gone: nothing of it can be written anywhere.
    EXPECT_THROW(rec.XML_Header_string(), platform::VbError);
}

TEST_F(Open_Test, DevelopmentRunLetsOpenFailuresThroughAndStaysClosed) {
    // With this switch off, the missing count that the table above expects as a message reaches
    // the caller as a VbError. The handler still has to end up closed, although Open_File was left
    // by an exception.
    Module_vek_Globals::b_Compiled = false;
    std::string text = header_text();
    const std::size_t at = text.find("<num_frames>");
    text.replace(at, text.find("</num_frames>") - at + 13, "");
    write_file(path("nocount.ve2"), container_bytes(text, {}));
    cls_AVI_handler rec;
    EXPECT_THROW(rec.Open_File(path("nocount.ve2")), platform::VbError);
    EXPECT_FALSE(rec.File_open());
}

TEST_F(Open_Test, ReadToMemoryTakesTheFramesOfTheOpening) {
    const std::vector<Frame>& all = pattern_frames();
    // Returns a copy of the frame, so the result does not depend on what the handler reads next.
    const auto frame_read = [](cls_AVI_handler& rec, int32_t frame) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        return Frame(data.begin(), data.end());
    };
    write_file(path("heat.ve2"), container_bytes(three_frames_header(3), three_frames()));
    cls_AVI_handler in_memory;
    // Set before the opening, because it is the opening that takes the frames into memory.
    in_memory.Read_to_Memory(true);
    ASSERT_TRUE(in_memory.Open_File(path("heat.ve2")));
    cls_AVI_handler from_file;
    ASSERT_TRUE(from_file.Open_File(path("heat.ve2")));

    // The file is rewritten in place after the openings.
    write_file(path("heat.ve2"), container_bytes(three_frames_header(3), {all[5], all[6], all[7]}));
    // Frames count from 1 and the vectors from 0. Frame 2 is all[1] in the bytes taken at the
    // opening, and all[6] in the rewritten file, whose frames are all[5], all[6] and all[7].
    EXPECT_EQ(frame_read(in_memory, 2), all[1]);
    EXPECT_EQ(frame_read(from_file, 2), all[6]);
    // The switch stays set; every opening reads the file anew.
    ASSERT_TRUE(in_memory.Open_File(path("heat.ve2")));
    EXPECT_EQ(frame_read(in_memory, 3), all[7]);
}

TEST_F(Open_Test, HeaderSwitchesOutliveTheOpenings) {
    write_file(path("a.ve2"), container_bytes(three_frames_header(3), three_frames()));
    write_file(path("b.ve2"), container_bytes(three_frames_header(3), three_frames()));
    // The counterpart without the switch: a header made anew has no golf section, so the one found
    // further down comes from Golfing(true).
    cls_AVI_handler plain;
    ASSERT_TRUE(plain.Open_File(path("a.ve2")));
    plain.ReCreate_XML_header();
    EXPECT_EQ(plain.Get_DOM_string().find("<golf>"), std::string::npos);

    cls_AVI_handler golfing;
    // Set once, before two openings: the section must still appear in the header made for the
    // second file.
    golfing.Golfing(true);
    ASSERT_TRUE(golfing.Open_File(path("a.ve2")));
    ASSERT_TRUE(golfing.Open_File(path("b.ve2")));
    // A new header now carries the golf section; longer than 32,767 bytes, it is written
    // into the file all the same.
    golfing.ReCreate_XML_header();
    EXPECT_NE(golfing.Get_DOM_string().find("<golf>"), std::string::npos);
    const std::string stored = test_support::read_file(path("b.ve2"));
    EXPECT_GT(le32(stored, 12), 32'767);
    EXPECT_NE(stored_header(stored).find("<golf>"), std::string::npos);
    EXPECT_TRUE(reports.empty());
}

// Slots up to 4 are taken and 5 is refused. The table of open kinds is looked up by slot, so entry
// 4 belongs to this object.
TEST_F(Open_Test, SlotOfTheObject) {
    cls_AVI_handler rec;
    EXPECT_EQ(rec.p_index(), 0);
    rec.Player_index(4);
    EXPECT_EQ(rec.p_index(), 4);
    EXPECT_THROW(rec.Player_index(5), platform::VbError);
    // Own containers leave the table of open kinds at "nothing".
    write_file(path("heat.ve2"), container_bytes(three_frames_header(3), three_frames()));
    ASSERT_TRUE(rec.Open_File(path("heat.ve2")));
    EXPECT_EQ(Module_recording::g_Open_File_Kind[4], Module_recording::Open_Nothing);
}

}  // namespace
