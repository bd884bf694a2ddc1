// An AVI recording whose index names frames beyond the end of its file, opened in the
// viewer as the program builds it: the viewer says how many frames are missing, as for
// an own container cut short, and shows every frame the file holds with its own picture;
// a file that holds none of its frames is refused. An index entry that points at no frame
// is told when its frame is shown; an index that points at no frame at all is refused. A
// recording cut short before its index shows the frames its movi list holds. An entry
// beyond the end of the file with frames behind it keeps its place: the opening names its
// frame, which is told when shown. Whole frames that no index names (an index cut short,
// a capture never closed, an OpenDML file whose header list is damaged, an index that
// skips an entry or names one chunk twice) are shown at their places, also where a second
// damage stands near (a dropped frame, a wide or damaged sound chunk, filler around an entry
// some bytes off); frames lost with a damaged chunk keep theirs and are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "recording/avi_edits.h"
#include "recording/obj_AVI.h"
#include "recording/opendml_avi.h"
#include "recording/recording_test_support.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/menu_test_support.h"
#include "viewer/open_test_support.h"

namespace {

constexpr int Frames = 10;

class Avi_Index_Test : public menu_test::Menu_Test {
  protected:
    // ffmpeg's DV AVI of ten frames, made in the home (the temporary folder goes with
    // each test).
    std::string made_by_ffmpeg() const {
        const std::filesystem::path file = home() / "made.avi";
        recording_test::write_dv_avi(file, "pal", Frames);
        return read_file(file);
    }
};
using open_test::text;
using platform::prompts::Answer;
using test_support::read_file;
using test_support::write_file;

TEST_F(Avi_Index_Test, RecordingCutShortIsSaidAndEveryFrameItHoldsIsShown) {
    const std::string whole = made_by_ffmpeg();
    const std::string original = (home() / "original.avi").string();
    const std::string cut = (home() / "cut.avi").string();
    write_file(original, whole);
    write_file(cut, recording_test::avi_cut_short(whole, 6));

    Frm_kanot_2& form = show();
    prompts->answer_message(Answer::OK);
    form.Handle_Open_File(cut);
    EXPECT_EQ(
        prompts->messages_shown(),
        std::vector<std::string>{"The recording is cut short: 4 of its 10 frames are missing."});
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, cut);
    EXPECT_EQ(form.Slider_PLAY->maximum(), 12);
    // The last field, the first and one between show the pictures of the whole file.
    for (const int field : {12, 1, 7}) {
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
        EXPECT_EQ(text(form.Lbl_frameno->text()),
                  (field < 10 ? "000" : "00") + std::to_string(field));
        EXPECT_EQ(form.Picture_large->Image(), open_test::shown_field(original, field, false))
            << field;
    }
    EXPECT_EQ(prompts->shown().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

// A file that holds none of its frames, and one whose index points at no frame at all,
// are refused after what the opening says.
TEST_F(Avi_Index_Test, FileWithNoFrameToShowIsRefused) {
    const std::string whole = made_by_ffmpeg();
    std::string nowhere = whole;
    for (std::size_t frame = 1; frame <= Frames; ++frame) {
        nowhere = recording_test::avi_entry_moved(
            nowhere, frame, recording_test::avi_entry_offset(nowhere, frame) + 2);
    }
    struct Case {
        std::string bytes;
        std::string told;
    };
    for (const Case& c : {
             Case{recording_test::avi_cut_short(whole, 0),
                  "The recording is cut short: 10 of its 10 frames are missing."},
             Case{nowhere,
                  "The index of this AVI file reaches 0 of its 10 frames; only those can be "
                  "shown."},
         }) {
        const std::string empty = (home() / "empty.avi").string();
        write_file(empty, c.bytes);
        Frm_kanot_2& form = show();
        const std::size_t before = prompts->messages_shown().size();
        prompts->answer_message(Answer::OK);
        prompts->answer_message(Answer::OK);
        form.Handle_Open_File(empty);
        const std::vector<std::string> shown = prompts->messages_shown();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(before),
                                           shown.end()),
                  (std::vector<std::string>{c.told, "No video frames in this file!"}));
        EXPECT_FALSE(Module_recording::obj_AVI().File_open());
        EXPECT_EQ(form.m_Viewer_File, "");
        EXPECT_EQ(text(form.windowTitle()), Module_vek_Globals::g_Program_Name);
        EXPECT_TRUE(form.Picture_large->Picture().isNull());
    }
    EXPECT_TRUE(reports.empty());
}

