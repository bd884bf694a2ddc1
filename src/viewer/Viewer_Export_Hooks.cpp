/*
 * Holds the single heat-text function in a function-local static, created on first use, so setting
 * or calling it does not depend on static initialisation order.
 */
#include "viewer/Viewer_Export_Hooks.h"

namespace Viewer_Export_Hooks {
namespace {

Heat_Number_Hook& heat_number_hook() {
    static Heat_Number_Hook hook;
    return hook;
}

}  // namespace

void Set_Heat_Number_Hook(Heat_Number_Hook hook) {
    heat_number_hook() = std::move(hook);
}

std::string Heat_number_from_Filename(std::string_view file_name) {
    const Heat_Number_Hook& hook = heat_number_hook();
    return hook ? hook(file_name) : std::string{};
}

}  // namespace Viewer_Export_Hooks
