/*
 * Answers key queries from platform::key_state; they all pass through Key_Down, which calls
 * install before it reads the state.
 */
#include "core/Non_dependant_keys.h"

#include "platform/keep_awake.h"
#include "platform/key_state.h"

namespace Non_dependant {

namespace {
constexpr int16_t vk_control = 0x11;
constexpr int16_t vk_menu = 0x12;
}  // namespace

bool Key_Down(int16_t virtual_key) {
    platform::key_state::install();
    return platform::key_state::is_down(virtual_key);
}

bool Ctrl_Down() {
    return Key_Down(vk_control);
}

bool Alt_Down() {
    return Key_Down(vk_menu);
}

int16_t First_Key_Down() {
    // Ascending order decides between several held keys: Ctrl (17) with "A" (65) gives 17.
    for (int16_t code = 1; code <= 128; ++code) {
        if (Key_Down(code)) return code;
    }
    return 0;
}

void Press_Shift() {
    platform::keep_awake::simulate_user_activity();
}

}  // namespace Non_dependant
