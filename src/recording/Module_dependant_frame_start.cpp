/*
 * Compares a frame's first two bytes; the size test comes first, so a shorter span is never
 * indexed.
 */
#include "recording/Module_dependant_frame_start.h"

#include "core/Module_vek_Globals.h"

namespace Module_dependant {

void Check_DV_Frame_Start(std::span<const uint8_t> frame) {
    if (frame.size() < 2 || frame[0] != 0x1F || frame[1] != 0x07)
        Module_vek_Globals::b_Emergency_Stop = true;
}

}  // namespace Module_dependant
