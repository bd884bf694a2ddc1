// Test main: windows run on Qt's offscreen platform, one QApplication for the program. The
// offscreen screen is a desktop's 1920 x 1200, large enough for every window's layout (the
// screenshot check under Xvfb covers a smaller screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KESTROVA_OFFSCREEN_SCREEN, 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
