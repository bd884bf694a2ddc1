#pragma once
// What the bytes of an AVI file hold, read by the AVI fuzz check on its own (not by the
// program's readers): the frame chunks of stream 0 that the movi lists hold whole, the
// bytes that whole chunks cover, the video index's entries and the frame counts of the
// header list. Positions count from 0.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fuzz_targets {

uint32_t Le32_At(std::string_view bytes, std::size_t at);

// The id is that of a video stream's chunks: two digits, then "db", "dc" or "__".
bool Video_Chunk_Id(std::string_view id);

// The ids the readers take as the frames of stream 0 where no OpenDML index names one.
bool Stream_0_Frame_Id(std::string_view id);

// A frame chunk of the file: where its header stands, its id and its data.
struct File_Chunk {
    std::size_t position = 0;
    std::string_view id;
    std::string_view data;
    std::size_t end() const { return position + 8 + data.size(); }
};

// The frame chunks of stream 0 ("00db", "00dc", "00__") that the movi lists of the file's
// RIFF lists hold whole, found by a walk of their own: RIFF lists one behind the other,
// the first "AVI ", those behind it "AVIX" (a RIFF list of another form is no part of the
// recording, as the reader's walks and OpenDML have it: the walk ends there), a size that
// runs past the end of the file taken as running to it; in a movi list, "rec " lists
// entered, the walk ending at an id of other than printable characters or at a chunk the
// file does not hold whole. From the RIFF list `first_riff` on (from 0).
std::vector<File_Chunk> Whole_Frame_Chunks(std::string_view file, std::size_t first_riff = 0);

// The places each video entry (stream 0) of the idx1 index of a plain AVI names, at each
// of the offset bases a writer may have used (the movi list, the file, the movi list + 4)
// where the file holds the chunk: the index's own order is the frame order. Empty when
// the file holds no whole idx1 index or has an OpenDML index ("indx"), whose frames come
// first.
std::vector<std::vector<std::size_t>> Idx1_Frame_Places(std::string_view file);

// An entry of the video stream's index: the places it may name and the size it gives (0:
// the mark of a frame the camera dropped).
struct Index_Entry {
    std::vector<std::size_t> places;
    uint32_t size = 0;
};

// What the file holds, as the frame check judges the places of a recording by it.
struct Avi_Layout {
    // The whole frame chunks of stream 0, in file order: those the walks of the
    // recording's movi lists reach from their starts, and from every chunk in them that an
    // index entry names (of the entry's id, and of the size it gives for an OpenDML entry:
    // a walk that meets a damaged chunk goes on at the next chunk an entry names, as a
    // reader can).
    std::vector<File_Chunk> frames;
    // The bytes whole chunks of the file cover, as [from, to) stretches, in order and
    // merged: the RIFF and list headers, the top-level chunks, and every chunk the walks
    // reach.
    std::vector<std::pair<std::size_t, std::size_t>> covered;
    // The video index's entries (idx1, or the OpenDML standard indexes of stream 0 one
    // behind the other), in the index's order.
    std::vector<Index_Entry> entries;
    bool opendml = false;
    // The entries name their frame chunks in rising file order: the order the frames
    // stand in the file is the recording's. (Entries that name no whole frame chunk have
    // no say in it.)
    bool index_in_file_order = true;
    // The most frames the header list counts: the main header's total, the video stream
    // header's length, the OpenDML header's total and the durations the video stream's
    // super index gives its standard indexes.
    uint32_t counted = 0;
    // The least frames the header's own counts give (the video stream header's length,
    // the OpenDML header's total, and the main header's total where no OpenDML header
    // counts the whole recording; 0 where none does): the index's durations count what the
    // index holds, which may lack entries.
    uint32_t least_counted = 0;
    // Some count of the header list is one of the whole recording: the video stream
    // header's length, the OpenDML header's total, the super index's durations, or the main
    // header's total in a file of one RIFF list (in an OpenDML file it counts the first
    // list's frames only).
    bool whole_counted = false;
    // The header list holds a movi list of its own and another stands at the top level:
    // where that inner list begins and ends.
    std::optional<std::pair<std::size_t, std::size_t>> movi_in_header_list;
    // The movi lists of the recording's RIFF lists, as [first chunk, end of data).
    std::vector<std::pair<std::size_t, std::size_t>> movi_lists;
    // Where the last RIFF list of the recording ends and damaged bytes (an id of other than
    // printable characters) follow it: a continuation list whose own headers are damaged
    // may stand there, its frame chunks whole behind the damage.
    std::optional<std::size_t> damaged_behind_last_riff;
};

// Reads the layout; `inner_movi` walks the movi list inside the header list in place of
// the top-level ones, where the file holds one.
Avi_Layout Read_Avi_Layout(std::string_view file, bool inner_movi = false);

// Adds [from, to) to the bytes whole chunks cover.
void Cover(Avi_Layout& layout, std::size_t from, std::size_t to);

// The runs of bytes in [from, to) that no chunk read from `from` on covers, each as long
// as it is: a chunk of printable id that stands whole there covers its bytes, a list
// header its 12 bytes (the list entered), and past a byte that begins neither, the next
// byte is tried. A frame chunk's bytes stand together, so no frame stands across a chunk
// or list header between two runs.
std::vector<std::size_t> Damaged_Runs(std::string_view file, std::size_t from, std::size_t to);

// The bytes in [from, to) that no whole chunk covers, as stretches.
std::vector<std::pair<std::size_t, std::size_t>> Uncovered_Stretches(const Avi_Layout& layout,
                                                                     std::size_t from,
                                                                     std::size_t to);

// The frame chunks of stream 0 that stand whole in the bytes no whole chunk covers (behind
// a damaged stretch, where the walks do not reach): every header there whose data the
// stretch holds, whatever stands before it.
std::vector<File_Chunk> Frame_Chunks_In_Damage(std::string_view file, const Avi_Layout& layout);

}  // namespace fuzz_targets
