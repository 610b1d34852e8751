// Static perfect-hash sets of the Unicode property names and values that
// property escapes accept. A lookup hashes the text once and compares it
// with the one key its bucket's seed selects.
#pragma once

#include <cstdint>
#include <string_view>

namespace zyf {

struct PropertySet {
  const std::string_view* keys;  // in slot order
  std::uint32_t size;
  const std::uint32_t* seeds;  // one per bucket
  std::uint32_t bucket_count;

  // FNV-1a over the bytes; the generator computes the same.
  static constexpr std::uint32_t hash(std::string_view text) {
    std::uint32_t h = 0x811C9DC5u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return h;
  }
  // A 32-bit finaliser over the hash and a seed.
  static constexpr std::uint32_t mix(std::uint32_t h, std::uint32_t seed) {
    std::uint32_t x = h ^ seed;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
  }

  constexpr bool contains(std::string_view text) const {
    if (size == 0) return false;
    const std::uint32_t h = hash(text);
    const std::uint32_t seed = seeds[mix(h, 0) % bucket_count];
    return keys[mix(h, seed) % size] == text;
  }
};

namespace unicode_property_sets {
#include "zyf_regular_expression/generated/unicode_property_sets.inc"
}  // namespace unicode_property_sets

// Whether `value` is a value of the non-binary property `name`
// (General_Category, Script or Script_Extensions, or their short names).
bool is_valid_property_value(std::string_view name, std::string_view value);

}  // namespace zyf
