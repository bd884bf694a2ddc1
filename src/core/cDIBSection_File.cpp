// Writing a cDIBSection as a .bmp file.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/cDIBSection.h"
#include "platform/paths.h"
#include "platform/vb_error.h"

namespace {

// Error number raised when the file cannot be created.
constexpr int32_t Cannot_Create_File = 17;

void put_le16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put_le32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes all of `size` bytes, going on after a partial write; false when the system
// reports a failure or writes nothing.
bool write_all(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, p, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

std::vector<uint8_t> cDIBSection::File_Rows() const {
    const int64_t stride = BytesPerScanLine();
    std::vector<uint8_t> rows(m_Info.biSizeImage);
    for (int64_t row = 0; row < Height(); ++row) {
        const uint8_t* from = row_from_bottom(row);
        uint8_t* to = rows.data() + row * stride;
        std::memcpy(to, from, static_cast<size_t>(stride));  // padding as it is
        for (int64_t x = 0; x < Width(); ++x) std::swap(to[3 * x], to[3 * x + 2]);
    }
    return rows;
}

bool cDIBSection::SavePicture(const std::string& file_name) const {
    if (!has_bitmap()) return false;

    // The pixel rows follow the 44-byte bitmap information, colour-table entry included.
    constexpr uint32_t Pixel_Offset = 14 + sizeof(Bitmap_Info);
    std::array<uint8_t, 14> file_header{};
    put_le16(&file_header[0], 0x4D42);  // "BM"
    put_le32(&file_header[2], m_Info.biSizeImage + Pixel_Offset);
    put_le32(&file_header[10], Pixel_Offset);

    // The rows are made before the file, so running out of memory writes nothing.
    const std::vector<uint8_t> rows = File_Rows();
    const int fd = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const std::string reason = std::system_category().message(errno);
        throw platform::VbError(Cannot_Create_File, reason,
                                platform::paths::program_name() + ".cDIBSection");
    }
    const bool complete = write_all(fd, file_header.data(), file_header.size()) &&
                          write_all(fd, &m_Info, sizeof(Bitmap_Info)) &&
                          write_all(fd, rows.data(), rows.size());
    const bool closed = ::close(fd) == 0;
    return complete && closed;
}
