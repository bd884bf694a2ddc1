#pragma once
// How fast the processor's cycle counter runs against the millisecond counter. The
// counter's reading is taken as a fixed-point number with four decimal places (the
// counter divided by 10,000), so every figure is in units of 10,000 cycles: a processor
// at 2,000,000,000 cycles a second shows a rate of about 200000.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Clock_Calibration {
  public:
    using Cycle_Counter = std::function<int64_t()>;

    // Reads the image routines' cycle counter unless given another.
    explicit Clock_Calibration(Cycle_Counter counter = {});

    // Takes the first readings of both counters; later rates are measured from them.
    void Start();

    // The cycle counter's present reading as fixed-point text ("123456.789").
    std::string Reading_Text() const;

    // Counted cycles divided by the whole seconds since Start (the elapsed milliseconds
    // / 1000, halves to even), as the default text of a double. Nothing when less than half
    // a second has passed: there is no whole second to divide by.
    std::optional<std::string> Rate_Text() const;

    // The fixed-point text of a raw count: count / 10,000 with up to four decimals, no
    // trailing zeros ("12345.6789", "12345.6", "12345").
    static std::string Fixed_Point_Text(int64_t raw_count);

    // The default text of a double: at most 15 significant digits, "." as separator, no
    // thousands separators, "E+15"-style exponents for very large or small values.
    static std::string Double_Text(double value);

  private:
    Cycle_Counter counter_;
    int64_t start_count_ = 0;  // raw counter at the last Start
    int32_t start_tick_ = 0;   // millisecond counter at the last Start
};
