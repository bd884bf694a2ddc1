/*
 * Asks Window_Registry for a window by name: IsLoaded ignores case and traps failures, while
 * Form_Loaded compares exactly and lets a failure through.
 */
#include "core/Non_dependant_IsLoaded.h"

#include <string>

#include "core/Helper_Trap.h"
#include "core/Window_Registry.h"

namespace Non_dependant {

bool IsLoaded(std::string_view form_name) {
    // Stays False unless the lookup completes, which gives the result after a trapped failure.
    bool loaded = false;
    Helper_Trap::run(
        Helper_Trap::When::Always, [&] { loaded = Window_Registry::Is_Loaded_Any_Case(form_name); },
        [](const Helper_Trap::Failure& f) {
            return f.description + " " + std::to_string(f.number) + " 0IsLoaded error";
        });
    return loaded;
}

bool Form_Loaded(std::string_view form_name) {
    return Window_Registry::Is_Loaded_Exact(form_name);
}

}  // namespace Non_dependant
