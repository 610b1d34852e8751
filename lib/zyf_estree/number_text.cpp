// ECMAScript Number::toString over std::to_chars: the shortest round-trip
// digits come from to_chars in scientific form, and are then laid out by
// the exponent as the language's rules say.
#include "zyf_estree/number_text.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "zyf_data_structures/abort.h"

namespace zyf {

std::size_t number_text(double value, char* out) {
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  char* p = out;
  if (value < 0) {
    *p++ = '-';
    value = -value;
  }
  // "d.ddde+XX": the digits and the decimal exponent.
  char sci[32];
  auto [end, ec] = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
  if (ec != std::errc()) zyf_abort("number text: to_chars failed");
  char digits[20];
  int k = 0;
  const char* q = sci;
  for (; q < end && *q != 'e'; ++q) {
    if (*q != '.') digits[k++] = *q;
  }
  int exponent = 0;
  std::from_chars(q + 1 + (q[1] == '+' ? 1 : 0), end, exponent);
  // n: the position of the decimal point relative to the digits.
  const int n = exponent + 1;
  if (k <= n && n <= 21) {
    std::memcpy(p, digits, k);
    p += k;
    for (int i = k; i < n; ++i) *p++ = '0';
  } else if (0 < n && n <= 21) {
    std::memcpy(p, digits, n);
    p += n;
    *p++ = '.';
    std::memcpy(p, digits + n, k - n);
    p += k - n;
  } else if (-6 < n && n <= 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -n; ++i) *p++ = '0';
    std::memcpy(p, digits, k);
    p += k;
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, k - 1);
      p += k - 1;
    }
    *p++ = 'e';
    *p++ = n - 1 < 0 ? '-' : '+';
    auto r = std::to_chars(p, out + NUMBER_TEXT_MAX, n - 1 < 0 ? 1 - n : n - 1);
    p = r.ptr;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace zyf
