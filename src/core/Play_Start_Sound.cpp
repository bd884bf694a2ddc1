/*
 * Fetches the built-in wave by number and type and hands its bytes to the sound output.
 */
#include "core/Play_Start_Sound.h"

#include "core/Program_Resources.h"
#include "platform/sound_output.h"

namespace Module_canoe {

void Play_Start_Sound() {
    platform::sound_output::play_wave(
        Program_Resources::Load_Resource_Data(Program_Resources::Start_Sound_Id, "CUSTOM"));
}

}  // namespace Module_canoe
