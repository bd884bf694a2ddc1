/*
 * Owns the single overlay bitmap behind a holder that creates it on demand, and repaints it with
 * the transparent colour before new marks are drawn. All access goes through the holder, so a
 * release and a later use cannot see different bitmaps.
 */
#include "viewer/Module_canoe_overlay.h"

#include <cstring>
#include <memory>

#include "core/Error_Trap.h"
#include "platform/picture_view.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace Module_canoe {
namespace {

std::unique_ptr<cDIBSection>& Overlay_Holder() {
    static std::unique_ptr<cDIBSection> overlay;
    return overlay;
}

}  // namespace

// The reference is good only until Release_Overlay_DIB; fetch it again rather than keep it.
cDIBSection& obj_Overlay_DIB() {
    auto& overlay = Overlay_Holder();
    if (!overlay) {
        overlay = std::make_unique<cDIBSection>();
        overlay->ID_string("obj_Overlay_DIB");
    }
    return *overlay;
}

void Release_Overlay_DIB() {
    Overlay_Holder().reset();
}

void Clear_Graphics() {
    Error_Trap trap("Clear_Graphics", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        cDIBSection& overlay = obj_Overlay_DIB();
        trap.line = 20;
        // Every pixel of the bitmap takes the transparent colour, written straight into its
        // rows: this runs for every redraw of the overlay.
        const platform::Picture_View pixels = overlay.picture_view();
        const auto colour = static_cast<uint32_t>(g_Transparent_Color);
        // The lowest byte comes first in each pixel: 0x030201 is written as 1, 2, 3.
        const uint8_t rgb[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                static_cast<uint8_t>(colour >> 16)};
        for (int y = 0; y < pixels.height; ++y) {
            uint8_t* row = pixels.row(y);
            // Three equal bytes let one memset fill the row; a mixed colour has to be copied pixel
            // by pixel.
            if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
                std::memset(row, rgb[0], static_cast<size_t>(pixels.width) * 3);
            } else {
                for (int x = 0; x < pixels.width; ++x) std::memcpy(row + 3 * x, rgb, 3);
            }
        }
    });
}

}  // namespace Module_canoe
