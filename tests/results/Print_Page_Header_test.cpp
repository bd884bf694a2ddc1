// The page header drawn on a page-sized preview picture: the page frame, the event logo
// or the event name in the room left of the product logo, and the first free line below
// the header.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include "core/vb_conversions.h"
#include "results/Print_Page_Header.h"
#include "results/Print_Surface.h"
#include "support/temp_home.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"

namespace {

class Print_Page_Header_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The page without a printer: 11904 x 16834 twips, 794 x 1122 screen pixels.
        Module_canoe::g_Page_Width = Module_canoe::Default_Page_Width;
        Module_canoe::g_Page_Height = Module_canoe::Default_Page_Height;
        Module_canoe::Set_Print_Margins();
        box.resize(794, 1122);
        facts.event_name = "Spring Regatta";
        facts.file_name = "/home/timing/RegattaHeatA1.ve2";
    }
    void TearDown() override {
        Module_canoe::Reset_Printer_Globals();
        Temp_Home_Test::TearDown();
    }

    QImage drawn() {
        Preview_Page page(box);
        bottom = Print_Page_Header::Draw(page, facts);
        return page.Page();
    }

    // A plain red picture of that many pixels, as an event logo file.
    std::string logo(int width, int height) {
        QImage picture(width, height, QImage::Format_RGB888);
        picture.fill(Qt::red);
        const std::string file = (home() / "logo.png").string();
        picture.save(QString::fromStdString(file));
        return file;
    }

    Picture_Box box;
    Print_Page_Header::Facts facts;
    int16_t bottom = 0;
};

bool is_red(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

bool is_blue(QRgb c) {
    return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100;
}

// The room left of the product logo: from 695.2 to 695.2 + 7314 twips.
constexpr int Room_Right_px = (695 + 7314) / 15 + 1;

TEST_F(Print_Page_Header_Test, The_frame_runs_along_the_margins) {
    const QImage page = drawn();
    // Left and right edges at 595 and 11309 twips, top and bottom at 337 and 15992.
    EXPECT_LT(qGray(page.pixel(40, 600)), 100);
    EXPECT_LT(qGray(page.pixel(754, 600)), 100);
    EXPECT_LT(qGray(page.pixel(300, 22)), 100);
    EXPECT_LT(qGray(page.pixel(300, 1066)), 100);
    EXPECT_GT(qGray(page.pixel(300, 600)), 200);
}

TEST_F(Print_Page_Header_Test, A_logo_wider_than_the_room_is_scaled_down_and_counts_unscaled) {
    facts.event_logo_file = logo(1000, 300);  // 15000 x 4500 twips
    const QImage page = drawn();
    const double factor = 7314.0 / 15000.0;
    const int top = static_cast<int>(0.03 * 16834 / 15);
    const int scaled_bottom = static_cast<int>((0.03 * 16834 + 4500 * factor) / 15);
    EXPECT_TRUE(is_red(page.pixel(Room_Right_px - 3, top + 5)));
    EXPECT_TRUE(is_red(page.pixel(300, scaled_bottom - 5)));
    EXPECT_FALSE(is_red(page.pixel(Room_Right_px + 3, top + 5)));
    EXPECT_FALSE(is_red(page.pixel(300, scaled_bottom + 5)));
    // The next line below the header goes by the logo's full height.
    EXPECT_EQ(bottom, vb::CInt(4500 + 336.68 + 100));
}

TEST_F(Print_Page_Header_Test, A_narrow_logo_is_printed_at_its_own_size) {
    facts.event_logo_file = logo(100, 40);  // 1500 x 600 twips
    const QImage page = drawn();
    const int left = static_cast<int>(695.2 / 15), top = static_cast<int>(0.03 * 16834 / 15);
    EXPECT_TRUE(is_red(page.pixel(left + 97, top + 38)));
    EXPECT_FALSE(is_red(page.pixel(left + 103, top + 20)));
    EXPECT_FALSE(is_red(page.pixel(left + 50, top + 43)));
}

TEST_F(Print_Page_Header_Test, A_short_event_name_is_printed_at_110_points) {
    // A lower page, so that the name's block reaches below the file information's.
    Module_canoe::g_Page_Height = 9000;
    Module_canoe::Set_Print_Margins();
    box.resize(794, 600);
    facts.event_name = "A";
    drawn();
    const double name_height = QFontMetricsF(Print_Font("Arial", 110, true)).height();
    EXPECT_EQ(bottom, vb::CInt(name_height + 0.02 * 9000 + 100));
}

TEST_F(Print_Page_Header_Test, A_name_too_long_for_any_size_is_cut_at_the_rooms_edge) {
    facts.event_name = std::string(400, 'W');
    const QImage page = drawn();
    int blue_inside = 0, blue_outside = 0;
    // Up to the product logo, which is blue itself.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 545; ++x) {
            if (!is_blue(page.pixel(x, y))) continue;
            ++(x <= Room_Right_px ? blue_inside : blue_outside);
        }
    }
    EXPECT_GT(blue_inside, 100);
    EXPECT_EQ(blue_outside, 0);
}

TEST_F(Print_Page_Header_Test, An_event_logo_that_is_gone_fails_the_header) {
    facts.event_logo_file = (home() / "gone.png").string();
    Preview_Page page(box);
    EXPECT_THROW(Print_Page_Header::Draw(page, facts), std::exception);
}

}  // namespace
