/*
 * Names the kind of drive under a folder, tells whether some bytes are a marathon file, and swaps
 * the local file for new content. Drive_Status combines the platform's drive type with the mount
 * table and, for a fixed drive, the kernel's removable mark. The functions share no state, and
 * Replace_Local does not test its bytes, so a caller that wants them checked runs Marathon_Fault
 * first.
 */
#include "marathon/Front_Office_Folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Mount_Table.h"
#include "platform/drive_type.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "platform/xml_latin1_document.h"

namespace Front_Office_Folder {
namespace {

namespace fs = std::filesystem;
namespace dt = platform::drive_type;

// True when the block device a mount comes from ("/dev/sdb1") is a removable one, as the
// kernel tells it for the disk (a partition asks its disk).
bool Removable_Device(const std::string& source) {
    if (source.rfind("/dev/", 0) != 0) return false;
    std::error_code ec;
    // Resolves links such as those under /dev/disk/by-uuid, since /sys/class/block lists devices
    // by their kernel names.
    const fs::path device = fs::canonical(source, ec);
    if (ec) return false;
    const fs::path block = fs::canonical(fs::path("/sys/class/block") / device.filename(), ec);
    if (ec) return false;
    // For /dev/sdb1 the first folder has no "removable" file, so the read fails and the loop goes
    // on to the parent, the folder of sdb. The first value read decides.
    for (const fs::path& folder : {block, block.parent_path()}) {
        std::ifstream flag(folder / "removable");
        char value = '0';
        if (flag >> value) return value == '1';
    }
    return false;
}

}  // namespace

std::optional<std::string> Drive_Status(const std::string& folder) {
    if (folder.empty() || !fs::path(folder).is_absolute()) {
        platform::raise_error(
            platform::vb_err::Invalid_procedure_call,
            platform::vb_error_description(platform::vb_err::Invalid_procedure_call));
    }
    const auto mounts = Mount_Table::Read();
    const auto mount = Mount_Table::Holding(mounts, folder);
    int32_t kind = dt::of_path(folder);
    // Each fallback runs only while the kind is still unknown: first the mount point is asked,
    // then the file system's type, which can settle only on a network drive.
    if (kind == dt::Unknown && mount) kind = dt::of_path(mount->mount_point);
    if (kind == dt::Unknown && mount && Mount_Table::Is_Network_Type(mount->fs_type)) {
        kind = dt::Remote;
    }
    std::optional<std::string> status;
    switch (kind) {
        case dt::Removable:
            status = "Removable";
            break;
        case dt::Fixed:
            status = mount && Removable_Device(mount->source) ? "Removable" : "Local";
            break;
        case dt::Remote:
            status = mount ? mount->source : std::string();
            break;
        default:
            break;
    }
    std::error_code ec;
    // Stands last so that it overrides a status found above: a missing folder, a plain file at
    // that path or a failed query gives "Not ready!".
    if (!fs::is_directory(folder, ec)) status = "Not ready!";
    return status;
}

std::optional<std::string> Marathon_Fault(std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    pugi::xml_document doc;
    if (const auto failure = platform::parse_xml_text(doc, platform::decode_stored_xml(bytes))) {
        return failure->description + " (line " + std::to_string(failure->line) + ", position " +
               std::to_string(failure->position) + ")";
    }
    const std::string root = doc.document_element().name();
    if (root != "Kestrova_marathon_file") {
        return root.empty() ? std::string("the file holds no marathon start list")
                            : "the file is no marathon file (its root element is " + root + ")";
    }
    return std::nullopt;
}

std::error_code Replace_Local(const std::string& local_path, std::string_view bytes) {
    std::error_code ec;
    if (fs::exists(local_path, ec)) {
        std::ifstream in(local_path, std::ios::binary);
        if (!in) return std::make_error_code(std::errc::permission_denied);
        const std::string previous((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        if (in.bad()) return std::make_error_code(std::errc::io_error);
        // The backup is complete before the local file is touched, so a failure here returns with
        // that file unchanged.
        if (const auto failed = platform::replace_file(local_path + ".bak", previous))
            return failed;
    }
    return platform::replace_file(local_path, bytes);
}

std::string Copy_Record_Path(const std::string& local_path) {
    return local_path + ".copied";
}

}  // namespace Front_Office_Folder