// An idx1 entry that points at no frame chunk (here: the first, at an audio chunk, with no
// frame chunk at its own place): the viewer opens the recording, says so when it comes to
// that frame, and shows every other frame at its own place.
TEST_F(Avi_Index_Test, EntryAtNoFrameIsToldAndEveryOtherFrameShowsAtItsPlace) {
    const std::string whole = made_by_ffmpeg();
    const std::string original = (home() / "original.avi").string();
    const std::string wrong = (home() / "wrong.avi").string();
    write_file(original, whole);
    const recording_test::Avi_Layout layout = recording_test::avi_layout(whole);
    // No frame chunk stands at its place to take (a whole one there would be its frame).
    write_file(wrong,
               recording_test::avi_chunk_id(
                   recording_test::avi_entry_moved(
                       whole, 1, recording_test::avi_u32(whole, layout.audio_entries.at(0) + 8)),
                   1, "JUNK"));
    const std::string told =
        "Frame 1 cannot be read: the file holds no frame where its index points! " + wrong;

    Frm_kanot_2& form = show();
    // The first frame is read to show it.
    prompts->answer_message(Answer::OK);
    form.Handle_Open_File(wrong);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{told});
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, wrong);
    EXPECT_EQ(form.Slider_PLAY->maximum(), 2 * Frames);
    for (const int field : {20, 3, 12}) {
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
        EXPECT_EQ(form.Picture_large->Image(), open_test::shown_field(original, field, false))
            << field;
    }
    // Back at the first frame, its picture is cleared; it was told once in this opening.
    form.Slider_PLAY->setValue(2);
    Viewer_Field::Slider_play_Scroll(form);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{told});
    QImage cleared(form.Picture_large->Image().size(), QImage::Format_RGB32);
    cleared.fill(Qt::black);
    EXPECT_EQ(form.Picture_large->Image(), cleared);
    EXPECT_TRUE(reports.empty());
}

// An AVI cut short before its idx1 index (a copy, a capture that ended without closing
// its file) opens with the frames its movi list holds and says it is cut short: with the
// frames missing when its header counts more.
TEST_F(Avi_Index_Test, RecordingCutShortBeforeItsIndexIsSaidAndEveryFrameItHoldsIsShown) {
    const std::string whole = made_by_ffmpeg();
    const std::string original = (home() / "original.avi").string();
    write_file(original, whole);
    const recording_test::Avi_Layout layout = recording_test::avi_layout(whole);
    struct Case {
        std::string bytes;
        int held;
        std::string told;
    };
    for (const Case& c : {
             Case{whole.substr(0, layout.idx1), Frames,
                  "The recording is cut short before its index: the 10 frames it holds are "
                  "shown."},
             Case{whole.substr(0, layout.video_chunks.at(6) + 1000), 6,
                  "The recording is cut short: 4 of its 10 frames are missing."},
         }) {
        const std::string cut = (home() / "cut.avi").string();
        write_file(cut, c.bytes);
        Frm_kanot_2& form = show();
        prompts->answer_message(Answer::OK);
        form.Handle_Open_File(cut);
        EXPECT_EQ(prompts->messages_shown().back(), c.told);
        ASSERT_TRUE(Module_recording::obj_AVI().File_open());
        EXPECT_EQ(form.m_Viewer_File, cut);
        EXPECT_EQ(form.Slider_PLAY->maximum(), 2 * c.held);
        for (const int field : {2 * c.held, 1, 5}) {
            form.Slider_PLAY->setValue(field);
            Viewer_Field::Slider_play_Scroll(form);
            EXPECT_EQ(form.Picture_large->Image(), open_test::shown_field(original, field, false))
                << field;
        }
    }
    EXPECT_EQ(prompts->shown().size(), 2u);
    EXPECT_TRUE(reports.empty());
}

