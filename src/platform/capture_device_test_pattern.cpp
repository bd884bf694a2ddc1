// The built-in test-pattern camera: colour bars, a stripe that crosses them like a boat
// crossing the finish line, and below them the frame's number as sixteen blocks, encoded
// as PAL DV frames.
#include <algorithm>
#include <array>
#include <exception>

#include "platform/capture_device_sources.h"
#include "platform/dv_codec.h"
#include "platform/picture_view.h"

namespace platform::capture_device::detail {
namespace {

constexpr int Width = dv_codec::Picture_width;
constexpr int Height = dv_codec::PAL_height;
// The bars fill rows 0 to 431; the grey field below them holds the number blocks.
constexpr int Bars_height = 432;
constexpr int Stripe_width = 8;
constexpr int Stripe_step = 6;  // pixels a frame
constexpr int Block = 40;
constexpr int Blocks_top = 480;
// Sixteen blocks of 40 pixels from x = 40 end at x = 680, inside the 720-pixel width.
constexpr int Blocks_left = 40;

using Rgb = std::array<uint8_t, 3>;

// Paints a rectangle and cuts off what lies outside the picture, so callers may pass one that
// hangs over an edge.
void fill(std::vector<uint8_t>& picture, int x0, int y0, int w, int h, Rgb colour) {
    for (int y = std::max(0, y0); y < std::min(Height, y0 + h); ++y) {
        uint8_t* row = picture.data() + static_cast<std::ptrdiff_t>(y) * Width * 3;
        for (int x = std::max(0, x0); x < std::min(Width, x0 + w); ++x)
            std::copy(colour.begin(), colour.end(), row + x * 3);
    }
}

class Test_Pattern_Source final : public Frame_Source {
  public:
    Read_Result next_frame() override {
        Read_Result result;
        try {
            std::vector<uint8_t> picture = test_pattern_picture(number_);
            const Const_Picture_View view(picture, Width, Height, rgb24_stride(Width));
            result.frame = encoder_.encode(view);
            result.status = Read_Result::Status::Frame;
            // The number moves on after a successful encode; after a failure the next call tries
            // the same picture again.
            ++number_;
        } catch (const std::exception& e) {
            failure_ = e.what();
            result.status = Read_Result::Status::Failed;
        }
        return result;
    }
    const std::string& failure() const override { return failure_; }

  private:
    dv_codec::DV_Encoder encoder_;
    int64_t number_ = 0;
    std::string failure_;
};

}  // namespace

// The picture depends on the number alone, so the same number gives the same bytes. The order of
// painting matters: the stripe comes last and covers the bars.
std::vector<uint8_t> test_pattern_picture(int64_t number) {
    static constexpr std::array<Rgb, 8> bars = {{{191, 191, 191},
                                                 {191, 191, 0},
                                                 {0, 191, 191},
                                                 {0, 191, 0},
                                                 {191, 0, 191},
                                                 {191, 0, 0},
                                                 {0, 0, 191},
                                                 {16, 16, 16}}};
    std::vector<uint8_t> picture(static_cast<std::size_t>(Width) * Height * 3);
    // Eight bars share 720 pixels, 90 each, with no columns left over.
    const int bar_width = Width / static_cast<int>(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i)
        fill(picture, static_cast<int>(i) * bar_width, 0, bar_width, Bars_height, bars[i]);
    fill(picture, 0, Bars_height, Width, Height - Bars_height, {40, 40, 40});
    // The highest of the sixteen bits is on the left. Number 5 is binary 101 and lights the 14th
    // and 16th blocks; number 65536 looks like 0 again.
    for (int bit = 0; bit < 16; ++bit) {
        const bool set = ((number >> (15 - bit)) & 1) != 0;
        // Two pixels are left free on each side, so a 40-pixel cell shows a 36-pixel square and
        // neighbours are 4 pixels apart.
        fill(picture, Blocks_left + bit * Block + 2, Blocks_top + 2, Block - 4, Block - 4,
             set ? Rgb{235, 235, 235} : Rgb{16, 16, 16});
    }
    // The stripe returns to the left edge after 120 frames, as 120 × 6 = 720. At frame 119 it
    // starts at x = 714 and fill cuts it to 6 pixels.
    const int stripe_x = static_cast<int>((number * Stripe_step) % Width);
    fill(picture, stripe_x, 0, Stripe_width, Bars_height, {235, 235, 235});
    return picture;
}

std::unique_ptr<Frame_Source> make_test_pattern_source() {
    return std::make_unique<Test_Pattern_Source>();
}

}  // namespace platform::capture_device::detail
