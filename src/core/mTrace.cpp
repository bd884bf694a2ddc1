/*
 * Builds trace lines and hands them to the trace channel. The Trace template asks
 * Trace_Viewer_Found first, then passes its values as items to Send_Trace_Line, which joins them
 * behind the prefix and sends the result.
 */
#include "core/mTrace.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/trace_channel.h"

namespace mTrace {
std::string Number_Text(double value) {
    if (std::isnan(value)) return "NaN";
    char buffer[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", while 1e15 switches
    // to "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

bool Trace_Viewer_Found() {
    return platform::trace_channel::viewer_found();
}

std::string Trace_Prefix() {
    const auto t = platform::clock::now();
    char when[32];
    std::snprintf(when, sizeof when, "%04d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return platform::paths::program_name() + (Module_vek_Globals::b_Compiled ? " C" : " I") + ": " +
           std::to_string(::getpid()) + ": " + std::to_string(::syscall(SYS_gettid)) + ": " + when +
           ": ";
}

std::string Build_Trace_Line(std::span<const Trace_Item> items) {
    std::string text;
    for (const auto& item : items) {
        // A missing value adds no TAB, but an empty text does: "a", none, "" gives "a", TAB, TAB.
        if (!item) continue;
        text += *item;
        text += '\t';
    }
    return Trace_Prefix() + text;
}

void Send_Trace_Line(std::span<const Trace_Item> items) {
    try {
        // Built inside the try, so a failed allocation is swallowed too.
        const std::string line = Build_Trace_Line(items);
        platform::trace_channel::send(line);
    } catch (...) {
        // Tracing never disturbs its caller.
    }
}

}  // namespace mTrace
