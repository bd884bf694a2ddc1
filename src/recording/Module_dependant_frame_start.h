#pragma once
// The DV frame-start check of the module Module_dependant: every DV frame begins with the
// DIF header-block id 0x1F 0x07. A frame that does not raises the program-wide emergency
// stop, on which a running capture stops; readers go on as if nothing happened.
#include <cstdint>
#include <span>

namespace Module_dependant {

// Sets b_Emergency_Stop when the frame does not begin with 0x1F 0x07 (a frame shorter
// than two bytes does not); never clears it.
void Check_DV_Frame_Start(std::span<const uint8_t> frame);

}  // namespace Module_dependant
