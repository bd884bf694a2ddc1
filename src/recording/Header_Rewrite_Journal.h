#pragma once
// Header rewrites that a stop at any byte leaves with the old or the new header.
//
// A rewrite is a few writes into the header area of a recording (Header_Write_Step).
// They are first written, with a checksum, to a journal file beside the recording
// ("<recording>.header-journal") and synced; then they are written in place and synced;
// then the journal is removed. An opening that finds a journal replays it when it is
// whole and belongs to this file (the in-place writes may not have finished), and drops
// it otherwise (the in-place writes never began). The recording's own format is unchanged.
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

// The two halves of Write_Steps. Begin writes and syncs the journal (finishing or
// dropping one left before); Finish writes the steps in place, syncs, removes the journal.
void Begin(Binary_File& file, std::span<const Header_Write_Step> steps);
void Finish(Binary_File& file, std::span<const Header_Write_Step> steps);

// What an opening did with a journal left beside the recording.
enum class Outcome { None, Replayed, Dropped, Not_Writable };

// Replays a whole journal of this recording into `file` and removes it; drops a broken
// one or one of another file. A file open for reading only is left as it is (the journal
// stays for an opening that may write).
Outcome Recover(Binary_File& file);

}  // namespace Header_Rewrite_Journal
