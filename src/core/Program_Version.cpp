/*
 * Builds the text anew at each call from the numbers in version.h, unpadded.
 */
#include "core/Program_Version.h"

#include "version.h"

std::string Program_Version_Text() {
    return std::to_string(kestrova_version::major) + "." + std::to_string(kestrova_version::minor) +
           "." + std::to_string(kestrova_version::revision);
}
