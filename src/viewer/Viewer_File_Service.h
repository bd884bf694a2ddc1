#pragma once
// The file moves of the viewer's service commands, made safe: a rename or copy never
// replaces an existing file unless the operator agrees to it, and a copy goes into a
// temporary file beside the target that takes the target's name only once it is
// complete, so a failed or interrupted copy never leaves a half-copied file under that
// name.
#include <cstdint>
#include <functional>
#include <string>

namespace Viewer_File_Service {

// Asks "<path> already exists. Replace it?" (Yes/No, No the default); True for Yes.
bool Agree_To_Replace(const std::string& path);

enum class Outcome { Done, Declined };

// Renames `from` to `to`. An existing `to` is replaced only after Agree_To_Replace
// (Declined: both files stay as they were). A failure raises VbError (53 for a missing
// source, 75 with the system's text otherwise).
Outcome Rename(const std::string& from, const std::string& to);

// Copies `from` to `to` in blocks of 1 MiB, calling `progress(total, copied)` after each
// block. An existing `to` is replaced only after Agree_To_Replace. The copy is written
// into a hidden temporary file beside `to` and renamed onto it at the end; a failure
// removes the temporary file and raises, leaving `to` as it was.
Outcome Copy(const std::string& from, const std::string& to,
             const std::function<void(int64_t total, int64_t copied)>& progress = {});

}  // namespace Viewer_File_Service
