/*
 * Reads the Linux mount table into Mount records and answers lookups on them. Read fetches the
 * text and Parse_Mountinfo splits it into lines and fields, undoing the escapes. Mounted_At and
 * Holding then search a list the caller passes in, so nothing is cached between calls. Both rely
 * on the list keeping the table's order, because a later mount hides an earlier one at the same
 * point.
 */
#include "core/Mount_Table.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/vb_error.h"

namespace Mount_Table {
namespace {

constexpr int32_t Device_unavailable = 68;

// Undoes the table's octal escapes of blank, tab, line feed and backslash ("\040").
std::string unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    const auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The length test comes first, so the three digit tests stay inside the field. A backslash
        // without three octal digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            text.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                             (field[i + 3] - '0')));
            // Skips the digits, and the loop steps past the backslash. Decoded characters are not
            // looked at again, so "\134040" becomes the text "\040" and not a blank.
            i += 3;
            continue;
        }
        text.push_back(field[i]);
    }
    return text;
}

// The fields are views into `line`, so its text must outlive them; a run of blanks gives no empty
// fields.
std::vector<std::string_view> split_blanks(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        while (start < line.size() && line[start] == ' ') ++start;
        if (start >= line.size()) break;
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        start = end;
    }
    return fields;
}

// "/a/b/" and "/a/b" alike; "/" stays "/".
std::string without_trailing_slash(std::string_view folder) {
    std::string text(folder);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::vector<Mount> Parse_Mountinfo(std::string_view text) {
    std::vector<Mount> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed is still parsed, and start then lies past the end, which
        // stops the loop.
        if (end == std::string_view::npos) end = text.size();
        const auto fields = split_blanks(text.substr(start, end - start));
        start = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source options
        std::size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-") ++separator;
        // Type and source stand one and two places after the "-". When no "-" was found, separator
        // is at or past the end, so this test drops the line too.
        if (fields.size() < 5 || separator + 2 >= fields.size()) continue;
        mounts.push_back(Mount{unescape(fields[4]), unescape(fields[separator + 2]),
                               std::string(fields[separator + 1])});
    }
    return mounts;
}

std::vector<Mount> Read() {
    std::ifstream in("/proc/self/mountinfo");
    if (!in) platform::raise_error(Device_unavailable, "Device unavailable");
    // Read to the end through iterators, since files under /proc do not report their real size.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse_Mountinfo(text);
}

bool Is_Network_Type(std::string_view fs_type) {
    static constexpr std::array<std::string_view, 14> network_types{
        "cifs", "smb3",      "smbfs", "nfs",        "nfs4",           "ncpfs",      "afs",
        "ceph", "glusterfs", "9p",    "fuse.sshfs", "fuse.glusterfs", "fuse.davfs", "davfs"};
    // Names are compared whole, so "nfs4" needs its own entry beside "nfs".
    for (const auto type : network_types) {
        if (fs_type == type) return true;
    }
    return false;
}

std::optional<Mount> Mounted_At(const std::vector<Mount>& mounts, std::string_view folder) {
    const std::string wanted = without_trailing_slash(folder);
    // Goes backwards so that the mount made last at this point is found first.
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
        if (it->mount_point == wanted) return *it;
    }
    return std::nullopt;
}

std::optional<Mount> Holding(const std::vector<Mount>& mounts, std::string_view path) {
    namespace fs = std::filesystem;
    const fs::path normal = fs::path(path).lexically_normal();
    if (!normal.is_absolute()) return std::nullopt;
    std::optional<Mount> best;
    std::size_t best_depth = 0;
    for (const auto& mount : mounts) {
        const fs::path point = fs::path(mount.mount_point).lexically_normal();
        // The mount point's folders must all be the path's first folders.
        auto p = normal.begin();
        // Counts matched parts, the root "/" being the first. For "/mnt/results/heat1" the mount
        // "/" reaches 1 and "/mnt/results" 3, while "/mnt/res" fails because whole parts are
        // compared.
        std::size_t depth = 0;
        bool above = true;
        for (const auto& part : point) {
            if (part.empty()) continue;  // the empty last part of "/a/"
            if (p == normal.end() || *p != part) {
                above = false;
                break;
            }
            ++p;
            ++depth;
        }
        // Later mounts at the same depth stack over earlier ones.
        if (above && (!best || depth >= best_depth)) {
            best = mount;
            best_depth = depth;
        }
    }
    return best;
}

}  // namespace Mount_Table
