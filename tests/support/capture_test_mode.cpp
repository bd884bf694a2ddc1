#include "support/capture_test_mode.h"

#include <QImage>

#include "platform/capture_device.h"
#include "platform/dv_codec.h"

namespace test_support {

namespace capture = platform::capture_device;

Capture_Test_Mode::Capture_Test_Mode(const std::filesystem::path& dv_file_camera) {
    capture::test::reset();
    capture::test::use_manual_pump(true);
    capture::scan_devices(false);
    capture::set_dv_file_camera(dv_file_camera);
}

Capture_Test_Mode::~Capture_Test_Mode() {
    capture::test::reset();
}

int32_t test_pattern_number(std::span<const uint8_t> dv_frame) {
    platform::dv_codec::DV_Decoder decoder;
    const QImage picture = decoder.decode(dv_frame);
    if (picture.isNull()) return -1;
    // Sixteen blocks of 40 pixels from x 40 on, in the band from y 480; bright is a 1,
    // the first block the highest bit.
    int32_t number = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const int gray = qGray(picture.pixel(40 + bit * 40 + 20, 500));
        number = number * 2 + (gray > 128 ? 1 : 0);
    }
    return number;
}

}  // namespace test_support
