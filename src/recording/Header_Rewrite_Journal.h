#pragma once
// Header rewrites that a stop at any byte leaves with the old or the new header.
//
// A rewrite is a few writes into the header area of a recording (Header_Write_Step).
// They are first written, with a checksum, to a journal file beside the recording
// ("<recording>.header-journal") and synced; then they are written in place and synced;
// then the journal is removed. An opening that finds a journal replays it when it is
// whole and belongs to this file (the in-place writes may not have finished), and drops
// it otherwise (the in-place writes never began). The recording's own format is unchanged.
// Only a rewrite that reached the file itself leaves a journal behind: one refused (the
// file is open for reading only) raises before any journal is written, and one whose
// in-place writes fail before they change a byte removes its journal, so that no later
// opening brings back a change that was reported as failed.
//
// A rewrite may leave its syncs to the background (Write_Steps_Deferred): the journal is
// written whole but not synced, and the background thread (Recording_Sync_Queue) then
// syncs the recording (the frames written before the rewrite), the journal and its folder,
// writes the steps in place, syncs, and removes the journal. Until then the new header is
// in the journal only: a stopped program leaves the journal in the system's cache and the
// next opening replays it; a power loss leaves the old header or, once the journal is on
// the disk, the new one (and every frame it counts); never a mix. An opening in this
// program waits for the background work of its recording first.
//
// Journal layout (little-endian): "KHJ1", device and inode of the recording (8 bytes
// each), the number of steps (4), each step's byte offset (8), length (4) and bytes, then
// a 64-bit FNV-1a checksum of everything before it.
#include <cstdint>
#include <span>
#include <string>

#include "recording/Binary_File.h"
#include "recording/Vek_header_record.h"

namespace Header_Rewrite_Journal {

// The journal's path for a recording.
std::string Journal_Path(const std::string& recording);

// Writes the steps into `file` (open for writing) through the journal: Begin, then Finish.
void Write_Steps(Binary_File& file, std::span<const Header_Write_Step> steps);

// The same, with the syncs and the in-place writes left to the background thread; the
// rewrite is in the journal when it returns. A rewrite of this file still in the
// background is waited for first.
void Write_Steps_Deferred(Binary_File& file, std::span<const Header_Write_Step> steps);

// Waits until the background work of the recording at `path` is done, then makes sure
// the recording and its header are on the disk (replaying and syncing a journal that the
// background could not finish). Raises when the recording cannot be made durable.
void Make_Durable(const std::string& path);

// Waits until the background work of every recording is done.
void Wait_For_All_Deferred();

// The two halves of Write_Steps. Begin writes and syncs the journal (finishing or
// dropping one left before); it raises, writing nothing, for a file open for reading
// only. Finish writes the steps in place, syncs, removes the journal (also when it fails
// before the file changed).
void Begin(Binary_File& file, std::span<const Header_Write_Step> steps);
void Finish(Binary_File& file, std::span<const Header_Write_Step> steps);

// What an opening did with a journal left beside the recording.
enum class Outcome { None, Replayed, Dropped, Not_Writable };

// Replays a whole journal of this recording into `file` and removes it; drops a broken
// one or one of another file. A file open for reading only is left as it is (the journal
// stays for an opening that may write).
Outcome Recover(Binary_File& file);

}  // namespace Header_Rewrite_Journal
