#pragma once
// Small integer arithmetic of the helper module Non_dependant, used by frame timing.
// Roundings go half to even; results beyond 32 bits raise Overflow (6).
#include <cstdint>

namespace Non_dependant {

// a when a < b, else b.
int32_t Min_Long(int32_t a, int32_t b);
// a when a >= b, else b, rounded to a 32-bit integer (half to even).
int32_t Max_Long(double a, double b);
// The half of v rounded towards plus infinity (7 -> 4, 8 -> 4, -3 -> -1, -1 -> 0).
int32_t Half_Round_Up(int32_t v);
// 1 when v is odd (also when negative), 2 when it is even.
int16_t Odd_Even(int32_t v);
// v rounded to the nearest multiple of step, halves to the even multiple (60 with step 40
// gives 80, 20 with step 40 gives 0). Step 0 raises Division by zero (11).
int32_t Round_to_Step(int32_t v, int16_t step);

}  // namespace Non_dependant
