// Whole frame chunks that the index (idx1, or an OpenDML standard index) does not name
// where they stand, whatever the index and the header's counts say: each is shown at its
// own place, a place is told only where the file holds no frame for it, and the opening
// counts only the frames the file does not hold. Small AVIs with a sound chunk behind every
// frame, and OpenDML files whose index names only frames.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "avi_edits.h"
#include "opendml_avi.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Unnamed_Frame_Chunks.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Skipped_Frames = 6;
constexpr int Skipped_Told_Damaged = 0;    // a place told as damaged
constexpr int Skipped_Told_Dropped = -1;   // a place told as a frame the camera dropped
constexpr int Skipped_Told_No_Frame = -2;  // an entry told as naming no frame
// A place of a file walked without an index, told as unreadable where the walk went past damage.
constexpr int Skipped_Told_Unreadable = -3;

class Skipped_Chunks_Test : public Recording_Test {
  protected:
    // Frames of 40 bytes, each its own; frame i is the same in files of any length.
    static Small_Avi with_frames(int count) {
        Small_Avi shape;
        shape.with_audio = true;
        shape.frames.clear();
        for (int i = 1; i <= count; ++i) {
            std::string frame = "frame " + std::to_string(i) + " ";
            frame.resize(40, static_cast<char>('a' + i));
            shape.frames.push_back(frame);
        }
        return shape;
    }
    static Small_Avi six_frames() { return with_frames(Skipped_Frames); }
    // The same frames in an OpenDML file of one RIFF list, without idx1: its one standard
    // index names every frame, and nothing else.
    static OpenDML_Avi opendml_frames(int count) {
        OpenDML_Avi shape;
        shape.frames = with_frames(count).frames;
        shape.in_first = shape.frames.size();
        shape.with_idx1 = false;
        return shape;
    }
};

