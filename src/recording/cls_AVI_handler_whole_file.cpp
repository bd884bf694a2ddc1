// Reading the whole recording file: into memory, where later own-container frames are
// taken from, or once through ahead of use to warm the file cache.
#include <algorithm>
#include <vector>

#include "core/vb_conversions.h"
#include "platform/wait_cursor.h"
#include "recording/cls_AVI_handler.h"

namespace {

constexpr int64_t Preread_Block_Size = 1'048'576;

}  // namespace

void cls_AVI_handler::Read_File_to_Memory() {
    Frame_Read_State& read = st_.rec.read;
    Binary_File& file = st_.rec.file;
    {
        const platform::Wait_Cursor busy;
        std::vector<uint8_t> image(static_cast<std::size_t>(file.length()));
        if (StartPreread) StartPreread();
        file.read_at(1, image);
        read.m_File_Image = std::move(image);
        read.m_In_Memory = true;
    }
    if (EndPreread) EndPreread();
}

void cls_AVI_handler::Preread_File() {
    try {
        if (!File_open()) return;
        Binary_File& file = st_.rec.file;
        const int64_t length = file.length();
        const int64_t position = file.position();
        std::vector<uint8_t> block(static_cast<std::size_t>(std::min(Preread_Block_Size, length)));
        for (int64_t done = 0; done < length;) {
            const int64_t count = std::min(Preread_Block_Size, length - done);
            file.read_at(done + 1,
                         std::span<uint8_t>(block).first(static_cast<std::size_t>(count)));
            done += count;
            int16_t percent =
                vb::CInt(static_cast<double>(done) * 100.0 / static_cast<double>(length));
            if (Prereadpct) Prereadpct(percent);
        }
        file.seek(position);
        int16_t finished = -1;
        if (Prereadpct) Prereadpct(finished);
    } catch (...) {
        // Reading ahead only makes later reads faster; a failure changes nothing else.
    }
}
