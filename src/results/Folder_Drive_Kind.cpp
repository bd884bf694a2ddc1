/*
 * Finds the text for a folder's drive in two stages. The one-argument Text checks the folder,
 * gathers its drive type and the mount table, and turns whatever is thrown into a description. The
 * other Text chooses the answer from those values, and looks into sysfs only for a drive reported
 * as fixed.
 */
#include "results/Folder_Drive_Kind.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/Helper_Trap.h"
#include "platform/drive_type.h"
#include "platform/vb_error.h"

namespace Folder_Drive_Kind {
namespace {

namespace fs = std::filesystem;

// True when the block device behind a mount source ("/dev/sdb1") is a removable disk: its
// own or its disk's "removable" flag in sysfs is 1.
bool Is_Removable_Device(const std::string& source) {
    // A source outside /dev, such as "tmpfs" or a network share, has no block device to look up.
    if (source.rfind("/dev/", 0) != 0) return false;
    std::error_code ec;
    const fs::path device = fs::weakly_canonical(source, ec);
    if (ec) return false;
    // The sysfs entry is a link; resolved, a partition's folder lies inside its disk's, as in
    // ".../block/sdb/sdb1". That makes parent_path the disk.
    const fs::path block = fs::weakly_canonical("/sys/class/block" / device.filename(), ec);
    if (ec) return false;
    // A whole disk answers from its own folder. A partition has no such file, so the flag is read
    // from the disk above it.
    for (const fs::path& folder : {block, block.parent_path()}) {
        std::ifstream flag(folder / "removable");
        char value = 0;
        if (flag && flag.get(value)) return value == '1';
    }
    return false;
}

fs::path Real_Folder(const std::string& folder) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(folder, ec);
    return ec ? fs::path(folder).lexically_normal() : real;
}

}  // namespace

std::optional<std::string> Text(const std::string& folder) {
    try {
        std::error_code ec;
        if (!fs::path(folder).is_absolute() || !fs::is_directory(folder, ec))
            platform::raise_error(platform::vb_err::Path_not_found);
        return Text(folder, platform::drive_type::of_path(folder), Mount_Table::Read());
    } catch (...) {
        return Helper_Trap::failure_of(std::current_exception()).description;
    }
}

std::optional<std::string> Text(const std::string& folder, int32_t drive_type,
                                const std::vector<Mount_Table::Mount>& mounts) {
    namespace kind = platform::drive_type;
    if (!std::filesystem::path(folder).is_absolute())
        return platform::vb_error_description(platform::vb_err::Path_not_found);
    // Links are resolved first, so that a link in one file system pointing into another is matched
    // to the mount that really holds the folder.
    const auto mount = Mount_Table::Holding(mounts, Real_Folder(folder).string());
    switch (drive_type) {
        case kind::Removable:
            return "Removable";
        case kind::Fixed:
            return mount && Is_Removable_Device(mount->source) ? "Removable" : "Local";
        case kind::Remote:
            // Without a matching mount the text is empty but present, unlike the empty optional of
            // the default case.
            return mount ? mount->source : std::string();
        case kind::Unknown:
            return platform::vb_error_description(platform::vb_err::Path_not_found);
        default:
            return std::nullopt;
    }
}

}  // namespace Folder_Drive_Kind
