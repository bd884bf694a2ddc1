/*
 * Checks how a path is sorted into a Windows drive type by the file system it lies on. The mapping
 * from file system number to drive type is tested by itself, then the lookup on real paths, then a
 * lookup replaced by a function until use_real() is called.
 */
#include "platform/drive_type.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>

#include <cstdint>

#include "support/temp_home.h"

namespace {

namespace drive = platform::drive_type;
using Drive_Type_Test = test_support::Temp_Home_Test;

TEST(Drive_Type, FileSystemTypesMapToWindowsDriveTypes) {
    struct Case {
        int64_t f_type;
        int32_t drive;
        const char* name;
    };
    // 0xFF534D42 has its top bit set, so from a signed 32-bit field it widens to -11317950; both
    // forms have to give Remote.
    for (const Case c : {
             Case{0x9660, drive::CD_ROM, "iso9660"},
             Case{0x15013346, drive::CD_ROM, "udf"},
             Case{0x6969, drive::Remote, "nfs"},
             Case{0x517B, drive::Remote, "smb"},
             Case{0xFF534D42, drive::Remote, "cifs"},
             Case{static_cast<int32_t>(0xFF534D42), drive::Remote, "cifs, sign-extended"},
             Case{0xFE534D42, drive::Remote, "smb2"},
             Case{0x01021997, drive::Remote, "9p"},
             Case{0x01021994, drive::RAM_Disk, "tmpfs"},
             Case{0x858458F6, drive::RAM_Disk, "ramfs"},
             Case{0xEF53, drive::Fixed, "ext4"},
             Case{0x58465342, drive::Fixed, "xfs"},
             Case{0x9123683E, drive::Fixed, "btrfs"},
             Case{0x794C7630, drive::Fixed, "overlayfs"},
         }) {
        EXPECT_EQ(drive::of_file_system_type(c.f_type), c.drive) << c.name;
    }
}

TEST_F(Drive_Type_Test, RealPaths) {
    const int32_t home_drive = drive::of_path((home() / "none-yet.avi").string());
    EXPECT_EQ(home_drive, drive::Unknown) << "a missing file cannot be read";
    EXPECT_EQ(drive::of_path(""), drive::Unknown);

    const int32_t folder_drive = drive::of_path(home().string());
    // The temporary home may lie on a disk or in memory, so either answer is right.
    EXPECT_TRUE(folder_drive == drive::Fixed || folder_drive == drive::RAM_Disk) << folder_drive;

    struct statfs shm {};
    // Asks statfs first because /dev/shm need not be a tmpfs everywhere. The cast makes the
    // comparison independent of the width and sign of f_type.
    if (statfs("/dev/shm", &shm) == 0 && static_cast<uint32_t>(shm.f_type) == 0x01021994) {
        EXPECT_EQ(drive::of_path("/dev/shm"), drive::RAM_Disk);
    }
}

TEST_F(Drive_Type_Test, FakeAnswersUntilUseReal) {
    drive::use_fake([](const std::string& path) {
        return path.ends_with(".iso") ? drive::CD_ROM : drive::Fixed;
    });
    // The file need not exist, as the function looks at the name alone.
    EXPECT_EQ(drive::of_path("/media/cdrom/race.iso"), drive::CD_ROM);
    drive::use_real();
    EXPECT_EQ(drive::of_path("/media/cdrom/race.iso"), drive::Unknown);
}

}  // namespace
