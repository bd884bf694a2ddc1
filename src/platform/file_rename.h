#pragma once
// Renaming a file without ever replacing another one. The test for an existing target and
// the rename are one step, so a file that appears in between is not overwritten either.
#include <string>

namespace platform {

// Renames `from` to `to`. Raises VbError: File already exists (58) when `to` exists, File
// not found (53) when `from` does not, Permission denied (70), or Path/File access error
// (75) with the system's text.
void rename_no_replace(const std::string& from, const std::string& to);

}  // namespace platform
