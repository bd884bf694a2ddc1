#pragma once
// Shared pieces of the marathon window tests: the program's own installation in a
// temporary home with the data folder, the settings file and the marathon file's path set
// as at start, the program running as built (reports collected), a fake clock, and the
// marathon and set-time windows loaded the way the viewer loads them.
#include <QString>
#include <filesystem>
#include <string>

#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "recording/recording_test_support.h"

namespace marathon_window_test {

// A control's text as the tests compare it.
inline std::string text(const QString& value) {
    return value.toStdString();
}

// A box losing the focus, as when the operator moves on with Tab.
void lose_focus(QWidget& box);

class Marathon_Window_Test : public recording_test::Recording_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path data_folder() const { return home() / "Kestrova_Data"; }
    std::filesystem::path marathon_path() const { return data_folder() / "marathon.xml"; }
    std::filesystem::path result_path() const {
        return data_folder() / "KestrovaMarathon_Temp.xml";
    }

    // A marathon file of 30 heats in the data folder; heat 7 numbered "17", named
    // "C2 Mixed", started at 10:00:00; heat 9 marked not running.
    void write_marathon_file(const std::filesystem::path& path) const;

    // The windows, loaded through the viewer's loaders (the load runs in full).
    Form_Kestrova_marathon& marathon();
    Frm_Kestrova_Marathon_settime& settime();

    // A click on a row's heat-number box, with Ctrl held or not.
    void click_heat(int row, bool ctrl = false);

    // The value of an XPath expression on a file, as xmllint gives it.
    static std::string xpath(const std::filesystem::path& file, const std::string& expression);
};

}  // namespace marathon_window_test
