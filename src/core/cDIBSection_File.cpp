// Writing a cDIBSection as a .bmp file.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/cDIBSection.h"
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

bool cDIBSection::SavePicture(const std::string& file_name) const {
    if (!has_bitmap()) return false;

    // The pixel rows follow the 44-byte bitmap information, colour-table entry included.
    constexpr uint32_t Pixel_Offset = 14 + sizeof(Bitmap_Info);
    std::array<uint8_t, 14> file_header{};
    put_le16(&file_header[0], 0x4D42);  // "BM"
    put_le32(&file_header[2], m_Info.biSizeImage + Pixel_Offset);
    put_le32(&file_header[10], Pixel_Offset);

    const int fd = ::open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        platform::raise_error(Cannot_Create_File, std::system_category().message(errno));
    }
    const bool complete = write_all(fd, file_header.data(), file_header.size()) &&
                          write_all(fd, &m_Info, sizeof(Bitmap_Info)) &&
                          write_all(fd, m_Bits.get(), m_Info.biSizeImage);
    const bool closed = ::close(fd) == 0;
    return complete && closed;
}
