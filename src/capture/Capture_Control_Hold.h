#pragma once
// The capture control of the capture window: held while the Capture button or the control
// box's capture input is held. A press counts only when the control goes from not held to
// held, a release only when neither is held any more; the release belongs to the heat row
// chosen at the press, whatever row is active by then.
#include <cstdint>
#include <optional>

class Capture_Control_Hold {
  public:
    enum class Control { Button, Box };

    // The control goes down with `active_row` chosen: the row to press, or nothing when
    // the capture control was already held (by this control or the other).
    std::optional<int16_t> Press(Control control, int16_t active_row);
    // The control comes up: the row chosen at the press when neither control is held any
    // more, else nothing.
    std::optional<int16_t> Release(Control control);

    bool Held() const { return button_ || box_; }
    bool Held(Control control) const { return control == Control::Button ? button_ : box_; }
    std::optional<int16_t> Press_Row() const { return row_; }
    // Both controls up, no row (the box detached, the window loaded again).
    void Let_Go(Control control);

  private:
    bool& state(Control control) { return control == Control::Button ? button_ : box_; }

    bool button_ = false;
    bool box_ = false;
    std::optional<int16_t> row_;
};
