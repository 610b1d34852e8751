// The text of a double as ECMAScript's Number::toString gives it: the
// shortest digits that read back as the same double, laid out in plain
// notation from 1e-6 up to below 1e21 and in exponent notation elsewhere.
#pragma once

#include <cstddef>

namespace zyf {

// Longest text: a sign, 17 digits, a point, "e-" and three exponent digits.
inline constexpr std::size_t NUMBER_TEXT_MAX = 32;

// Writes the text of a finite `value` to `out` (NUMBER_TEXT_MAX bytes of
// room) and returns its length. Zero of either sign is "0".
std::size_t number_text(double value, char* out);

}  // namespace zyf