TEST_F(Skipped_Chunks_Test, EveryWholeFrameChunkIsShownAtItsOwnPlace) {
    const Small_Avi shape = with_frames(50);
    const std::string whole = small_avi(six_frames());
    const auto beyond = [&](std::string bytes, std::initializer_list<std::size_t> frames) {
        for (const std::size_t frame : frames)
            bytes = avi_entry_moved(bytes, frame, static_cast<uint32_t>(2 * whole.size()));
        return bytes;
    };
    // Frame 2 a frame the camera dropped (an empty chunk), chunk 4's id damaged and its
    // entry lost, the header counting two frames more than the file holds.
    Small_Avi dropped = six_frames();
    dropped.frames[1].clear();
    const std::string dropped_and_damaged = avi_frame_counts(
        avi_chunk_id(avi_entry_removed(small_avi(dropped), 4), 4, std::string(4, '\0')), 8);
    // A writer that repeats frame 2 for a frame it never wrote: five chunks, six entries
    // (1, 2, 2, 3, 4, 5), and then the entry of chunk 3 lost.
    Small_Avi five = six_frames();
    five.frames.pop_back();
    const std::string repeat_beside_lost =
        avi_frame_counts(avi_entry_copied(small_avi(five), 3, 2), 6);
    Small_Avi unpadded = six_frames();
    unpadded.audio_unpadded = true;
    // Filler behind every chunk, as writers that align their chunks leave it; every frame
    // with its sound in a "rec " list.
    Small_Avi padded = six_frames();
    padded.junk_after = 20;
    Small_Avi in_lists = six_frames();
    in_lists.rec_lists = true;
    const std::vector<int> every{1, 2, 3, 4, 5, 6};
    // Two damages near each other. Eight frames, frame 5 one the camera dropped (an empty
    // chunk its entry names), the entry of frame 6 lost.
    Small_Avi eight_dropped = with_frames(8);
    eight_dropped.frames[4].clear();
    const std::string dropped_beside_lost = avi_entry_removed(small_avi(eight_dropped), 6);
    OpenDML_Avi odml_eight_dropped = opendml_frames(8);
    odml_eight_dropped.frames[4].clear();
    const std::string odml_dropped_beside_lost =
        opendml_entry_removed(opendml_avi(odml_eight_dropped), 0, 5);
    const std::vector<int> dropped_fifth{1, 2, 3, 4, Skipped_Told_Dropped, 6, 7, 8};
    // Entries 4 and 5 both naming chunk 3; entry 4 naming chunk 3 and entry 5 chunk 4.
    const std::string odml_six = opendml_avi(opendml_frames(Skipped_Frames));
    // Eight frames, a named sound chunk ten times as wide as a frame before frame 2,
    // chunks 2 and 6 with unprintable ids and no entries.
    Small_Avi wide_sound = with_frames(8);
    wide_sound.sounds = {std::string(400, 's')};
    const std::string damaged_beside_wide =
        avi_chunk_id(avi_chunk_id(avi_entry_removed(avi_entry_removed(small_avi(wide_sound), 6), 2),
                                  6, riff_builder::Unprintable),
                     2, riff_builder::Unprintable);
    OpenDML_Avi odml_wide_sound = opendml_frames(8);
    odml_wide_sound.unnamed_after = {riff_builder::chunk("01wb", std::string(400, 's'))};
    odml_wide_sound.damaged = {{.frame = 1}, {.frame = 5}};
    const std::string odml_damaged_beside_wide =
        opendml_entry_removed(opendml_entry_removed(opendml_avi(odml_wide_sound), 0, 5), 0, 1);
    const std::vector<int> damaged_second_and_sixth{1, Skipped_Told_Damaged, 3, 4,
                                                    5, Skipped_Told_Damaged, 7, 8};
    // Twenty sound chunks no entry names between frames 3 and 4, each a third of a frame,
    // together wider than six; one with an unprintable id.
    std::string sounds;
    for (int i = 1; i <= 20; ++i)
        sounds += riff_builder::chunk(i == 11 ? riff_builder::Unprintable : "01wb", "sound 3x");
    Small_Avi many_sounds = six_frames();
    many_sounds.unnamed_after = {"", "", sounds};
    OpenDML_Avi odml_many_sounds = opendml_frames(Skipped_Frames);
    odml_many_sounds.unnamed_after = many_sounds.unnamed_after;
    odml_many_sounds.total_frames = Skipped_Frames + 1;
    const std::vector<std::string> reaches_six_of_seven{
        "The index of this AVI file reaches 6 of its 7 frames; only those can be shown."};
    // Twenty frames with filler of `junk` bytes behind every chunk, the entry of frame 5
    // `off` bytes behind its chunk.
    const auto junk_and_off = [](std::size_t junk, uint32_t off) {
        Small_Avi padded_twenty = with_frames(20);
        padded_twenty.junk_after = junk;
        const std::string bytes = small_avi(padded_twenty);
        return avi_entry_moved(bytes, 5, avi_entry_offset(bytes, 5) + off);
    };
    const auto odml_junk_and_off = [](std::size_t junk, int32_t off) {
        OpenDML_Avi padded_twenty = opendml_frames(20);
        padded_twenty.unnamed_after.assign(20,
                                           riff_builder::chunk("JUNK", std::string(junk, '\0')));
        return opendml_entry_moved(opendml_avi(padded_twenty), 0, 4, off);
    };
    std::vector<int> twenty(20);
    std::iota(twenty.begin(), twenty.end(), 1);
    // The entries of frames 5 and 6 lost, and chunk 5's id and size unprintable: the walk
    // finds its step again at the named sound chunk behind it.
    const std::vector<int> damaged_fifth{1, 2, 3, 4, Skipped_Told_Damaged, 6};
    // The same in an OpenDML file: chunks 5 and 6 stand in one room its index leaves, and
    // the walk finds its step again at chunk 6.
    OpenDML_Avi odml_damaged_fifth = opendml_frames(Skipped_Frames);
    odml_damaged_fifth.damaged = {{.frame = 4, .size = true}};
    // Forty frames with their sound (an index of more than 64 chunks, whose chunks are not
    // all read): the entry of frame 5 some bytes off, without filler or among it.
    const std::string forty = small_avi(with_frames(40));
    Small_Avi padded_forty = with_frames(40);
    padded_forty.junk_after = 16;
    const std::string forty_padded = small_avi(padded_forty);
    std::vector<int> every_of_forty(40);
    std::iota(every_of_forty.begin(), every_of_forty.end(), 1);
    // Forty frames with filler as large as a frame chunk behind every chunk, the one behind
    // frame 29's sound a frame chunk in its place (a copy of frame 30 no entry names), one
    // frame more counted: a chunk of another id that fills a filler's room is no filler.
    Small_Avi padded_forty_frame_sized = with_frames(40);
    padded_forty_frame_sized.junk_after = 40;
    std::string frame_in_filler_room = small_avi(padded_forty_frame_sized);
    std::size_t filler = frame_in_filler_room.find("movi");
    for (int k = 0; k < 2 * 29; ++k) filler = frame_in_filler_room.find("JUNK", filler + 4);
    frame_in_filler_room.replace(filler, 48,
                                 riff_builder::chunk("00dc", with_frames(40).frames[29]));
    std::vector<int> forty_with_a_copy_of_thirty = every_of_forty;
    forty_with_a_copy_of_thirty.insert(forty_with_a_copy_of_thirty.begin() + 29, 30);
    // Eight frames, frame 1's data holding the header of a frame chunk at its byte 8 (a
    // look-alike: "00dc" and a frame's size), the entry of frame 3 naming it. A chunk never
    // stands inside another whole chunk: the entry names none, and chunk 3 is its frame.
    Small_Avi look_alike_inside = with_frames(8);
    std::string& first_frame = look_alike_inside.frames[0];
    first_frame.replace(8, 8, "00dc" + riff_builder::le32(40));
    const std::string idx1_look_alike = [&] {
        const std::string bytes = small_avi(look_alike_inside);
        return avi_entry_moved(bytes, 3, avi_entry_offset(bytes, 1) + 16);
    }();
    OpenDML_Avi odml_look_alike_inside = opendml_frames(8);
    odml_look_alike_inside.frames[0] = first_frame;
    // Frame chunks of 48 bytes one behind the other: chunk 3 stands 96 bytes behind chunk 1.
    const std::string odml_look_alike =
        opendml_entry_moved(opendml_avi(odml_look_alike_inside), 0, 2, 16 - 96);
    // Eight frames, the entry of frame 4 holding the offset and the size of the sound chunk
    // standing behind frame 4's chunk (its entry beside it): frame 4's chunk is named by none.
    const auto sound_beside = [](const std::string& bytes, std::size_t frame) {
        const uint32_t sound = avi_u32(bytes, avi_layout(bytes).audio_entries.at(frame - 1) + 12);
        return avi_entry_length(avi_entry_moved(bytes, frame, avi_entry_offset(bytes, frame) + 48),
                                frame, sound);
    };
    // Frame 2 one the camera dropped beside the unnamed sound chunks, one damaged: the
    // empty chunk is no measure of a frame, so the damaged sound chunk keeps no place.
    Small_Avi dropped_many_sounds = many_sounds;
    dropped_many_sounds.frames[1].clear();
    // Eight frames: entry 4 a copy of entry 3 (chunk 4 named by none), chunk 6 damaged and
    // its entry lost; then entries 4 and 5 copies of entry 3, chunk 7 damaged and its entry
    // lost. The repeats give their places to the unnamed chunks beside them, and the damaged
    // chunk keeps its own.
    const std::string eight = small_avi(with_frames(8));
    const std::string repeat_beside_damaged = avi_chunk_id(
        avi_entry_removed(avi_entry_copied(eight, 4, 3), 6), 6, riff_builder::Unprintable);
    const std::string two_repeats_beside_damaged =
        avi_chunk_id(avi_entry_removed(avi_entry_copied(avi_entry_copied(eight, 4, 3), 5, 3), 7), 7,
                     riff_builder::Unprintable);
    OpenDML_Avi odml_seventh_damaged = opendml_frames(8);
    odml_seventh_damaged.damaged = {{.frame = 6}};
    const std::string odml_two_repeats_beside_damaged = opendml_entry_removed(
        opendml_entry_copied(opendml_entry_copied(opendml_avi(odml_seventh_damaged), 0, 3, 2), 0, 4,
                             2),
        0, 6);
    std::vector<int> with_damaged_sixth(8);
    std::iota(with_damaged_sixth.begin(), with_damaged_sixth.end(), 1);
    std::vector<int> with_damaged_seventh = with_damaged_sixth;
    with_damaged_sixth[5] = Skipped_Told_Damaged;
    with_damaged_seventh[6] = Skipped_Told_Damaged;
    // Fifty frames: a filler chunk as large as a frame chunk behind frame 10, and the entry
    // of frame 30 lost; and the entry of frame 20 naming the sound chunk beside its own.
    Small_Avi fifty_with_filler = with_frames(50);
    fifty_with_filler.unnamed_after.assign(10, "");
    fifty_with_filler.unnamed_after[9] = riff_builder::chunk("JUNK", std::string(40, '\0'));
    const std::string fifty = small_avi(with_frames(50));
    std::vector<int> every_of_fifty(50);
    std::iota(every_of_fifty.begin(), every_of_fifty.end(), 1);
    // Six frames, seven counted, and between frames 3 and 4 an unnamed damaged chunk with
    // room for two frames: it keeps one place, the one the counts miss.
    Small_Avi damaged_double = six_frames();
    damaged_double.unnamed_after = {
        "", "", riff_builder::chunk(riff_builder::Unprintable, std::string(100, 'x'))};
    // Two RIFF lists (frames 1-3, then 4-8), their damages at the boundary.
    OpenDML_Avi two_riffs = opendml_frames(8);
    two_riffs.in_first = 3;
    OpenDML_Avi third_damaged = two_riffs;
    third_damaged.damaged = {{.frame = 2}};
    OpenDML_Avi third_and_fourth_damaged = two_riffs;
    third_and_fourth_damaged.damaged = {{.frame = 2}, {.frame = 3}};
    OpenDML_Avi fourth_damaged = two_riffs;
    fourth_damaged.damaged = {{.frame = 3}};
    std::string second_id_damaged = opendml_entry_removed(opendml_avi(fourth_damaged), 1, 0);
    second_id_damaged.replace(second_id_damaged.find("RIFF", 4), 4, riff_builder::Unprintable);
    // The same with the second RIFF list's form damaged in place of its id.
    std::string second_form_damaged = opendml_entry_removed(opendml_avi(fourth_damaged), 1, 0);
    second_form_damaged.replace(second_form_damaged.find("AVIX"), 4, riff_builder::Unprintable);
    // The second RIFF list's form damaged, the first list's standard index naming places
    // beyond the end of the file (its base damaged: the list is walked) and its movi list's
    // size reaching over the second list, whose own index names its frames: each frame once.
    std::string form_damaged_first_walked = opendml_avi(two_riffs);
    form_damaged_first_walked.replace(form_damaged_first_walked.find("AVIX"), 4,
                                      riff_builder::Unprintable);
    form_damaged_first_walked.replace(
        opendml_standard_indexes(form_damaged_first_walked).at(0) + 8 + 12, 8, le64(1ull << 40));
    const std::size_t first_movi = form_damaged_first_walked.find("movi") - 8;
    form_damaged_first_walked.replace(
        first_movi + 4, 4,
        riff_builder::le32(static_cast<uint32_t>(form_damaged_first_walked.size() - first_movi)));
    // And its id and size damaged too: no list of the recording then, its frames are its
    // index's, though the walk finds them behind the damaged header.
    std::string header_damaged_first_walked = form_damaged_first_walked;
    header_damaged_first_walked.replace(header_damaged_first_walked.find("RIFF", 4), 8,
                                        riff_builder::Unprintable + riff_builder::Unprintable);
    // The same two RIFF lists where no index names them: the video super index's data zeroed,
    // so that the file is walked; or its entry for the second list's standard index at offset
    // 0, so that the second list is walked behind the first (as a capture never closed).
    const auto super_index_zeroed = [](std::string bytes) {
        const std::size_t indx = bytes.find("indx");
        const uint32_t size = avi_u32(bytes, indx + 4);
        bytes.replace(indx + 8, size, std::string(size, '\0'));
        return bytes;
    };
    const auto second_unnamed = [](std::string bytes) {
        bytes.replace(bytes.find("indx") + 8 + 24 + 16, 8, le64(0));
        return bytes;
    };
    OpenDML_Avi fifth_damaged = two_riffs;
    fifth_damaged.damaged = {{.frame = 4}};
    const std::string third_lost = opendml_entry_removed(opendml_avi(third_damaged), 0, 2);
    const std::string fourth_lost = opendml_entry_removed(opendml_avi(fourth_damaged), 1, 0);
    const std::string fifth_lost = opendml_entry_removed(opendml_avi(fifth_damaged), 1, 1);
    // One run of bad bytes from chunk 3's header over the first list's index and the second
    // list's headers into the middle of frame 4's data; the frames 400 bytes each, so that
    // the index's bytes hold no frame of their own.
    OpenDML_Avi wide_two_riffs = two_riffs;
    for (std::string& frame : wide_two_riffs.frames) frame.resize(400, frame.back());
    std::string bad_run = opendml_avi(wide_two_riffs);
    {
        const std::size_t from = bad_run.find(wide_two_riffs.frames[2]) - 8;
        const std::size_t to = bad_run.find(wide_two_riffs.frames[3]) + 200;
        bad_run.replace(from, to - from, std::string(to - from, '\x01'));
    }
    // Fifty frames in two RIFF lists, no index found (the super index zeroed), the first movi
    // list's size reaching to the end of the file: it ends where the second RIFF list begins.
    OpenDML_Avi fifty_in_two = opendml_frames(50);
    fifty_in_two.in_first = 25;
    std::string first_movi_to_the_end = super_index_zeroed(opendml_avi(fifty_in_two));
    {
        const std::size_t movi_list = first_movi_to_the_end.find("movi") - 8;
        first_movi_to_the_end.replace(movi_list + 4, 4,
                                      riff_builder::le32(static_cast<uint32_t>(
                                          first_movi_to_the_end.size() - movi_list - 8)));
    }
    // Sound chunks without their pad bytes, chunk 3's id damaged, the file cut short before
    // its index: the walk of the movi list goes on past the damage and behind every odd
    // chunk where the next chunk stands.
    std::string unpadded_damaged = small_avi(unpadded);
    unpadded_damaged.replace(unpadded_damaged.find(unpadded.frames[2]) - 8, 4,
                             riff_builder::Unprintable);
    const std::string unpadded_no_index =
        unpadded_damaged.substr(0, unpadded_damaged.rfind("idx1"));
    const auto unreadable_at = [](std::initializer_list<int> damaged) {
        std::vector<int> frames(8);
        std::iota(frames.begin(), frames.end(), 1);
        for (const int place : damaged)
            frames[static_cast<std::size_t>(place - 1)] = Skipped_Told_Unreadable;
        return frames;
    };
    // Chunk 3's id and size damaged, the entries of frames 3 and 4 lost, and behind frame 4 a
    // sound chunk no entry names whose size runs past the end: the walk past the damage
    // takes frame 4, though the chunk behind it cannot be read in turn.
    OpenDML_Avi odml_third_damaged = opendml_frames(Skipped_Frames);
    odml_third_damaged.damaged = {{.frame = 2, .size = true}};
    odml_third_damaged.unnamed_after = {"", "", "",
                                        "01wb" + riff_builder::le32(1u << 30) + "sound 4 "};
    const std::string odml_frame_before_a_damaged_size =
        opendml_entry_removed(opendml_entry_removed(opendml_avi(odml_third_damaged), 0, 3), 0, 2);
    // Entries 4 and 5 copies of entry 3, and the last chunk damaged, its entry kept: the
    // repeats give way to chunks 4 and 5, and the last frame keeps the place its entry names.
    const std::string repeats_before_a_damaged_last = avi_chunk_id(
        avi_entry_copied(avi_entry_copied(whole, 4, 3), 5, 3), 6, riff_builder::Unprintable);
    // Entry 2's size lost a bit (8 of its chunk's 40 bytes named: frame 2 shows those),
    // chunk 5 damaged and its entry lost, 8 counted: a damaged size is no measure of a
    // frame, so the rest of chunk 2 keeps no place and chunk 5 keeps its own.
    const std::string size_cut_and_fifth_damaged =
        avi_frame_counts(avi_chunk_id(avi_entry_removed(avi_entry_length(whole, 2, 40 & ~0x20u), 5),
                                      5, riff_builder::Unprintable),
                         8);
    // And entry 3 beyond the end of the file, so that the chunks named no longer stand one
    // behind the other and every room is looked at.
    const std::string size_cut_beside_beyond = beyond(size_cut_and_fifth_damaged, {3});
    const auto told_at = [](std::initializer_list<int> damaged) {
        std::vector<int> frames(8);
        std::iota(frames.begin(), frames.end(), 1);
        for (const int place : damaged) frames[static_cast<std::size_t>(place - 1)] = 0;
        return frames;
    };
    // Eight frames of sizes that differ in one RIFF list, chunks 4 and 6 damaged (ids
    // unprintable), the standard index counting more entries than its chunk holds, so that the
    // list is walked: frame 5 stands whole between the two damages, no chunk readable behind
    // it, and its entry names it.
    OpenDML_Avi odml_fourth_and_sixth_damaged = opendml_frames(8);
    for (std::size_t i = 0; i < 8; ++i)
        odml_fourth_and_sixth_damaged.frames[i].resize(40 + 4 * i, 'z');
    odml_fourth_and_sixth_damaged.damaged = {{.frame = 3, .size = true},
                                             {.frame = 5, .size = true}};
    std::string between_two_damages = opendml_avi(odml_fourth_and_sixth_damaged);
    between_two_damages.replace(opendml_standard_indexes(between_two_damages).at(0) + 8 + 4, 4,
                                riff_builder::le32(1000));
    // The same with frames of one size, no index found (the super index zeroed): frame 5 is
    // of the size of the frames the walk met whole before the damage.
    OpenDML_Avi odml_two_damages_alike = opendml_frames(8);
    odml_two_damages_alike.damaged = {{.frame = 3, .size = true}, {.frame = 5, .size = true}};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> frames;  // the chunk shown at each place (from 1), or how it is told
        std::vector<std::string> said = {};
        int size_cut = 0;  // the place whose entry names fewer bytes than its chunk holds
        std::string first_frame = {};            // frame 1's data, where the file gives it others
        const OpenDML_Avi* frames_of = nullptr;  // the shape whose frames the file holds
    };
    for (const Case& c : {
             Case{"entry 3 removed, the counts one less",
                  avi_frame_counts(avi_entry_removed(whole, 3), Skipped_Frames - 1), every},
             Case{"entry 3 removed, the main header counting none",
                  [&] {
                      std::string bytes = avi_entry_removed(whole, 3);
                      bytes.replace(48, 4, riff_builder::le32(0));
                      return bytes;
                  }(),
                  every},
             Case{"entry 3 under a sound id, the counts one less",
                  avi_frame_counts(avi_entry_id(whole, 3, "01wb"), Skipped_Frames - 1), every},
             Case{"the last entry removed", avi_entry_removed(whole, 6), every},
             Case{"entries 5 and 6 beyond the end", beyond(whole, {5, 6}), every},
             Case{"entry 3 beyond the end", beyond(whole, {3}), every},
             Case{"entry 3 eight bytes off",
                  avi_entry_moved(whole, 3, avi_entry_offset(whole, 3) + 8), every},
             Case{"frame 2 dropped, chunk 4 damaged and its entry lost, 8 counted",
                  dropped_and_damaged,
                  {1, Skipped_Told_Dropped, 3, Skipped_Told_Damaged, 5, 6},
                  {"The index of this AVI file reaches 6 of its 8 frames; only those can be "
                   "shown."}},
             Case{"a writer's repeat beside a lost entry", repeat_beside_lost, {1, 2, 2, 3, 4, 5}},
             Case{"sound chunks without their pad bytes, entry 3 removed",
                  avi_entry_removed(small_avi(unpadded), 3), every},
             Case{"filler behind every chunk", small_avi(padded), every},
             Case{"filler behind every chunk, entry 3 removed",
                  avi_entry_removed(small_avi(padded), 3), every},
             Case{"filler behind every chunk, the last entry removed",
                  avi_entry_removed(small_avi(padded), Skipped_Frames), every},
             Case{"rec lists", small_avi(in_lists), every},
             Case{"rec lists, entry 3 removed", avi_entry_removed(small_avi(in_lists), 3), every},
             Case{"rec lists, entry 3 a copy of entry 2's, the counts agreeing",
                  avi_entry_copied(small_avi(in_lists), 3, 2), every},
             Case{"frame 5 dropped beside the lost entry of frame 6, 8 counted",
                  avi_frame_counts(dropped_beside_lost, 8), dropped_fifth},
             Case{"frame 5 dropped beside the lost entry of frame 6, 7 counted",
                  avi_frame_counts(dropped_beside_lost, 7), dropped_fifth},
             Case{"OpenDML: frame 5 dropped beside the lost entry of frame 6, 8 counted",
                  avi_frame_counts(odml_dropped_beside_lost, 8), dropped_fifth},
             Case{"OpenDML: frame 5 dropped beside the lost entry of frame 6, 7 counted",
                  avi_frame_counts(odml_dropped_beside_lost, 7), dropped_fifth},
             Case{"entries 4 and 5 both naming chunk 3",
                  avi_entry_copied(avi_entry_copied(whole, 4, 3), 5, 3), every},
             Case{"OpenDML: entries 4 and 5 both naming chunk 3",
                  opendml_entry_copied(opendml_entry_copied(odml_six, 0, 3, 2), 0, 4, 2), every},
             Case{"entries 4 and 5 naming the chunk before their own",
                  avi_entry_copied(avi_entry_copied(whole, 5, 4), 4, 3), every},
             Case{"OpenDML: entries 4 and 5 naming the chunk before their own",
                  opendml_entry_copied(opendml_entry_copied(odml_six, 0, 4, 3), 0, 3, 2), every},
             Case{"chunks 2 and 6 damaged without entries beside a wide sound chunk, 8 counted",
                  avi_frame_counts(damaged_beside_wide, 8), damaged_second_and_sixth},
             Case{"OpenDML: chunks 2 and 6 damaged without entries beside a wide sound chunk",
                  odml_damaged_beside_wide, damaged_second_and_sixth},
             Case{"unnamed sound chunks, one damaged, between frames 3 and 4, 7 counted",
                  avi_frame_counts(small_avi(many_sounds), 7), every, reaches_six_of_seven},
             Case{"OpenDML: unnamed sound chunks, one damaged, between frames 3 and 4, 7 counted",
                  opendml_avi(odml_many_sounds), every, reaches_six_of_seven},
             Case{"16-byte filler behind every chunk, entry 5 eight bytes off", junk_and_off(16, 8),
                  twenty},
             Case{"16-byte filler behind every chunk, entry 5 two bytes off", junk_and_off(16, 2),
                  twenty},
             Case{"100-byte filler behind every chunk, entry 5 eight bytes off",
                  junk_and_off(100, 8), twenty},
             Case{"100-byte filler behind every chunk, entry 5 two bytes off", junk_and_off(100, 2),
                  twenty},
             Case{"OpenDML: 16-byte filler behind every chunk, entry 5 eight bytes off",
                  odml_junk_and_off(16, 8), twenty},
             Case{"OpenDML: 16-byte filler behind every chunk, entry 5 two bytes off",
                  odml_junk_and_off(16, 2), twenty},
             Case{"OpenDML: 100-byte filler behind every chunk, entry 5 eight bytes off",
                  odml_junk_and_off(100, 8), twenty},
             Case{"OpenDML: 100-byte filler behind every chunk, entry 5 two bytes off",
                  odml_junk_and_off(100, 2), twenty},
             Case{"entries 5 and 6 lost, chunk 5's id and size damaged",
                  avi_chunk_header_damaged(avi_entry_removed(avi_entry_removed(whole, 6), 5), 5),
                  damaged_fifth},
             Case{"OpenDML: entries 5 and 6 lost, chunk 5's id and size damaged",
                  opendml_entry_removed(
                      opendml_entry_removed(opendml_avi(odml_damaged_fifth), 0, 5), 0, 4),
                  damaged_fifth},
             Case{"forty frames, entry 5 eight bytes off",
                  avi_entry_moved(forty, 5, avi_entry_offset(forty, 5) + 8), every_of_forty},
             Case{"forty frames with 16-byte filler, entry 5 two bytes off",
                  avi_entry_moved(forty_padded, 5, avi_entry_offset(forty_padded, 5) + 2),
                  every_of_forty},
             Case{"forty frames with frame-sized filler, a frame chunk in one filler's room",
                  avi_frame_counts(frame_in_filler_room, 41), forty_with_a_copy_of_thirty},
             Case{"frame 2 dropped, unnamed sound chunks, one damaged, between frames 3 and 4",
                  avi_frame_counts(small_avi(dropped_many_sounds), 7),
                  {1, Skipped_Told_Dropped, 3, 4, 5, 6},
                  reaches_six_of_seven},
             Case{"a repeat beside a damaged chunk whose entry is lost", repeat_beside_damaged,
                  with_damaged_sixth},
             Case{"two repeats beside a damaged chunk whose entry is lost",
                  two_repeats_beside_damaged, with_damaged_seventh},
             Case{"OpenDML: two repeats beside a damaged chunk whose entry is lost",
                  odml_two_repeats_beside_damaged, with_damaged_seventh},
             Case{"a frame-sized filler chunk behind frame 10, the entry of frame 30 lost",
                  avi_entry_removed(small_avi(fifty_with_filler), 30), every_of_fifty},
             Case{"the entry of frame 20 naming the sound chunk beside it",
                  avi_entry_moved(fifty, 20, avi_entry_offset(fifty, 20) + 48), every_of_fifty},
             Case{"the entry of frame 4 holding the offset and size of the sound chunk beside it",
                  sound_beside(eight, 4), told_at({})},
             Case{"the entry of frame 20 of fifty holding the offset and size of the sound chunk "
                  "beside it",
                  sound_beside(fifty, 20), every_of_fifty},
             Case{"the entry of frame 3 naming a look-alike header inside frame 1",
                  idx1_look_alike,
                  told_at({}),
                  {},
                  0,
                  first_frame},
             Case{"OpenDML: the entry of frame 3 naming a look-alike header inside frame 1",
                  odml_look_alike,
                  told_at({}),
                  {},
                  0,
                  first_frame},
             Case{"a damaged chunk with room for two frames where one is missing, 7 counted",
                  avi_frame_counts(small_avi(damaged_double), 7),
                  {1, 2, 3, Skipped_Told_Damaged, 4, 5, 6}},
             Case{"OpenDML: the last frame of the first RIFF list damaged, its entry lost",
                  opendml_entry_removed(opendml_avi(third_damaged), 0, 2), told_at({3})},
             Case{"OpenDML: the frames either side of the RIFF boundary damaged, entries lost",
                  opendml_entry_removed(
                      opendml_entry_removed(opendml_avi(third_and_fourth_damaged), 1, 0), 0, 2),
                  told_at({3, 4})},
             Case{"OpenDML: the second RIFF list's id and its first frame damaged, entry lost",
                  second_id_damaged, told_at({4})},
             Case{"OpenDML: the second RIFF list's form and its first frame damaged, entry lost",
                  second_form_damaged, told_at({4})},
             Case{"OpenDML: the second RIFF list's form damaged, the first walked, its movi list "
                  "reaching over the second",
                  form_damaged_first_walked, told_at({})},
             Case{"OpenDML: the same with the second RIFF list's id and size damaged too",
                  header_damaged_first_walked, told_at({})},
             Case{"OpenDML, super index zeroed: the last frame of the first RIFF list damaged",
                  super_index_zeroed(third_lost), unreadable_at({3})},
             Case{"OpenDML, super index zeroed: the first frame of the second RIFF list damaged",
                  super_index_zeroed(fourth_lost), unreadable_at({4})},
             Case{"OpenDML, super index zeroed: the second frame of the second RIFF list damaged",
                  super_index_zeroed(fifth_lost), unreadable_at({5})},
             Case{"OpenDML, super index zeroed: one bad run across the RIFF boundary",
                  super_index_zeroed(bad_run),
                  unreadable_at({3, 4}),
                  {},
                  0,
                  {},
                  &wide_two_riffs},
             Case{"OpenDML, super index zeroed: frame 5 whole between two damaged chunks",
                  super_index_zeroed(opendml_avi(odml_two_damages_alike)), unreadable_at({4, 6})},
             Case{"no index, sound chunks without their pad bytes, chunk 3 damaged",
                  unpadded_no_index,
                  {1, 2, Skipped_Told_Unreadable, 4, 5, 6}},
             Case{"OpenDML, super index zeroed: the first movi list's size reaching to the end",
                  first_movi_to_the_end, every_of_fifty},
             Case{"OpenDML, the second RIFF list unnamed: the last frame of the first damaged",
                  second_unnamed(third_lost), told_at({3})},
             Case{"OpenDML, the second RIFF list unnamed: its first frame damaged",
                  second_unnamed(fourth_lost), told_at({4})},
             Case{"OpenDML, the second RIFF list unnamed: its second frame damaged",
                  second_unnamed(fifth_lost), told_at({5})},
             Case{"OpenDML, its index not whole: frame 5 whole between two damaged chunks",
                  between_two_damages,
                  told_at({4, 6}),
                  {},
                  0,
                  {},
                  &odml_fourth_and_sixth_damaged},
             Case{"two repeats before the last chunk, damaged, its entry kept",
                  repeats_before_a_damaged_last,
                  {1, 2, 3, 4, 5, Skipped_Told_No_Frame}},
             Case{"OpenDML: frame 4 between a damaged chunk and a chunk of a damaged size",
                  odml_frame_before_a_damaged_size,
                  {1, 2, Skipped_Told_Damaged, 4, 5, 6}},
             Case{
                 "entry 2's size a bit smaller, chunk 5 damaged and its entry lost, 8 counted",
                 size_cut_and_fifth_damaged,
                 {1, 2, 3, 4, Skipped_Told_Damaged, 6},
                 {"The index of this AVI file reaches 6 of its 8 frames; only those can be shown."},
                 2},
             Case{
                 "and entry 3 beyond the end",
                 size_cut_beside_beyond,
                 {1, 2, 3, 4, Skipped_Told_Damaged, 6},
                 {"The index of this AVI file reaches 6 of its 8 frames; only those can be shown."},
                 2},
         }) {
        SCOPED_TRACE(c.name);
        write_file(path("skips.avi"), c.bytes);
        if (!c.said.empty()) prompts->answer_message(Answer::OK);
        const std::size_t before = prompts->messages_shown().size();
        cls_AVI_handler rec;
        if (!rec.Open_File(path("skips.avi"))) {
            ADD_FAILURE() << "not opened";
            continue;
        }
        const std::vector<std::string> messages = prompts->messages_shown();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before),
                                           messages.end()),
                  c.said);
        EXPECT_EQ(rec.num_frames(), static_cast<int32_t>(c.frames.size()));
        EXPECT_EQ(rec.Frames_missing(), 0);
        for (int32_t frame = 1; frame <= std::min<int32_t>(rec.num_frames(), c.frames.size());
             ++frame) {
            const int expected = c.frames[static_cast<std::size_t>(frame - 1)];
            const std::size_t told = prompts->messages_shown().size();
            if (expected <= 0) prompts->answer_message(Answer::OK);
            rec.Read_Frame(frame, 1);
            const std::vector<std::string> now = prompts->messages_shown();
            if (expected <= 0) {
                if (now.size() != told + 1) {
                    ADD_FAILURE() << "frame " << frame << " not told";
                    continue;
                }
                const std::string why =
                    expected == Skipped_Told_Damaged
                        ? " cannot be read: the file is damaged at its place! "
                    : expected == Skipped_Told_Unreadable
                        ? " cannot be read: the chunk sizes of the file are damaged there! "
                    : expected == Skipped_Told_No_Frame
                        ? " cannot be read: the file holds no frame where its index points! "
                        : " cannot be shown: the camera dropped it, the file holds no picture for "
                          "it! ";
                EXPECT_EQ(now.back(), "Frame " + std::to_string(frame) + why + path("skips.avi"));
                continue;
            }
            EXPECT_EQ(now.size(), told) << "frame " << frame << " told: " << now.back();
            const auto data = rec.Frame_address();
            const std::vector<std::string>& frames_held =
                c.frames_of ? c.frames_of->frames : shape.frames;
            const std::string& chunk = expected == 1 && !c.first_frame.empty()
                                           ? c.first_frame
                                           : frames_held[static_cast<std::size_t>(expected - 1)];
            EXPECT_EQ(std::string(data.begin(), data.end()),
                      frame == c.size_cut ? chunk.substr(0, 40 & ~0x20u) : chunk)
                << "frame " << frame;
        }
    }
    EXPECT_TRUE(reports.empty());
}

