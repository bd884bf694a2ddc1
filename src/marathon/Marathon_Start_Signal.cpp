/*
 * Fetches the marathon window from the registry and runs its start-button handler directly.
 */
#include "marathon/Marathon_Start_Signal.h"

#include "core/Window_Registry.h"
#include "marathon/Form_Kestrova_marathon.h"

namespace Marathon_Start_Signal {

void Start() {
    Window_Registry::Form<Form_Kestrova_marathon>().Cmd_start_Click();
}

}  // namespace Marathon_Start_Signal
