#pragma once
// The trap of the small helper procedures: instead of the error report they show a plain
// message box of their own and hand back a fixed result. Some trap always, some only when
// the program runs as built (b_Compiled); in a development run the latter let the failure
// through to the caller.
//
//   std::string text;
//   Helper_Trap::run(Helper_Trap::When::Always, [&] { text = ...; },
//                    [](const Helper_Trap::Failure&) { return "File suffix error!"; });
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "core/Module_vek_Globals.h"

namespace Helper_Trap {

enum class When { Always, Compiled_only };

// The failure's run-time error number and description, as the error report shows them.
struct Failure {
    int32_t number = 0;
    std::string description;
};

Failure failure_of(std::exception_ptr failure);

// Shows the helper's own message box (OK only, application title).
void show_message(const std::string& text);

// Runs the body; true when it completed. A trapped failure shows message(failure) and
// gives false.
template <class Body, class Message>
bool run(When when, Body&& body, Message&& message) {
    if (when == When::Compiled_only && !Module_vek_Globals::b_Compiled) {
        body();
        return true;
    }
    try {
        body();
        return true;
    } catch (...) {
        show_message(std::forward<Message>(message)(failure_of(std::current_exception())));
        return false;
    }
}

}  // namespace Helper_Trap
