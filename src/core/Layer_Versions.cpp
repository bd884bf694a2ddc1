#include "core/Layer_Versions.h"

#include "platform/control_box.h"
#include "platform/dv_codec.h"
#include "platform/image_routines.h"

namespace Layer_Versions {

std::string Image_Routines_Version() {
    return platform::image_routines::BlendVersion();
}

std::string DV_Decoder_Version() {
    return platform::dv_codec::library_version();
}

std::string Capture_Layer_Build_Number() {
    return "Kestrova capture 1.0";
}

std::string Control_Box_Library_Version() {
    // A kit object of the box library is made for the question and released after it.
    return platform::control_box::create_interface_kit()->library_version();
}

}  // namespace Layer_Versions
