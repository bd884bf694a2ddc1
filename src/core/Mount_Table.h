#pragma once
// The system's mount table, in place of drive letters: each mounted file system with its
// mount point, its source and its type. A network file system's source is the share it
// is connected to ("//server/share" of SMB, "server:/export" of NFS).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mount_Table {

struct Mount {
    std::string mount_point;  // "/mnt/results"
    std::string source;       // "//server/share", "/dev/sda1"
    std::string fs_type;      // "cifs", "ext4"
};

// The mounts of a /proc/self/mountinfo text in its order (later mounts stack over
// earlier ones at the same point). Lines that do not parse are left out.
std::vector<Mount> Parse_Mountinfo(std::string_view text);

// The mounts of this process now; VbError "Device unavailable" (68) when the table
// cannot be read.
std::vector<Mount> Read();

// True for the types of file systems that reach another computer (SMB, NFS, AFS, Ceph,
// 9P, SSHFS, WebDAV and the like).
bool Is_Network_Type(std::string_view fs_type);

// The mount whose mount point is exactly `folder` (a trailing "/" is ignored); the
// topmost one when several stack there.
std::optional<Mount> Mounted_At(const std::vector<Mount>& mounts, std::string_view folder);

// The mount that holds `path`: the one with the longest mount point that is `path` or a
// folder above it, compared folder by folder on the lexically normal path. `path` must
// be absolute.
std::optional<Mount> Holding(const std::vector<Mount>& mounts, std::string_view path);

}  // namespace Mount_Table