// The read calls this process has made so far (Linux counts them in /proc/self/io).
int64_t Read_Calls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
        if (key == "syscr:") return value;
    }
    ADD_FAILURE() << "/proc/self/io gives no read calls";
    return 0;
}

// The file is read only where the index leaves room for a frame: opening a file twice as
// long, with filler smaller than a frame behind every chunk, intact or with one entry lost,
// or with the first sound entry's size damaged, reads no more often (by the system's count
// of read calls and the rooms' headers read, however their bytes are reached) but for the
// few blocks of a longer file that other readers of the opening take in (its header lists,
// the search for the recording's header). And it looks at each chunk the index names a
// bounded number of times: twice the file, at most twice the work, with filler or without.
TEST_F(Skipped_Chunks_Test, OpeningReadsNoMoreOftenForALongerFile) {
    enum class Shape { Intact, Entry_Lost, Sound_Size_Damaged, Size_Damaged_Entry_Off };
    struct Work {
        int64_t reads = 0;
        int64_t looked_at = 0;
    };
    const auto work_to_open = [&](int frames, Shape damage, std::size_t junk) {
        Small_Avi shape = with_frames(frames);
        shape.junk_after = junk;
        std::string bytes = small_avi(shape);
        if (damage == Shape::Entry_Lost) bytes = avi_entry_removed(bytes, 7);
        if (damage == Shape::Size_Damaged_Entry_Off)
            bytes = avi_entry_moved(bytes, 7, avi_entry_offset(bytes, 7) + 8);
        if (damage == Shape::Sound_Size_Damaged || damage == Shape::Size_Damaged_Entry_Off) {
            bytes.replace(avi_layout(bytes).audio_entries.at(0) + 12, 4,
                          riff_builder::le32(14'000'000));
        }
        write_file(path("reads.avi"), bytes);
        cls_AVI_handler rec;
        const int64_t before = Read_Calls() + avi_chunks::Room_Headers_Read();
        const int64_t looked_before = avi_chunks::Named_Chunks_Looked_At();
        EXPECT_TRUE(rec.Open_File(path("reads.avi")));
        EXPECT_EQ(rec.num_frames(), frames);
        return Work{Read_Calls() + avi_chunks::Room_Headers_Read() - before,
                    avi_chunks::Named_Chunks_Looked_At() - looked_before};
    };
    for (const auto& [damage, name] :
         {std::pair{Shape::Intact, "intact"}, std::pair{Shape::Entry_Lost, "an entry lost"},
          std::pair{Shape::Sound_Size_Damaged, "the first sound entry's size damaged"},
          std::pair{Shape::Size_Damaged_Entry_Off,
                    "the first sound entry's size damaged, entry 7 eight bytes off"}}) {
        for (const std::size_t junk : {std::size_t{20}, std::size_t{0}}) {
            SCOPED_TRACE(std::string(name) + (junk > 0 ? ", filler behind every chunk" : ""));
            const Work twice = work_to_open(4000, damage, junk);
            const Work once = work_to_open(2000, damage, junk);
            if (junk > 0) EXPECT_LE(twice.reads, once.reads + 4);
            EXPECT_GT(once.looked_at, 0);
            EXPECT_LE(twice.looked_at, 2 * once.looked_at + 64);
        }
    }
}

}  // namespace
