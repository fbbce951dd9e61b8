// Numbers with three significant digits, as orv-calc check writes its
// uncertainties, fourteen to a club: the text std::to_chars gives in its
// general form (printf's "%.3g": "0.000177", "1.8", "4.93e+03"), worked out
// directly where the rounding is certain and left to std::to_chars
// otherwise.
#pragma once

namespace orv {

// Room `out` must have.
inline constexpr int kThreeDigitsMaxChars = 32;

// Writes the text at `out`; returns its end.
char* WriteThreeDigits(char* out, double value);

} // namespace orv