// Every frame keeps its place: those that cannot be read are named when the recording
// opens and told when shown; whole frames that no index names are shown at their places,
// with nothing to say.
TEST_F(Avi_Index_Test, EveryFrameKeepsItsPlaceAndThoseThatCannotBeReadAreTold) {
    const std::string whole = made_by_ffmpeg();
    const std::string original = (home() / "original.avi").string();
    write_file(original, whole);
    const recording_test::Avi_Layout layout = recording_test::avi_layout(whole);
    const auto past_the_end = static_cast<uint32_t>(2 * whole.size());
    const auto moved = [&](std::string bytes, std::vector<std::size_t> frames) {
        for (const std::size_t frame : frames)
            bytes = recording_test::avi_entry_moved(bytes, frame, past_the_end);
        return bytes;
    };
    // The same with no frame chunk at those frames' places (from the last, so that the
    // frames before keep their numbers among the video chunks).
    const auto moved_no_chunks = [&](std::vector<std::size_t> frames) {
        std::string bytes = moved(whole, frames);
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
            bytes = recording_test::avi_chunk_id(bytes, *frame, "JUNK");
        return bytes;
    };
    recording_test::OpenDML_Avi unclosed;
    for (const std::size_t at : layout.video_chunks)
        unclosed.frames.push_back(whole.substr(at + 8, recording_test::avi_u32(whole, at + 4)));
    unclosed.in_first = 6;
    // Without idx1, its main header's size running past its header list (no OpenDML index
    // found); then also the size of the chunk of frame 4 damaged.
    recording_test::OpenDML_Avi two_riffs = unclosed;
    two_riffs.with_idx1 = false;
    std::string no_header_list = recording_test::opendml_avi(two_riffs);
    no_header_list.replace(28, 4, riff_builder::le32(0x0002'0038));
    std::string chunk_damaged = no_header_list;
    chunk_damaged.replace(no_header_list.find("movi") + 4 + 3 * (8 + unclosed.frames[0].size()) + 4,
                          4, riff_builder::le32(0x7FFF'0000));
    // Three RIFF lists whose super index lost the second's standard index; two lists with
    // an index every four frames, the second index placed beyond the end of the file.
    recording_test::OpenDML_Avi three_riffs = two_riffs;
    three_riffs.in_first = 4;
    three_riffs.more_riffs = {7};
    std::string super_entry_lost = recording_test::opendml_avi(three_riffs);
    const std::size_t indx = super_entry_lost.find("indx");
    const std::size_t super_entries = indx + 8 + 24;
    super_entry_lost.replace(
        super_entries + 16, 32,
        super_entry_lost.substr(super_entries + 32, 16) + std::string(16, '\0'));
    super_entry_lost.replace(indx + 8 + 4, 4, riff_builder::le32(2));
    recording_test::OpenDML_Avi per_index = two_riffs;
    per_index.in_first = 8;
    per_index.per_index = 4;
    std::string index_beyond = recording_test::opendml_avi(per_index);
    index_beyond.replace(index_beyond.find("indx") + 8 + 24 + 16 + 4, 4, riff_builder::le32(0x7F));
    unclosed.second_unclosed = true;
    // One RIFF list with two standard indexes, one of which skips frame 7 (its entry lost,
    // or a copy of frame 6's); two RIFF lists whose super index places the second's
    // standard index at offset 0.
    recording_test::OpenDML_Avi two_indexes = two_riffs;
    two_indexes.in_first = Frames;
    two_indexes.per_index = 5;
    const std::string one_riff = recording_test::opendml_avi(two_indexes);
    // A writer that puts a standard index behind every three frames.
    recording_test::OpenDML_Avi every_three = two_riffs;
    every_three.per_index = 3;
    const std::string three_each = recording_test::opendml_avi(every_three);
    std::string second_at_0 = recording_test::opendml_avi(two_riffs);
    second_at_0.replace(second_at_0.find("indx") + 8 + 24 + 16, 8, recording_test::le64(0));
    const std::string damaged_file = (home() / "damaged.avi").string();
    // How a frame that cannot be shown is told (behind "Frame N ").
    const std::string damaged_why = "cannot be read: the file is damaged at its place! ";
    const std::string dropped_why =
        "cannot be shown: the camera dropped it, the file holds no picture for it! ";
    // Two damages near each other, in idx1 and in an OpenDML file of one RIFF list whose
    // standard index names only frames. Frame 5 one the camera dropped (an empty chunk
    // its entry names), the entry of frame 6 lost.
    recording_test::OpenDML_Avi odml = two_riffs;
    odml.in_first = Frames;
    const std::string dropped_beside_lost =
        recording_test::avi_entry_removed(recording_test::avi_frame_dropped(whole, 5), 6);
    recording_test::OpenDML_Avi odml_dropped = odml;
    odml_dropped.frames[4].clear();
    const std::string odml_dropped_beside_lost =
        recording_test::opendml_entry_removed(recording_test::opendml_avi(odml_dropped), 0, 5);
    const std::string odml_whole = recording_test::opendml_avi(odml);
    // A named sound chunk of 300,000 bytes before frame 2; chunks 2 and 6 with unprintable
    // ids and no entries (from the last, so that frame 2 keeps its number).
    std::string damaged_beside_wide = recording_test::avi_entry_removed(
        recording_test::avi_entry_removed(recording_test::avi_sound_resized(whole, 1, 300'000), 6),
        2);
    for (const std::size_t frame : {6, 2}) {
        damaged_beside_wide =
            recording_test::avi_chunk_id(damaged_beside_wide, frame, riff_builder::Unprintable);
    }
    recording_test::OpenDML_Avi odml_wide = odml;
    odml_wide.unnamed_after = {riff_builder::chunk("01wb", std::string(300'000, '\0'))};
    odml_wide.damaged = {{.frame = 1}, {.frame = 5}};
    const std::string odml_damaged_beside_wide = recording_test::opendml_entry_removed(
        recording_test::opendml_entry_removed(recording_test::opendml_avi(odml_wide), 0, 5), 0, 1);
    // Twenty sound chunks of 8,000 bytes no entry names between frames 3 and 4, together
    // wider than a frame; the eleventh with an unprintable id.
    std::string sounds;
    for (int i = 1; i <= 20; ++i) {
        sounds += riff_builder::chunk(i == 11 ? riff_builder::Unprintable : "01wb",
                                      std::string(8'000, '\0'));
    }
    recording_test::OpenDML_Avi odml_sounds = odml;
    odml_sounds.unnamed_after = {"", "", sounds};
    odml_sounds.total_frames = Frames + 1;
    const std::string reaches_ten_of_eleven =
        "The index of this AVI file reaches 10 of its 11 frames; only those can be shown.";
    // Filler of `junk` bytes behind every chunk, the entry of frame 5 `off` bytes behind
    // its chunk.
    const auto junk_and_off = [&](uint32_t junk, uint32_t off) {
        const std::string bytes = recording_test::avi_junk_behind_every_chunk(whole, junk);
        return recording_test::avi_entry_moved(bytes, 5,
                                               recording_test::avi_entry_offset(bytes, 5) + off);
    };
    const auto odml_junk_and_off = [&](std::size_t junk, int32_t off) {
        recording_test::OpenDML_Avi padded = odml;
        padded.unnamed_after.assign(Frames, riff_builder::chunk("JUNK", std::string(junk, '\0')));
        return recording_test::opendml_entry_moved(recording_test::opendml_avi(padded), 0, 4, off);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> told;  // when it opens
        int frames;                     // it shows
        std::vector<int> unreadable;    // frames told when shown
        std::string why = "cannot be read: its index entry points beyond the end of the file! ";
    };
    for (const Case& c : {
             // Entries beyond the end take the whole frame chunks standing at their places.
             Case{"entry of frame 4 beyond the end", moved(whole, {4}), {}, Frames, {}},
             Case{"entries of frames 3, 4 and 10 beyond the end",
                  moved(whole, {3, 4, 10}),
                  {},
                  Frames,
                  {}},
             Case{"entries of frames 8, 9 and 10 beyond the end",
                  moved(whole, {8, 9, 10}),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of frame 4 eight bytes off",
                  recording_test::avi_entry_moved(whole, 4,
                                                  recording_test::avi_entry_offset(whole, 4) + 8),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of frame 4 removed, the counts one less",
                  recording_test::avi_frame_counts(recording_test::avi_entry_removed(whole, 4),
                                                   Frames - 1),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of the last frame removed",
                  recording_test::avi_entry_removed(whole, Frames),
                  {},
                  Frames,
                  {}},
             // Where no frame chunk stands there, they keep their places and are told.
             Case{"entry of frame 4 beyond the end, no chunk at its place",
                  moved_no_chunks({4}),
                  {"Frame 4 of the recording's 10 frames cannot be read: its index entry points "
                   "beyond the end of the file."},
                  Frames,
                  {4}},
             Case{"entries of frames 3, 4 and 10 beyond the end, no chunks at their places",
                  moved_no_chunks({3, 4, 10}),
                  {"Frames 3-4 of the recording's 10 frames cannot be read: their index entries "
                   "point beyond the end of the file.",
                   "The recording is cut short: 1 of its 10 frames are missing."},
                  Frames - 1,
                  {3, 4}},
             Case{"index cut in half",
                  whole.substr(
                      0, layout.idx1 + 8 + recording_test::avi_u32(whole, layout.idx1 + 4) / 2),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML capture never closed",
                  recording_test::opendml_avi(unclosed),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML file whose super index lost an index", super_entry_lost, {}, Frames, {}},
             Case{"OpenDML file whose super index places an index beyond the end",
                  index_beyond,
                  {},
                  Frames,
                  {}},
             // A whole frame chunk that the index skips takes its own place.
             Case{"idx1 entry of frame 4 under an audio id",
                  recording_test::avi_entry_id(whole, 4, "01wb"),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of frame 4 removed",
                  recording_test::avi_entry_removed(whole, 4),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of frame 4 a copy of frame 3's",
                  recording_test::avi_entry_copied(whole, 4, 3),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of frame 4 removed, its chunk damaged",
                  recording_test::avi_chunk_id(recording_test::avi_entry_removed(whole, 4), 4,
                                               std::string(4, '\0')),
                  {"Frame 4 of the recording's 10 frames cannot be read: the file is damaged at "
                   "its place."},
                  Frames,
                  {4},
                  damaged_why},
             Case{
                 "idx1 whose first entry points beyond the end", moved(whole, {1}), {}, Frames, {}},
             Case{"idx1 whose first entry points beyond the end, no chunk at its place",
                  moved_no_chunks({1}),
                  {"Frame 1 of the recording's 10 frames cannot be read: its index entry points "
                   "beyond the end of the file.",
                   "Frame 1 cannot be read: its index entry points beyond the end of the file! " +
                       damaged_file},
                  Frames,
                  {1}},
             Case{"OpenDML index every three frames, the entry of frame 5 removed",
                  recording_test::opendml_entry_removed(three_each, 1, 1),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML index every three frames, the entry of frame 5 a copy of frame 4's",
                  recording_test::opendml_entry_copied(three_each, 1, 1, 0),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML standard index without the entry of frame 7",
                  recording_test::opendml_entry_removed(one_riff, 1, 1),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML standard index whose entry of frame 7 is a copy of frame 6's",
                  recording_test::opendml_entry_copied(one_riff, 1, 1, 0),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML file whose super index places its last index at offset 0",
                  second_at_0,
                  {},
                  Frames,
                  {}},
             // Its RIFF lists whole: nothing is cut short, though no index is found.
             Case{"OpenDML file without its header list", no_header_list, {}, Frames, {}},
             Case{"OpenDML file without its header list, the chunk size of frame 4 damaged",
                  chunk_damaged,
                  {"Frame 4 of the recording's 10 frames cannot be read: the chunk sizes of "
                   "the file are damaged there."},
                  Frames,
                  {4},
                  "cannot be read: the chunk sizes of the file are damaged there! "},
             Case{"frame 5 dropped beside the lost idx1 entry of frame 6",
                  dropped_beside_lost,
                  {},
                  Frames,
                  {5},
                  dropped_why},
             Case{"frame 5 dropped beside the lost idx1 entry of frame 6, the counts one less",
                  recording_test::avi_frame_counts(dropped_beside_lost, Frames - 1),
                  {},
                  Frames,
                  {5},
                  dropped_why},
             Case{"OpenDML frame 5 dropped beside the lost entry of frame 6",
                  odml_dropped_beside_lost,
                  {},
                  Frames,
                  {5},
                  dropped_why},
             Case{"OpenDML frame 5 dropped beside the lost entry of frame 6, the counts one less",
                  recording_test::avi_frame_counts(odml_dropped_beside_lost, Frames - 1),
                  {},
                  Frames,
                  {5},
                  dropped_why},
             Case{"idx1 entries of frames 4 and 5 both naming chunk 3",
                  recording_test::avi_entry_copied(recording_test::avi_entry_copied(whole, 4, 3), 5,
                                                   3),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML entries of frames 4 and 5 both naming chunk 3",
                  recording_test::opendml_entry_copied(
                      recording_test::opendml_entry_copied(odml_whole, 0, 3, 2), 0, 4, 2),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entries of frames 4 and 5 naming the chunk before their own",
                  recording_test::avi_entry_copied(recording_test::avi_entry_copied(whole, 5, 4), 4,
                                                   3),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML entries of frames 4 and 5 naming the chunk before their own",
                  recording_test::opendml_entry_copied(
                      recording_test::opendml_entry_copied(odml_whole, 0, 4, 3), 0, 3, 2),
                  {},
                  Frames,
                  {}},
             Case{"idx1: chunks 2 and 6 damaged without entries beside a wide sound chunk",
                  damaged_beside_wide,
                  {"Frames 2, 6 of the recording's 10 frames cannot be read: the file is damaged "
                   "at their places."},
                  Frames,
                  {2, 6},
                  damaged_why},
             Case{"OpenDML: chunks 2 and 6 damaged without entries beside a wide sound chunk",
                  odml_damaged_beside_wide,
                  {"Frames 2, 6 of the recording's 10 frames cannot be read: the file is damaged "
                   "at their places."},
                  Frames,
                  {2, 6},
                  damaged_why},
             Case{"idx1: unnamed sound chunks, one damaged, between frames 3 and 4, 11 counted",
                  recording_test::avi_frame_counts(
                      recording_test::avi_chunks_inserted(whole, 4, sounds), Frames + 1),
                  {reaches_ten_of_eleven},
                  Frames,
                  {}},
             Case{"OpenDML: unnamed sound chunks, one damaged, between frames 3 and 4, 11 counted",
                  recording_test::opendml_avi(odml_sounds),
                  {reaches_ten_of_eleven},
                  Frames,
                  {}},
             Case{"idx1: 16-byte filler behind every chunk, entry of frame 5 eight bytes off",
                  junk_and_off(16, 8),
                  {},
                  Frames,
                  {}},
             Case{"idx1: 16-byte filler behind every chunk, entry of frame 5 two bytes off",
                  junk_and_off(16, 2),
                  {},
                  Frames,
                  {}},
             Case{"idx1: 100-byte filler behind every chunk, entry of frame 5 eight bytes off",
                  junk_and_off(100, 8),
                  {},
                  Frames,
                  {}},
             Case{"idx1: 100-byte filler behind every chunk, entry of frame 5 two bytes off",
                  junk_and_off(100, 2),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML: 16-byte filler behind every chunk, entry of frame 5 eight bytes off",
                  odml_junk_and_off(16, 8),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML: 16-byte filler behind every chunk, entry of frame 5 two bytes off",
                  odml_junk_and_off(16, 2),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML: 100-byte filler behind every chunk, entry of frame 5 eight bytes off",
                  odml_junk_and_off(100, 8),
                  {},
                  Frames,
                  {}},
             Case{"OpenDML: 100-byte filler behind every chunk, entry of frame 5 two bytes off",
                  odml_junk_and_off(100, 2),
                  {},
                  Frames,
                  {}},
             Case{"idx1: 16-byte filler behind every chunk, entry of frame 4 removed",
                  recording_test::avi_entry_removed(
                      recording_test::avi_junk_behind_every_chunk(whole, 16), 4),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entry of the last frame a copy of the one before",
                  recording_test::avi_entry_copied(whole, Frames, Frames - 1),
                  {},
                  Frames,
                  {}},
             Case{"idx1 entries of frames 5 and 6 lost, chunk 5's id and size damaged",
                  recording_test::avi_chunk_header_damaged(
                      recording_test::avi_entry_removed(recording_test::avi_entry_removed(whole, 6),
                                                        5),
                      5),
                  {"Frame 5 of the recording's 10 frames cannot be read: the file is damaged at "
                   "its place."},
                  Frames,
                  {5},
                  damaged_why},
         }) {
        const std::string& damaged = damaged_file;
        write_file(damaged, c.bytes);
        Frm_kanot_2& form = show();
        const std::size_t before = prompts->messages_shown().size();
        for (std::size_t i = 0; i < c.told.size(); ++i) prompts->answer_message(Answer::OK);
        form.Handle_Open_File(damaged);
        const std::vector<std::string> shown = prompts->messages_shown();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(before),
                                           shown.end()),
                  c.told)
            << c.name;
        ASSERT_TRUE(Module_recording::obj_AVI().File_open()) << c.name;
        EXPECT_EQ(form.Slider_PLAY->maximum(), 2 * c.frames) << c.name;
        // Both fields of every frame the file holds show that frame's picture of the whole
        // file, the last one too.
        for (int field = 2 * c.frames; field >= 1; --field) {
            if (std::ranges::find(c.unreadable, (field + 1) / 2) != c.unreadable.end()) continue;
            form.Slider_PLAY->setValue(field);
            Viewer_Field::Slider_play_Scroll(form);
            EXPECT_EQ(form.Picture_large->Image(), open_test::shown_field(original, field, false))
                << c.name << " field " << field;
        }
        // Each is told once in the opening: the first frame already as the viewer opens on it.
        for (const int frame : c.unreadable) {
            const std::string why = "Frame " + std::to_string(frame) + " " + c.why + damaged;
            const bool told_at_opening = std::ranges::find(c.told, why) != c.told.end();
            const std::size_t told_before = prompts->messages_shown().size();
            if (!told_at_opening) prompts->answer_message(Answer::OK);
            form.Slider_PLAY->setValue(2 * frame);
            Viewer_Field::Slider_play_Scroll(form);
            EXPECT_EQ(prompts->messages_shown().size(), told_before + (told_at_opening ? 0 : 1))
                << c.name;
            EXPECT_EQ(prompts->messages_shown().back(), why) << c.name;
        }
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
