// The DV-file camera's reader: the whole frames of a raw DV file in turn, starting again
// at its end. The file's first frame tells its system; PAL frames are passed on as they
// are, NTSC frames are decoded, scaled to 720 × 576 and encoded as PAL frames. A part
// frame at the end, or a frame that does not start with the DV header block, is counted
// as incomplete and left out.
#include <QImage>
#include <exception>
#include <fstream>

#include "platform/capture_device.h"
#include "platform/capture_device_sources.h"
#include "platform/dv_codec.h"
#include "platform/vb_error.h"

namespace platform::capture_device::detail {
namespace {

// Byte 3 of the header block: its top bit is set for the 625-line (PAL) system.
constexpr std::size_t System_byte = 3;

bool starts_frame(const std::vector<uint8_t>& bytes) {
    return bytes.size() > System_byte && bytes[0] == 0x1F && bytes[1] == 0x07;
}

class DV_File_Source final : public Frame_Source {
  public:
    explicit DV_File_Source(const std::string& path) : path_(path), in_(path, std::ios::binary) {
        std::vector<uint8_t> head(dv_codec::NTSC_frame_size);
        in_.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in_.gcount()));
        if (!in_.good() && head.empty()) raise_error(errors::Unspecified, "Cannot read " + path);
        if (!starts_frame(head)) raise_error(errors::Unspecified, path + " is no DV file");
        pal_ = (head[System_byte] & 0x80) != 0;
        frame_size_ = pal_ ? dv_codec::PAL_frame_size : dv_codec::NTSC_frame_size;
        in_.clear();
        in_.seekg(0, std::ios::end);
        if (static_cast<std::size_t>(in_.tellg()) < frame_size_)
            raise_error(errors::Unspecified, path + " holds no whole DV frame");
        in_.seekg(0);
    }

    Read_Result next_frame() override {
        Read_Result result;
        try {
            // A file that ends in a part frame starts again at most twice per call.
            for (int rewinds = 0; rewinds < 2;) {
                std::vector<uint8_t> frame(frame_size_);
                in_.read(reinterpret_cast<char*>(frame.data()),
                         static_cast<std::streamsize>(frame.size()));
                const auto got = static_cast<std::size_t>(in_.gcount());
                if (got < frame_size_) {
                    if (got > 0) ++incomplete;
                    in_.clear();
                    in_.seekg(0);
                    ++rewinds;
                    continue;
                }
                if (!starts_frame(frame)) {
                    ++incomplete;
                    continue;
                }
                result.frame = pal_ ? std::move(frame) : as_pal(frame);
                result.status = Read_Result::Status::Frame;
                return result;
            }
            failure_ = path_ + " holds no whole DV frame";
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
        result.status = Read_Result::Status::Failed;
        return result;
    }

    const std::string& failure() const override { return failure_; }

  private:
    std::vector<uint8_t> as_pal(const std::vector<uint8_t>& frame) {
        const QImage picture = decoder_.decode(frame);
        if (picture.isNull()) raise_error(errors::Unspecified, "An NTSC frame did not decode");
        return encoder_.encode(picture.scaled(dv_codec::Picture_width, dv_codec::PAL_height,
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    std::string path_;
    std::ifstream in_;
    bool pal_ = true;
    std::size_t frame_size_ = dv_codec::PAL_frame_size;
    dv_codec::DV_Decoder decoder_;
    dv_codec::DV_Encoder encoder_;
    std::string failure_;
};

}  // namespace

std::unique_ptr<Frame_Source> make_dv_file_source(const std::string& path) {
    return std::make_unique<DV_File_Source>(path);
}

}  // namespace platform::capture_device::detail
