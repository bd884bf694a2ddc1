// Whole frames that no index names: a plain AVI cut short inside its idx1 index (the
// frames behind the last entry left are found by walking the movi list on from its
// chunk), and an OpenDML capture whose writer never closed the file (a RIFF list behind
// the last one the indexes name, its sizes unwritten and no standard index in it: the
// frames of its movi list are found by walking it), an OpenDML file whose header list is
// damaged so that no index of it is found (the movi lists of all its RIFF lists are
// walked; a frame chunk whose size is damaged keeps its place and so do the frames lost
// with it), and an index that names more frames than the header counts. Every frame is
// read at its own place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avi_edits.h"
#include "opendml_avi.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using riff_builder::le32;
using test_support::read_file;
using test_support::write_file;

class Unindexed_Frames_Test : public Recording_Test {
  protected:
    // ffmpeg's hashes of the pictures of every frame the recording lists, in order.
    std::vector<std::string> pictures_read(cls_AVI_handler& rec) {
        std::vector<Frame> frames;
        for (int32_t frame = 1; frame <= rec.num_frames(); ++frame) {
            rec.Read_Frame(frame, 1);
            EXPECT_EQ(rec.Frame_in_store(), frame);
            const auto data = rec.Frame_address();
            frames.emplace_back(data.begin(), data.end());
        }
        test_support::dv_fixtures::write_frames(path("read.dv"), frames);
        return framemd5(path("read.dv"));
    }

    // The data of the DV frames of an AVI as ffmpeg writes it.
    static std::vector<std::string> dv_frames_of(const std::string& avi) {
        std::vector<std::string> frames;
        for (const std::size_t at : avi_layout(avi).video_chunks) {
            frames.push_back(avi.substr(at + 8, avi_u32(avi, at + 4)));
        }
        return frames;
    }

    // An OpenDML file of ffmpeg's DV frames: six in its first RIFF list, the rest in a
    // second one.
    static constexpr int Dv_Frames = 10;
    struct Dv_OpenDML {
        OpenDML_Avi shape;
        std::vector<std::string> pictures;  // ffmpeg's hashes of the frames' pictures
    };
    static void make_dv_opendml(Dv_OpenDML& dv) {
        dv.pictures = framemd5(dv_avi("pal", Dv_Frames), 0, "avi");
        ASSERT_EQ(dv.pictures.size(), static_cast<std::size_t>(Dv_Frames));
        dv.shape.frames = dv_frames_of(read_file(dv_avi("pal", Dv_Frames)));
        ASSERT_EQ(dv.shape.frames.size(), static_cast<std::size_t>(Dv_Frames));
        dv.shape.in_first = 6;
    }
};

