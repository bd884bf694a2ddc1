#pragma once
// The event logo beside the viewer's picture. The settings file names the logo picture
// (section "Canoe", key "event_logo"); the logo box shows it scaled to fit, proportions
// kept, in its top-left corner, and is hidden while there is no logo. The operator picks
// the picture with the Settings menu's "Select Logo file"; cancelling that dialog removes
// the logo. The result sheets print the logo from g_Event_Logo_File while b_Logo_Present
// is True (Module_canoe_logo_globals.h).
//
// The class works on the viewer's two picture boxes and keeps nothing of its own:
//   Event_Logo(*Picture_logo, *Pict_temp).Load_logo();
#include <QSize>
#include <cstdint>
#include <functional>
#include <string_view>

class Picture_Box;

class Event_Logo {
  public:
    static constexpr std::string_view Settings_Section = "Canoe";
    static constexpr std::string_view Logo_Key = "event_logo";
    static constexpr std::string_view Dialog_Title = "Select Logo File";
    static constexpr std::string_view Dialog_Filter = "Picture file (*.jpg *.gif *.bmp)";
    // Reported when the file holds no picture the loader can read.
    static constexpr int32_t Invalid_Picture = 481;

    // `logo_box` shows the logo; `loader_box`, hidden, takes the picture at its own size.
    // `arrange_frames` lays out the window's column again after a logo was chosen.
    Event_Logo(Picture_Box& logo_box, Picture_Box& loader_box,
               std::function<void()> arrange_frames = {});

    // Reads the setting into g_Event_Logo_File and shows that picture, or hides the box
    // when the file does not exist. A file that is no readable picture leaves the box
    // hidden and b_Logo_Present False, and is reported (number 481, "Invalid picture",
    // the path as the report's extra text). Failures are trapped when the program runs
    // as built ("Load_logo of Form Frm_kanot_2").
    void Load_logo();

    // The menu command: the open-file dialog starts in the folder of the present logo
    // (the home folder when there is none); the chosen file becomes the setting and is
    // shown, and the column is laid out again. Cancel empties the setting and so removes
    // the logo. Failures are always trapped ("item_select_logo_file_Click of Form
    // Frm_kanot_2").
    void Select_Logo_File();

    // The factor that fits a picture into a box with its proportions kept: the smaller of
    // box width / picture width and box height / picture height.
    static double Logo_Scale(QSize picture, QSize box);

  private:
    // Paints the loader box's picture, scaled to fit, into the top-left corner of the
    // logo box.
    void paint_scaled();

    Picture_Box& logo_box_;
    Picture_Box& loader_box_;
    std::function<void()> arrange_frames_;
};
