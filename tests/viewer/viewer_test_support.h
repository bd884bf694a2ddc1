#pragma once
// Shared pieces of the viewer tests: a fixture in a temporary home with a settings file,
// the program running as built (failures trapped and reported), and plain stand-ins for
// the windows beside the viewer.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error_Report_Call.h"
#include "core/Registered_Window.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"

namespace viewer_test {

// A plain window standing in for one of the viewer's neighbours, loaded by its name.
class Stand_In : public Registered_Window<QWidget> {};

template <const char* Name>
class Named_Stand_In : public Stand_In {
  public:
    static constexpr std::string_view Form_Name = Name;
};

inline constexpr char results_name[] = "Frm_results";
inline constexpr char preview_name[] = "Form_RNX_preview";
inline constexpr char marathon_name[] = "Form_Kestrova_marathon";
inline constexpr char settime_name[] = "Frm_Kestrova_Marathon_settime";
using Results_Stand_In = Named_Stand_In<results_name>;
using Preview_Stand_In = Named_Stand_In<preview_name>;
using Marathon_Stand_In = Named_Stand_In<marathon_name>;
using Settime_Stand_In = Named_Stand_In<settime_name>;

class Viewer_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path ini() const { return data_home() / "Kestrova" / "Kestrova.ini"; }
    // Replaces the settings file.
    void settings(std::string_view text) const;

    // Loads the viewer (its load runs) without showing it.
    Frm_kanot_2& load();
    // Loads and shows it, as viewing mode does.
    Frm_kanot_2& show();

    // Hands in loaders of the four neighbour windows (stand-ins).
    static void install_neighbours();

    std::vector<Error_Report_Call> reports;
    int program_ends = 0;
};

}  // namespace viewer_test