TEST_F(Unindexed_Frames_Test, AviCutInsideItsIndexListsEveryWholeFrame) {
    constexpr int Frames = 50;
    const std::string whole = read_file(dv_avi("pal", Frames));
    const std::vector<std::string> original = framemd5(dv_avi("pal", Frames), 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Frames));
    const Avi_Layout layout = avi_layout(whole);
    const std::size_t index_size = avi_u32(whole, layout.idx1 + 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"half the index left", whole.substr(0, layout.idx1 + 8 + index_size / 2)},
             Case{"one entry left", whole.substr(0, layout.idx1 + 8 + 16 + 5)},
             Case{"cut inside the last entry", whole.substr(0, layout.idx1 + index_size)},
         }) {
        write_file(path("cut.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("cut.avi"))) << c.name;
        EXPECT_EQ(rec.num_frames(), Frames) << c.name;
        EXPECT_EQ(rec.Index_Count(), Frames) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        EXPECT_EQ(pictures_read(rec), original) << c.name;
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

// The texts behind the frames that the walk finds go with their frames, also the text of
// the last frame the index still names when the cut took its entry.
TEST_F(Unindexed_Frames_Test, TextsOfTheFramesFoundStayWithTheirFrames) {
    Small_Avi shape;
    shape.with_text = true;
    shape.with_audio = true;
    shape.frames = {"frame one data", "frame two dat", "frame three", "frame four", "frame 5"};
    const std::string bytes = small_avi(shape);
    const std::size_t entries = avi_layout(bytes).idx1 + 8;
    // Entries: frame, sound, text for each frame. Cut after the sound entry of frame 2.
    for (const std::size_t kept : {5u, 6u, 1u}) {
        write_file(path("text.avi"), bytes.substr(0, entries + 16 * kept));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("text.avi"))) << kept;
        ASSERT_EQ(rec.num_frames(), 5) << kept;
        for (const int frame : {5, 1, 2, 4, 3}) {
            rec.Read_Frame(frame, 1);
            const auto data = rec.Frame_address();
            EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]) << kept;
            const auto text = rec.text_adress();
            EXPECT_EQ(std::string(text.begin(), text.end()), "text " + std::to_string(frame))
                << kept << " frame " << frame;
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
}

// A whole index that leaves out the last frames: their chunks, whole behind the last one
// it names, are frames of their own. Where the file does not hold them, the opening says
// that the index reaches fewer frames than the file counts.
TEST_F(Unindexed_Frames_Test, FramesBehindAWholeIndexThatNamesFewerAreListed) {
    Small_Avi shape;
    const std::string bytes = small_avi(shape);
    const Avi_Layout layout = avi_layout(bytes);
    std::string shorter = bytes.substr(0, layout.idx1) +
                          riff_builder::chunk("idx1", bytes.substr(layout.idx1 + 8, 32));
    shorter.replace(4, 4, riff_builder::le32(static_cast<uint32_t>(shorter.size() - 8)));
    test_support::Scripted_Prompts& shown = *prompts;
    struct Case {
        const char* name;
        std::string bytes;
        int listed;
        std::vector<std::string> said;
    };
    for (const Case& c : {
             Case{"the last chunk whole", shorter, 3, {}},
             Case{"the last chunk no frame chunk",
                  avi_chunk_id(shorter, 3, "JUNK"),
                  2,
                  {"The index of this AVI file reaches 2 of its 3 frames; only those can be "
                   "shown."}},
         }) {
        write_file(path("short.avi"), c.bytes);
        if (!c.said.empty()) shown.answer_message(test_support::Scripted_Prompts::Answer::OK);
        const std::size_t before = shown.messages_shown().size();
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("short.avi"))) << c.name;
        EXPECT_EQ(rec.num_frames(), c.listed) << c.name;
        const std::vector<std::string> messages = shown.messages_shown();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before),
                                           messages.end()),
                  c.said)
            << c.name;
        for (int32_t frame = 1; frame <= rec.num_frames(); ++frame) {
            int32_t length = 0;
            std::span<const uint8_t> data;
            rec.Get_Frame(frame, length, data);
            EXPECT_EQ(std::string(data.begin(), data.end()),
                      shape.frames[static_cast<std::size_t>(frame - 1)])
                << c.name << " frame " << frame;
        }
    }
}

TEST_F(Unindexed_Frames_Test, OpenDmlCaptureNeverClosedListsTheFramesOfItsLastRiff) {
    constexpr int Frames = Dv_Frames;
    Dv_OpenDML dv;
    ASSERT_NO_FATAL_FAILURE(make_dv_opendml(dv));
    const std::vector<std::string>& original = dv.pictures;
    OpenDML_Avi& shape = dv.shape;
    shape.second_unclosed = true;
    for (const bool with_idx1 : {true, false}) {
        shape.with_idx1 = with_idx1;
        const std::string unclosed = opendml_avi(shape);
        const std::size_t last_chunk = unclosed.rfind("00dc");
        struct Case {
            const char* name;
            std::string bytes;
            int held;
        };
        for (const Case& c : {
                 Case{"all its frames whole", unclosed, Frames},
                 Case{"cut inside its last frame", unclosed.substr(0, last_chunk + 1000),
                      Frames - 1},
             }) {
            write_file(path("capture.avi"), c.bytes);
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(path("capture.avi"))) << c.name << with_idx1;
            EXPECT_EQ(rec.num_frames(), c.held) << c.name << with_idx1;
            EXPECT_EQ(rec.Frames_missing(), 0) << c.name << with_idx1;
            EXPECT_EQ(pictures_read(rec),
                      std::vector<std::string>(original.begin(), original.begin() + c.held))
                << c.name << with_idx1;
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Unindexed_Frames_Test, TextsOfAnUnclosedRiffListStayWithTheirFrames) {
    OpenDML_Avi shape;
    for (int i = 1; i <= 5; ++i)
        shape.frames.push_back("frame " + std::to_string(i) + std::string(i, '.'));
    shape.in_first = 3;
    shape.second_unclosed = true;
    shape.with_text = true;
    write_file(path("texts.avi"), opendml_avi(shape));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("texts.avi")));
    ASSERT_EQ(rec.num_frames(), 5);
    for (const int frame : {5, 1, 4, 2, 3}) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]);
        const auto text = rec.text_adress();
        EXPECT_EQ(std::string(text.begin(), text.end()), "text " + std::to_string(frame)) << frame;
    }
    EXPECT_TRUE(prompts->shown().empty());
}

