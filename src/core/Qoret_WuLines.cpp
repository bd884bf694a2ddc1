#include "core/Qoret_WuLines.h"

#include <cmath>
#include <cstdlib>

#include "core/gdi_values.h"
#include "core/vb_conversions.h"

namespace Qoret_WuLines {
namespace {

uint8_t Blend_Channel(uint8_t line, uint8_t present, float weight) {
    const float value = (1.0f - weight) * line + weight * present;
    return vb::CByte(value);
}

// Pixel (x, y) := (1 − weight) × line colour + weight × its present colour. A pixel off
// the surface reads as invalid and cannot be written, so it is left out.
void Blend_Pixel(Device_Context& dc, int16_t x, int16_t y, Colour_BGR colour, float weight) {
    const uint32_t present = dc.get_pixel(x, y);
    if (present == gdi::CLR_INVALID) return;
    const auto p = static_cast<int32_t>(present);
    dc.set_pixel(x, y,
                 gdi::RGB(Blend_Channel(colour.red, gdi::Red_of(p), weight),
                          Blend_Channel(colour.green, gdi::Green_of(p), weight),
                          Blend_Channel(colour.blue, gdi::Blue_of(p), weight)));
}

// The dash rule, applied at every step before drawing: true when the step is drawn.
class Dash_Counter {
  public:
    explicit Dash_Counter(bool dashed) : dashed_(dashed) {}
    bool step() {
        if (dashed_) ++count_;
        if (count_ > 20) {
            count_ = 0;
            return true;
        }
        return count_ < 10;
    }

  private:
    bool dashed_;
    int count_ = 0;
};

// Walks the line one pixel a step along its main axis from (start_main, start_across),
// `length` steps, the cross coordinate rising by `rise` over the whole line;
// `plot(main, across, weight)` blends one pixel.
template <class Plot>
void Walk(int16_t start_main, int16_t start_across, int16_t length, int16_t rise, int16_t half,
          int16_t rest, bool dashed, Plot plot) {
    Dash_Counter dashes(dashed);
    for (int32_t i = 0; i <= length; ++i) {
        if (!dashes.step()) continue;
        const auto f = static_cast<float>(static_cast<double>(i) / length * rise);
        const float whole = std::floor(f);
        const float frac = f - whole;
        const int16_t centre = vb::To_Int16(start_across + static_cast<int32_t>(whole));
        const int16_t main = vb::To_Int16(start_main + i);
        const int16_t near_side = vb::To_Int16(centre - half);
        const int16_t far_side = vb::To_Int16(centre + rest);
        plot(main, near_side, frac);
        plot(main, far_side, 1.0f - frac);
        const int16_t inner_first = vb::To_Int16(near_side + 1);
        const int16_t inner_last = vb::To_Int16(far_side - 1);
        for (int32_t a = inner_first; a <= inner_last; ++a) {
            plot(main, static_cast<int16_t>(a), 0.0f);
        }
    }
}

}  // namespace

void DrawWuLine(Device_Context* hDC, Point p1, Point p2, Colour_BGR colour, int16_t width,
                bool dashed) {
    if (p1.x == p2.x && p1.y == p2.y) return;
    if (!hDC) return;
    Device_Context& dc = *hDC;
    // Across the line: `half` pixels before the centre and `rest` after it.
    const auto half = static_cast<int16_t>(width >= 0 ? width / 2 : -((1 - width) / 2));
    const auto rest = static_cast<int16_t>(width - half);
    const int16_t dx = vb::To_Int16(p2.x - p1.x);
    const int16_t dy = vb::To_Int16(p2.y - p1.y);
    const int16_t adx = vb::To_Int16(std::abs(int32_t{dx}));
    const int16_t ady = vb::To_Int16(std::abs(int32_t{dy}));

    if (adx > ady) {
        const Point start = p1.x < p2.x ? p1 : p2;
        const Point end = p1.x < p2.x ? p2 : p1;
        const int16_t rise = vb::To_Int16(end.y - start.y);
        Walk(start.x, start.y, adx, rise, half, rest, dashed,
             [&](int16_t x, int16_t y, float weight) { Blend_Pixel(dc, x, y, colour, weight); });
    } else {
        const Point start = p1.y < p2.y ? p1 : p2;
        const Point end = p1.y < p2.y ? p2 : p1;
        const int16_t rise = vb::To_Int16(end.x - start.x);
        Walk(start.y, start.x, ady, rise, half, rest, dashed,
             [&](int16_t y, int16_t x, float weight) { Blend_Pixel(dc, x, y, colour, weight); });
    }
}

}  // namespace Qoret_WuLines
