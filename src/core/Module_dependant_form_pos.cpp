/*
 * Saves a window's place as one comma-separated text in the settings file and reads it back,
 * moving a left or top that lies off the primary screen to 0. Both directions do their work in a
 * lambda under Helper_Trap::run, so file access and number conversion are covered by the trap.
 * They share the section, the key, g_Ini_Path and the order of the four numbers, so a change to
 * one needs the same change in the other.
 */
#include "core/Module_dependant_form_pos.h"

#include <QGuiApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "core/Helper_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"

namespace Module_dependant {
namespace {

constexpr int32_t twips_per_pixel = 15;
constexpr int32_t lowest_position = -150;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        // For the last part `at` is npos, and substr cuts the oversized length down to the rest of
        // the text. An empty text therefore still gives one empty part.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

QSize screen_pixels() {
    // Without a screen the size is 0 by 0, which Get_Form_Pos takes as unknown and then skips its
    // upper limits.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
}

}  // namespace

int32_t Screen_Width_Twips() {
    return screen_pixels().width() * twips_per_pixel;
}

int32_t Screen_Height_Twips() {
    return screen_pixels().height() * twips_per_pixel;
}

void Store_Form_Pos(std::string_view window_key, int32_t left, int32_t top, int16_t width,
                    int16_t height) {
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            // One coordinate below the limit is enough to leave; an entry stored earlier then
            // stays as it was.
            if (left < lowest_position || top < lowest_position) return;
            const std::string value = std::to_string(left) + "," + std::to_string(top) + "," +
                                      std::to_string(width) + "," + std::to_string(height);
            Non_dependant::Write_Ini_Value("windowpos", window_key, value,
                                           Module_vek_Globals::g_Ini_Path);
        },
        [](const Helper_Trap::Failure&) { return std::string("Store_Form_Pos error0"); });
}

void Get_Form_Pos(std::string_view window_key, int32_t& left, int32_t& top, int32_t& width,
                  int32_t& height) {
    Helper_Trap::run(
        Helper_Trap::When::Compiled_only,
        [&] {
            const std::vector<std::string> parts =
                split(Non_dependant::Read_Ini_Value("windowpos", window_key,
                                                    Module_vek_Globals::g_Ini_Path, "0,0"),
                      ',');
            // Positions are read as 32-bit numbers, so a window placed beyond the 16-bit
            // twips range (a second monitor) comes back to the screen instead of failing.
            left = vb::CLng(parts.at(0));
            // By now left has already been written, so a text with one part changes left before
            // the failure.
            if (parts.size() < 2) platform::raise_error(platform::vb_err::Subscript_out_of_range);
            top = vb::CLng(parts[1]);
            // Width and height are optional: "300,450" sets only left and top and keeps the
            // caller's sizes.
            if (parts.size() >= 3) width = vb::CLng(parts[2]);
            if (parts.size() >= 4) height = vb::CLng(parts[3]);

            if (left < lowest_position) left = 0;
            if (top < lowest_position) top = 0;
            const int32_t screen_width = Screen_Width_Twips();
            const int32_t screen_height = Screen_Height_Twips();
            // A screen 1920 pixels wide gives 28800 twips: a left of 28800 stays, 28801 becomes 0.
            if (screen_width > 0 && left > screen_width) left = 0;
            if (screen_height > 0 && top > screen_height) top = 0;
        },
        [](const Helper_Trap::Failure&) { return std::string("Get_Form_Pos error 0"); });
}

}  // namespace Module_dependant
