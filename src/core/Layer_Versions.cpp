#include "core/Layer_Versions.h"

#include "platform/dv_codec.h"
#include "platform/image_routines.h"
#include "platform/vb_error.h"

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
    // The control-box layer is not part of this build yet: its library cannot be asked.
    platform::raise_error(429, "ActiveX component can't create object");
}

}  // namespace Layer_Versions
