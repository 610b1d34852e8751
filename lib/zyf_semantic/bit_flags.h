// The operators of the semantic bit sets (scope, symbol, reference and node
// flags): each is an enum class over an unsigned integer of its width.
#pragma once

#include <type_traits>

// Gives an enum class the bitwise operators the language withholds from it, all constexpr so that
// masks can be constants. Operands narrower than int are promoted, and the cast back to the
// underlying type drops the extra high bits: for 8 bits, ~0x0F becomes 0xF0. The complement also
// sets bits that no enumerator names, so it is meant for masking with `&`. `has` asks for an
// overlap, not for all bits: has(0x1, 0x3) is true, and an empty second operand gives false.
// Invoke it in the enum's own namespace so that argument-dependent lookup finds the operators.
#define ZYF_BIT_FLAGS(Flags)                                                             \
  constexpr Flags operator|(Flags a, Flags b) {                                          \
    using U = std::underlying_type_t<Flags>;                                             \
    return static_cast<Flags>(static_cast<U>(static_cast<U>(a) | static_cast<U>(b)));    \
  }                                                                                      \
  constexpr Flags operator&(Flags a, Flags b) {                                          \
    using U = std::underlying_type_t<Flags>;                                             \
    return static_cast<Flags>(static_cast<U>(static_cast<U>(a) & static_cast<U>(b)));    \
  }                                                                                      \
  constexpr Flags operator~(Flags a) {                                                   \
    using U = std::underlying_type_t<Flags>;                                             \
    return static_cast<Flags>(static_cast<U>(~static_cast<U>(a)));                       \
  }                                                                                      \
  constexpr Flags& operator|=(Flags& a, Flags b) { return a = a | b; }                   \
  constexpr Flags& operator&=(Flags& a, Flags b) { return a = a & b; }                   \
  /* Whether any bit of `b` is set in `a`. */                                            \
  constexpr bool has(Flags a, Flags b) {                                                 \
    using U = std::underlying_type_t<Flags>;                                             \
    return (static_cast<U>(a) & static_cast<U>(b)) != 0;                                 \
  }                                                                                      \
  constexpr auto bits(Flags a) { return static_cast<std::underlying_type_t<Flags>>(a); }
