/*
 * Joins two controls into one hold by comparing the state before a press and after a release.
 */
#include "capture/Capture_Control_Hold.h"

std::optional<int16_t> Capture_Control_Hold::Press(Control control, int16_t active_row) {
    const bool was_held = Held();
    state(control) = true;
    if (was_held) return std::nullopt;
    row_ = active_row;
    return row_;
}

std::optional<int16_t> Capture_Control_Hold::Release(Control control) {
    if (!state(control)) return std::nullopt;  // a release without its press
    state(control) = false;
    // Button pressed on row 2, then Box on row 5: the last release gives 2.
    if (Held()) return std::nullopt;
    const std::optional<int16_t> row = row_;
    row_.reset();
    return row;
}

void Capture_Control_Hold::Let_Go(Control control) {
    state(control) = false;
    if (!Held()) row_.reset();
}
