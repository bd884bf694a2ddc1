#include "core/Non_dependant_IsLoaded.h"

#include <exception>
#include <string>

#include "core/Error_Trap.h"
#include "core/Window_Registry.h"
#include "platform/prompts.h"

namespace Non_dependant {

bool IsLoaded(std::string_view form_name) {
    try {
        return Window_Registry::Is_Loaded_Any_Case(form_name);
    } catch (...) {
        const Error_Report_Call failure =
            Error_Trap("IsLoaded of Module Non_dependant").to_report(std::current_exception());
        try {
            platform::prompts::message_box(failure.errdesc + " " + std::to_string(failure.errnum) +
                                           " 0IsLoaded error");
        } catch (...) {
        }
        return false;
    }
}

bool Form_Loaded(std::string_view form_name) {
    return Window_Registry::Is_Loaded_Exact(form_name);
}

}  // namespace Non_dependant
