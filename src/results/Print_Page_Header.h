#pragma once
// The page header every printed page carries: the page frame, the product logo at the
// top right, the event logo (or the event name in blue, as large as fits) at the top
// left, the recording's file information below the product logo, and the footer line at
// the page's foot. Lengths are twips.
#include <cstdint>
#include <optional>
#include <string>

class Print_Surface;

namespace Print_Page_Header {

// What the header shows of the open recording and the program.
struct Facts {
    std::string event_name;                      // the recording's event name
    std::string file_name;                       // the recording's full path
    std::string last_capture_time;               // when frames were last written to it
    std::string camera_time;                     // the recording date and time of the frame shown
    std::optional<std::string> event_logo_file;  // set while the viewer shows a logo
    std::string footer;
};

// The facts of the viewer's open recording and of the print globals.
Facts Current_Facts();

// Draws the header and gives the first free y below it (the larger of the left block's
// and the information block's lower edges). The page is left with font Arial 8, not
// bold, and the text position below the footer. Raises what fails (an event logo that
// cannot be read, a printer that cannot take the page).
int16_t Draw(Print_Surface& page, const Facts& facts);

}  // namespace Print_Page_Header
