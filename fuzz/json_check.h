// A strict check of the ESTree writers' JSON text: the grammar of RFC 8259
// with nothing lenient, and the "start"/"end" of each object in order and
// within the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zyf::fuzz {

// What is wrong with `text` as one JSON document, or nullopt when it is
// sound: every object whose "start" and "end" are numbers must have
// start <= end <= `source_units`. Iterative, so any depth of nesting is
// checked in constant stack.
std::optional<std::string> check_json(std::string_view text, std::uint32_t source_units);

}  // namespace zyf::fuzz
