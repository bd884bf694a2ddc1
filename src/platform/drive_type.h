#pragma once
// The kind of drive a file lies on, as the Windows drive-type numbers count it, found from
// the file system that holds the path. A recording on a CD-ROM or DVD is never written to.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::drive_type {

inline constexpr int32_t Unknown = 0;
inline constexpr int32_t Removable = 2;
inline constexpr int32_t Fixed = 3;
inline constexpr int32_t Remote = 4;
inline constexpr int32_t CD_ROM = 5;
inline constexpr int32_t RAM_Disk = 6;

// The drive type of a file system by its statfs type: ISO 9660 and UDF are CD-ROM; NFS,
// SMB/CIFS, 9p, Coda, AFS, Ceph and NCP are remote; tmpfs and ramfs are a RAM disk; any
// other file system is a fixed drive.
int32_t of_file_system_type(int64_t f_type);

// The drive type of the file system holding `path`; Unknown when the path cannot be read.
int32_t of_path(const std::string& path);

// Test control: of_path answers through `fake` instead of the file system; use_real
// goes back to the file system.
void use_fake(std::function<int32_t(const std::string&)> fake);
void use_real();

}  // namespace platform::drive_type
