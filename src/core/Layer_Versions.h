#pragma once
// Versions of the layers the station stands on, as the about window shows them.
#include <string>

namespace Layer_Versions {

// The image routines' version text.
std::string Image_Routines_Version();

// The DV decoder's library and version ("libavcodec 59.37.100").
std::string DV_Decoder_Version();

// The capture layer's build number.
std::string Capture_Layer_Build_Number();

// The control-box library's version text. Raises the library's failure: "ActiveX
// component can't create object" (429) when it is not installed, "Unexpected Error" (3)
// when it cannot tell its version.
std::string Control_Box_Library_Version();

}  // namespace Layer_Versions
