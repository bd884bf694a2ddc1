#include "core/Non_dependant_waits.h"

#include <QCoreApplication>

#include "core/Helper_Trap.h"
#include "platform/clock.h"

namespace Non_dependant {

namespace clock = platform::clock;

void Do_Sleep(int32_t milliseconds, int16_t pump) {
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            const int32_t start = clock::pc_milliseconds();
            // The elapsed time is a wrap-safe difference of two ticks, so a wait across
            // the counter's wrap still ends after the asked time.
            while (clock::tick_difference(clock::pc_milliseconds(), start) < milliseconds) {
                if (pump == -1) {
                    QCoreApplication::processEvents();
                    clock::sleep_ms(3);
                } else {
                    clock::sleep_ms(10);
                }
            }
        },
        [](const Helper_Trap::Failure&) { return std::string("Do_Sleep error"); });
}

void Flush_DV_events() {
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [] {
            for (int round = 0; round < 10; ++round) {
                clock::sleep_ms(100);
                QCoreApplication::processEvents();
            }
        },
        [](const Helper_Trap::Failure&) { return std::string("Flush_DV_events error 0"); });
}

}  // namespace Non_dependant
