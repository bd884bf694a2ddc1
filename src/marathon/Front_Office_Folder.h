#pragma once
// The front-office folder: the folder (a network share, a removable disk or a local
// folder) in which the front office's PC keeps its own copy of the marathon file. This
// module answers what kind of drive the folder lies on and whether it can be reached, and
// replaces the local marathon file by the front office's copy safely:
// - the copy must load as a marathon file, or it is refused with its fault named;
// - the local file is replaced through a temporary file and a rename, the previous local
//   file being kept beside it as "marathon.xml.bak";
// - the start list as it stood right after the copy is recorded beside the local file
//   ("marathon.xml.copied"), so a later copy can tell whether starts or edits were made
//   at the finish line since.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Front_Office_Folder {

// The front office's file name, appended to the folder text as it stands.
inline constexpr std::string_view File_Name = "marathon.xml";

// The status of the folder's drive: "Removable", "Local", the network share's name
// ("//server/share"), or "Not ready!" when the folder cannot be reached. Empty for drives
// of another kind (CD-ROM, RAM disk), whose status stays as it was. Raises a VbError for
// a folder text that is empty or not an absolute path (5), and when the mount table
// cannot be read (68).
std::optional<std::string> Drive_Status(const std::string& folder);

// Why the bytes are not a marathon file (a damaged, half-written or empty file, or a
// document of another kind); empty when they are one.
std::optional<std::string> Marathon_Fault(std::string_view bytes);

// Replaces the local marathon file by `bytes`: an existing local file is first kept as
// "<local>.bak" (replacing an earlier one), then the new content goes in through a
// temporary file and a rename. On a failure the local file is as it was.
std::error_code Replace_Local(const std::string& local_path, std::string_view bytes);

// The record of the start list right after the last copy, beside the local file.
std::string Copy_Record_Path(const std::string& local_path);

}  // namespace Front_Office_Folder
