// The operators of a bit set written as an enum class over an unsigned
// integer: ZYF_BIT_FLAGS(Name), in namespace zyf after the enum, enables them.
#pragma once

#include <type_traits>

namespace zyf {

template <typename Flags>
inline constexpr bool IS_BIT_FLAGS = false;

template <typename Flags>
concept BitFlags = std::is_enum_v<Flags> && IS_BIT_FLAGS<Flags>;

template <BitFlags Flags>
constexpr std::underlying_type_t<Flags> bits(Flags a) {
  return static_cast<std::underlying_type_t<Flags>>(a);
}

template <BitFlags Flags>
constexpr Flags operator|(Flags a, Flags b) {
  return static_cast<Flags>(static_cast<std::underlying_type_t<Flags>>(bits(a) | bits(b)));
}

template <BitFlags Flags>
constexpr Flags operator&(Flags a, Flags b) {
  return static_cast<Flags>(static_cast<std::underlying_type_t<Flags>>(bits(a) & bits(b)));
}

template <BitFlags Flags>
constexpr Flags operator~(Flags a) {
  return static_cast<Flags>(static_cast<std::underlying_type_t<Flags>>(~bits(a)));
}

template <BitFlags Flags>
constexpr Flags& operator|=(Flags& a, Flags b) {
  return a = a | b;
}

template <BitFlags Flags>
constexpr Flags& operator&=(Flags& a, Flags b) {
  return a = a & b;
}

// Whether any bit of `b` is set in `a`.
template <BitFlags Flags>
constexpr bool has(Flags a, Flags b) {
  return bits(a & b) != 0;
}

// Whether every bit of `b` is set in `a`.
template <BitFlags Flags>
constexpr bool has_all(Flags a, Flags b) {
  return (a & b) == b;
}

}  // namespace zyf

#define ZYF_BIT_FLAGS(Flags) \
  template <>                \
  inline constexpr bool IS_BIT_FLAGS<Flags> = true;
