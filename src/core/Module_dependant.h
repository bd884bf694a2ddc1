#pragma once
// File and folder tests and file deletion of the module Module_dependant.
#include <string_view>

namespace Module_dependant {

// True when a file (not a folder) of that path exists.
bool FileExists(std::string_view path);

// True when a folder of that path exists.
bool FolderExists(std::string_view path);

// Deletes the file. True when the file existed and is now deleted; False when it did not
// exist or could not be deleted. A file without write permission counts as read-only and
// is not deleted, as on the system the recordings come from. Unless `quiet`, a failed
// deletion shows "Could not delete file: <path>, the file is probably read-only!" (path or
// access error, 75) or "Could not delete file: <path> error number: <n> <description>";
// `quiet` only silences those messages, the result still tells whether the file is gone.
bool Delete_File(std::string_view path, bool quiet);

}  // namespace Module_dependant
