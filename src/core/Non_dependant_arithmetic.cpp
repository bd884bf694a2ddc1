#include "core/Non_dependant_arithmetic.h"

#include "core/vb_conversions.h"
#include "platform/vb_error.h"

namespace Non_dependant {

int32_t Min_Long(int32_t a, int32_t b) {
    return a < b ? a : b;
}

int32_t Max_Long(double a, double b) {
    return vb::CLng(a >= b ? a : b);
}

int32_t Half_Round_Up(int32_t v) {
    // v / 2 is whole or ends in .5, so adding 0.4 never leaves a half to round.
    return vb::CLng(v / 2.0 + 0.4);
}

int16_t Odd_Even(int32_t v) {
    return v % 2 != 0 ? 1 : 2;
}

int32_t Round_to_Step(int32_t v, int16_t step) {
    if (step == 0) platform::raise_error(platform::vb_err::Division_by_zero);
    return vb::CLng(vb::Round_Half_Even(static_cast<double>(v) / step) * step);
}

}  // namespace Non_dependant
