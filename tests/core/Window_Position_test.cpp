#include "core/Window_Position.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "support/temp_home.h"

namespace {

class Window_Position_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        Module_vek_Globals::g_Ini_Path = (home() / "Kestrova.ini").string();
        window.setObjectName("Form_Kestrova_marathon");
    }
    QWidget window;
};

TEST_F(Window_Position_Test, StoredPlaceComesBackAtTheNextLoad) {
    window.move(120, 70);
    Window_Position::Store(window);
    EXPECT_EQ(Non_dependant::Read_Ini_Value("windowpos", "Form_Kestrova_marathon",
                                            Module_vek_Globals::g_Ini_Path, ""),
              "1800,1050,0,0");

    QWidget next;
    next.setObjectName("Form_Kestrova_marathon");
    Window_Position::Restore(next);
    EXPECT_EQ(next.pos(), QPoint(120, 70));
}

TEST_F(Window_Position_Test, NothingStoredPutsTheWindowAtTheCorner) {
    window.move(300, 200);
    Window_Position::Restore(window);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
}

}  // namespace
