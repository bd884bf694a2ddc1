#pragma once
// Rewrites a whole file safely: the new content goes into a temporary file beside the
// target, is flushed to disk and then renamed over the target, so a crash or a full disk
// leaves either the old file or the new one, never a half-written file.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform {

// Replaces `target` with `content`. An existing file keeps its permission bits (a new one
// gets 0644); a link is followed and the file it points to is replaced. The target's
// folder must exist. Returns the failure, if any; the target is then unchanged.
std::error_code replace_file(const std::filesystem::path& target, std::string_view content);

}  // namespace platform