// An OpenDML file whose main header's size runs past its header list (so that neither the
// super index nor the total count is found), or whose super index names its standard
// indexes far beyond the end of the file or gives a damaged chunk id, and that has no idx1,
// or one with idx1 whose video stream type is damaged (its OpenDML index is not taken): the
// frames of the movi lists of both RIFF lists are read at their places. A frame chunk of
// the first list whose size runs past the end of the file keeps its place and is told when
// read; the whole frames behind it are shown at theirs.
TEST_F(Unindexed_Frames_Test, OpenDmlFileWithoutAHeaderListListsTheFramesOfEveryRiffList) {
    constexpr int Frames = Dv_Frames;
    Dv_OpenDML dv;
    ASSERT_NO_FATAL_FAILURE(make_dv_opendml(dv));
    const std::vector<std::string>& original = dv.pictures;
    OpenDML_Avi& shape = dv.shape;
    shape.with_idx1 = false;
    std::string no_header_list = opendml_avi(shape);
    no_header_list.replace(28, 4, le32(0x0002'0038));  // the "avih" chunk's size
    // The size of the chunk of frame 4 (the fourth in the first movi list).
    const std::size_t frame_4 = no_header_list.find("movi") + 4 + 3 * (8 + shape.frames[0].size());
    ASSERT_EQ(no_header_list.substr(frame_4, 4), "00dc");
    std::string chunk_damaged = no_header_list;
    chunk_damaged.replace(frame_4 + 4, 4, le32(0x7FFF'0000));
    // The size of frame 2's chunk damaged smaller, a bit of it lost (its picture is then
    // the chunk's first bytes, and the rest of its data a damaged stretch), and the id of
    // frame 5's chunk damaged: a damaged size is no measure of a frame, so the damaged
    // stretches keep the places a frame's chunk could hold in them, frame 5's one.
    const std::size_t frame_2 = no_header_list.find("movi") + 4 + 8 + shape.frames[0].size();
    std::string size_cut_and_id_damaged = no_header_list;
    size_cut_and_id_damaged.replace(frame_2 + 4, 4, le32(shape.frames[1].size() & ~0x2'0000u));
    size_cut_and_id_damaged.replace(frame_4 + 8 + shape.frames[3].size(), 4,
                                    riff_builder::Unprintable);
    // The header list whole, but the places of the standard indexes in the super index
    // damaged: they lie far beyond the end of the file, which holds both RIFF lists whole.
    std::string places_damaged = opendml_avi(shape);
    const std::size_t super_entries = places_damaged.find("indx") + 8 + 24;
    for (std::size_t entry = 0; entry < 2; ++entry)
        places_damaged.replace(super_entries + 16 * entry + 4, 4, le32(0xDE00'0000));
    // With idx1, its video stream's type damaged: no OpenDML index is taken, and idx1
    // names the frames of the first RIFF list.
    OpenDML_Avi with_idx1 = shape;
    with_idx1.with_idx1 = true;
    std::string type_damaged = opendml_avi(with_idx1);
    type_damaged.replace(type_damaged.find("vids"), 4, "visv");
    // And the idx1 entry of its last frame, the sixth, beyond the end of the file: its
    // chunk, whole behind the last one named, is its frame; where no frame chunk stands
    // there, the frames of the RIFF list behind never take that frame's place.
    const std::string last_entry_beyond =
        avi_entry_moved(type_damaged, 6, static_cast<uint32_t>(2 * type_damaged.size()));
    const std::string last_entry_beyond_no_chunk = avi_chunk_id(last_entry_beyond, 6, "JUNK");
    // The chunk id its super index gives damaged: its standard indexes' is taken.
    std::string chunk_id_damaged = opendml_avi(shape);
    chunk_id_damaged.replace(chunk_id_damaged.find("indx") + 8 + 8, 4, "ISTc");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int32_t> unreadable;
        std::string why = "the chunk sizes of the file are damaged there! ";
        int32_t size_cut = 0;  // the frame whose chunk's size lost a bit: its picture not whole
    };
    for (const Case& c : {
             Case{"header list damaged", no_header_list, {}},
             Case{"super index chunk id damaged", chunk_id_damaged, {}},
             Case{"with idx1, the video stream type damaged", type_damaged, {}},
             Case{"and the idx1 entry of frame 6 beyond the end", last_entry_beyond, {}},
             Case{"and the idx1 entry of frame 6 beyond the end, no chunk at its place",
                  last_entry_beyond_no_chunk,
                  {6},
                  "its index entry points beyond the end of the file! "},
             Case{"and the chunk size of frame 4", chunk_damaged, {4}},
             Case{"and frame 2's chunk size a bit smaller, frame 5's chunk id",
                  size_cut_and_id_damaged,
                  {5},
                  "the chunk sizes of the file are damaged there! ",
                  2},
             Case{"standard index places damaged", places_damaged, {}},
         }) {
        write_file(path("damaged.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << c.name;
        ASSERT_EQ(rec.num_frames(), Frames) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        EXPECT_EQ(rec.Frames_unreadable(), c.unreadable) << c.name;
        std::vector<Frame> frames;
        std::vector<std::string> expected;
        for (int32_t frame = 1; frame <= Frames; ++frame) {
            const std::size_t told = prompts->shown().size();
            const bool unreadable = std::ranges::find(c.unreadable, frame) != c.unreadable.end();
            if (unreadable) prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
            rec.Read_Frame(frame, 1);
            if (unreadable) {
                ASSERT_EQ(prompts->shown().size(), told + 1) << c.name << " frame " << frame;
                EXPECT_EQ(prompts->messages_shown().back(), "Frame " + std::to_string(frame) +
                                                                " cannot be read: " + c.why +
                                                                path("damaged.avi"))
                    << c.name;
                continue;
            }
            EXPECT_EQ(rec.Frame_in_store(), frame) << c.name;
            if (frame == c.size_cut) continue;
            const auto data = rec.Frame_address();
            frames.emplace_back(data.begin(), data.end());
            expected.push_back(original[static_cast<std::size_t>(frame - 1)]);
        }
        test_support::dv_fixtures::write_frames(path("read.dv"), frames);
        EXPECT_EQ(framemd5(path("read.dv")), expected) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

// A header that counts fewer frames than the index names, or none (its video stream's
// type damaged): every frame the index names is listed at its place, and those behind an
// index cut short are found all the same.
TEST_F(Unindexed_Frames_Test, IndexThatNamesMoreFramesThanTheHeaderCountsListsThemAll) {
    Small_Avi five;
    five.frames = {"frame one", "frame two", "frame three", "frame four", "frame five"};
    const std::string bytes = small_avi(five);
    std::string counts_two = bytes;
    counts_two.replace(48, 4, le32(2));  // the main header's total frames
    ASSERT_EQ(avi_u32(bytes, 48), 5u);
    std::string no_video_stream = bytes;
    const std::size_t strh = bytes.find("strh");
    ASSERT_EQ(bytes.substr(strh + 8, 4), "vids");
    no_video_stream.replace(strh + 8, 4, "visv");
    // The index left with the entries of the first two frames.
    const std::string cut_index = no_video_stream.substr(0, avi_layout(bytes).idx1 + 8 + 2 * 16);
    for (const auto& [name, file] :
         {std::pair{"header counts two", counts_two}, std::pair{"no video stream", no_video_stream},
          std::pair{"and its index cut short", cut_index}}) {
        write_file(path("more.avi"), file);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("more.avi"))) << name;
        ASSERT_EQ(rec.num_frames(), 5) << name;
        EXPECT_EQ(rec.Frames_missing(), 0) << name;
        for (const int32_t frame : {5, 1, 3, 2, 4}) {
            int32_t length = 0;
            std::span<const uint8_t> data;
            rec.Get_Frame(frame, length, data);
            EXPECT_EQ(std::string(data.begin(), data.end()),
                      five.frames[static_cast<std::size_t>(frame - 1)])
                << name << " frame " << frame;
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
