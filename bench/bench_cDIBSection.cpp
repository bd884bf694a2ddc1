// Costs of the bitmap class on a full PAL frame: painting a field out (one to one and
// stretched) and redrawing the overlay (clear, 16 lane marks, the goal line).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "core/Image_Device_Context.h"
#include "core/Qoret_WuLines.h"
#include "core/cDIBSection.h"
#include "core/modAPIDraw.h"

namespace {

// The Qt application that the drawing benchmarks need before they touch images and painters, built
// on the first call and shared by the later ones. argc, name and argv are static because
// QGuiApplication keeps a reference to argc and uses argv for as long as it lives.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Must come before the application is constructed, since Qt picks its platform plugin there. A
    // platform already named in the environment is kept; otherwise no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_Paint_Frame_One_To_One(benchmark::State& state) {
    App();
    cDIBSection frame, target;
    frame.Create(720, 576);
    frame.RandomiseBits(false);
    target.Create(720, 576);
    for (auto _ : state) frame.DIB_PaintPicture(target.hDC());
}
BENCHMARK(BM_Paint_Frame_One_To_One)->Unit(benchmark::kMillisecond);

void BM_Paint_Frame_Stretched_To_Box(benchmark::State& state) {
    App();
    cDIBSection frame;
    frame.Create(720, 576);
    frame.RandomiseBits(false);
    // The box keeps the frame's proportions: 576 * 1024 / 720 = 819.2, cut to 819 lines.
    QImage box_image(1024, 819, QImage::Format_RGB32);
    Image_Device_Context box(box_image);
    for (auto _ : state) frame.DIB_PaintPicture(&box, 0, 0, 1024, 819);
}
BENCHMARK(BM_Paint_Frame_Stretched_To_Box)->Unit(benchmark::kMillisecond);

void BM_Overlay_Redraw(benchmark::State& state) {
    App();
    constexpr int32_t Key = gdi::RGB(128, 128, 128);
    cDIBSection overlay;
    overlay.Create(720, 576);
    for (auto _ : state) {
        // Fill and outline both use the key colour, so the last round's marks are wiped before the
        // new ones are drawn.
        modAPIDraw::DrawRectangle(overlay.hDC(), {0, 0}, {720, 576}, Key, 0, gdi::BS_SOLID,
                                  gdi::PS_SOLID, 1, Key);
        for (int lane = 0; lane < 16; ++lane) {
            // Lanes are 34 pixels apart: the last (15) has top 530, and its lowest dotted line at
            // 530 + 25 + 2 = 557 still lies inside the 576 lines.
            const int top = 20 + lane * 34;
            modAPIDraw::DrawEllipse(overlay.hDC(), {100, top}, {125, top + 25},
                                    gdi::RGB(255, 255, 255), 8, gdi::BS_SOLID, gdi::PS_SOLID, 2,
                                    gdi::RGB(0, 0, 0));
            for (int dy : {0, -1, 2}) {
                modAPIDraw::DrawLine(overlay.hDC(), {412, top + 25 + dy}, {112, top + 25 + dy},
                                     gdi::PS_DOT, 1, gdi::RGB(255, 0, 0));
            }
        }
        // The line runs 20 pixels sideways over its height, so it is slanted rather than plainly
        // vertical.
        Qoret_WuLines::DrawWuLine(overlay.hDC(), {360, 0}, {380, 575},
                                  {.blue = 255, .green = 255, .red = 255}, 2, false);
    }
}
BENCHMARK(BM_Overlay_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace
