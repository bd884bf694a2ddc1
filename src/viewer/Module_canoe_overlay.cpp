#include "viewer/Module_canoe_overlay.h"

#include <memory>

#include "core/Error_Trap.h"
#include "core/modAPIDraw.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace Module_canoe {
namespace {

std::unique_ptr<cDIBSection>& Overlay_Holder() {
    static std::unique_ptr<cDIBSection> overlay;
    return overlay;
}

}  // namespace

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
        modAPIDraw::DrawRectangle(overlay.hDC(), {0, 0}, {overlay.Width(), overlay.Height()},
                                  g_Transparent_Color, 0, gdi::BS_SOLID, gdi::PS_SOLID, 1,
                                  g_Transparent_Color);
    });
}

}  // namespace Module_canoe
