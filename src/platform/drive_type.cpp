/*
 * Maps the file system under a path to a Windows drive-type number. of_path asks statfs for the
 * type, and of_file_system_type sorts it with a switch. One process-wide function slot, filled by
 * use_fake and emptied by use_real, overrides of_path but not of_file_system_type.
 */
#include "platform/drive_type.h"

#include <sys/vfs.h>

#include <utility>

namespace platform::drive_type {

namespace {

// File-system magic numbers of statfs (linux/magic.h and the file systems' own headers).
constexpr uint32_t Iso9660_Magic = 0x9660;
constexpr uint32_t Udf_Magic = 0x15013346;
constexpr uint32_t Nfs_Magic = 0x6969;
constexpr uint32_t Smb_Magic = 0x517B;
constexpr uint32_t Cifs_Magic = 0xFF534D42;
constexpr uint32_t Smb2_Magic = 0xFE534D42;
constexpr uint32_t V9fs_Magic = 0x01021997;
constexpr uint32_t Coda_Magic = 0x73757245;
constexpr uint32_t Afs_Magic = 0x5346414F;
constexpr uint32_t Kafs_Magic = 0x6B414653;
constexpr uint32_t Ceph_Magic = 0x00C36400;
constexpr uint32_t Ncp_Magic = 0x564C;
constexpr uint32_t Tmpfs_Magic = 0x01021994;
constexpr uint32_t Ramfs_Magic = 0x858458F6;

// Returned by reference, so the setters change the very object of_path reads; an empty function
// means the real file system answers.
std::function<int32_t(const std::string&)>& fake_answer() {
    static std::function<int32_t(const std::string&)> fake;
    return fake;
}

}  // namespace

int32_t of_file_system_type(int64_t f_type) {
    // The kernel's magic numbers are 32-bit; f_type may carry them sign-extended.
    switch (static_cast<uint32_t>(f_type)) {
        case Iso9660_Magic:
        case Udf_Magic:
            return CD_ROM;
        case Nfs_Magic:
        case Smb_Magic:
        // Sign-extended, this arrives as 0xFFFFFFFFFF534D42; the cast keeps 0xFF534D42, which
        // matches.
        case Cifs_Magic:
        case Smb2_Magic:
        case V9fs_Magic:
        case Coda_Magic:
        case Afs_Magic:
        case Kafs_Magic:
        case Ceph_Magic:
        case Ncp_Magic:
            return Remote;
        case Tmpfs_Magic:
        case Ramfs_Magic:
            return RAM_Disk;
        default:
            // Removable is never the result here.
            return Fixed;
    }
}

int32_t of_path(const std::string& path) {
    // Tested first, so a fake also answers for an empty path.
    if (fake_answer()) return fake_answer()(path);
    if (path.empty()) return Unknown;
    struct statfs info {};
    // A path that does not exist fails here too.
    if (statfs(path.c_str(), &info) != 0) return Unknown;
    return of_file_system_type(static_cast<int64_t>(info.f_type));
}

// An empty `fake` acts like use_real.
void use_fake(std::function<int32_t(const std::string&)> fake) {
    fake_answer() = std::move(fake);
}

void use_real() {
    fake_answer() = nullptr;
}

}  // namespace platform::drive_type
