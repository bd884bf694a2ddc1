// Main of the screenshot check: the windows go to a real X server through Qt's xcb
// platform (run_under_xvfb.sh starts Xvfb with a 1366 x 768 screen). On any other
// platform the check fails instead of passing without a screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    // Tells the runner that the X server was reached and the program started.
    if (const char* started = std::getenv("KESTROVA_SCREENS_STARTED")) {
        std::ofstream(started) << "started\n";
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr,
                     "screenshot check: needs a real X server through Qt's xcb platform, got "
                     "\"%s\" (run it through tests/screens/run_under_xvfb.sh)\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    return RUN_ALL_TESTS();
}
