/*
 * Gives each lane test a temporary home, its own settings path and fresh lane globals, and turns
 * what was drawn into plain numbers. A test takes the cleared overlay from fresh_overlay, lets the
 * program draw on it, and then reads single pixels or counts colours as gdi::RGB values. Error
 * reports collect in the fixture while it is set up, and the tests read their locations and
 * numbers in order of arrival. Settings go to the ini path that SetUp puts into a global, so they
 * can be written only after it has run.
 */
#include "lane_test_support.h"

#include <QImage>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/gdi_values.h"
#include "recording/recording_test_support.h"
#include "support/dv_fixtures.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"

namespace lane_test {

void Lane_Test::SetUp() {
    // The base comes first because the ini path below is built from home().
    Temp_Home_Test::SetUp();
    Module_canoe::Reset_Lane_Globals();
    Module_vek_Globals::b_Compiled = true;
    Module_vek_Globals::g_Program_Name = "Kestrova, Full version";
    Module_vek_Globals::g_Ini_Path = (home() / "Kestrova.ini").string();
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

void Lane_Test::TearDown() {
    // The reporter holds a pointer to this fixture, so it is removed before the fixture goes away.
    Set_Error_Reporter({});
    Module_canoe::Reset_Lane_Globals();
    Temp_Home_Test::TearDown();
}

void Lane_Test::set_canoe(const std::string& key, const std::string& value) const {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(Non_dependant::Write_Ini_Value("Canoe", key, value, Module_vek_Globals::g_Ini_Path),
              1);
}

cDIBSection& Lane_Test::fresh_overlay(int32_t width, int32_t height) const {
    // This is the one shared overlay, so a second call resizes and clears the bitmap that earlier
    // references also point to. Create comes before Clear_Graphics so that the new bitmap is the
    // one cleared.
    cDIBSection& overlay = Module_canoe::obj_Overlay_DIB();
    EXPECT_TRUE(overlay.Create(width, height));
    Module_canoe::Clear_Graphics();
    return overlay;
}

std::vector<std::string> Lane_Test::report_locations() const {
    std::vector<std::string> locations;
    for (const auto& r : reports) locations.push_back(r.errproc);
    return locations;
}

std::vector<int32_t> Lane_Test::report_numbers() const {
    std::vector<int32_t> numbers;
    for (const auto& r : reports) numbers.push_back(r.errnum);
    return numbers;
}

int32_t pixel(const cDIBSection& dib, int32_t x, int32_t y) {
    const QImage image = dib.copy(QRect(x, y, 1, 1));
    const QRgb rgb = image.pixel(0, 0);
    return gdi::RGB(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                    static_cast<uint8_t>(qBlue(rgb)));
}

int count_colour(const cDIBSection& dib, int32_t colour, int32_t x, int32_t y, int32_t width,
                 int32_t height) {
    const QImage image = dib.to_qimage();
    int count = 0;
    // The rectangle is cut to the bitmap: x = -5 with width 10 counts columns 0 to 4, and one
    // wholly outside gives 0.
    for (int32_t row = std::max(0, y); row < std::min(image.height(), y + height); ++row) {
        for (int32_t column = std::max(0, x); column < std::min(image.width(), x + width);
             ++column) {
            const QRgb rgb = image.pixel(column, row);
            if (gdi::RGB(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                         static_cast<uint8_t>(qBlue(rgb))) == colour)
                ++count;
        }
    }
    return count;
}

int count_other_than(const cDIBSection& dib, int32_t colour) {
    return dib.Width() * dib.Height() - count_colour(dib, colour, 0, 0, dib.Width(), dib.Height());
}

void write_recording(const std::string& path, const std::function<void(Cls_XML_header&)>& edit) {
    const std::string text = recording_test::header_text([&](Cls_XML_header& header) {
        // The count matches the single frame stored below. It is set before edit runs, so a test
        // can still overrule it.
        header.Frames_no(1);
        if (edit) edit(header);
    });
    test_support::write_file(
        path, recording_test::container_bytes(text, {recording_test::pattern_frames().front()}));
}

}  // namespace lane_test
