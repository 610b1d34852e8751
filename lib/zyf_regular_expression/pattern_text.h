// A compact one-line text of a pattern tree, for zyf-dump and the tests:
// alternatives joined by " | ", terms by spaces, every node in a form close
// to the pattern syntax that shows its kind, and with `spans` each node
// followed by @START..END.
//
//   'a'  U+00E9  Hex:'A'  .  ^  $  \b  \d  \p{gc=L}  \1  \k<n>  x{1,}?
//   (...)  (?<n>...)  (?:...)  (?i-m:...)  (?=...)  (?<!...)
//   [a 'b'-'z' \w]  [^...]  [&& ...]  [-- ...]  \q{'a' 'b'|'c'}
// A class or property that may match strings is marked with `strings`.
#pragma once

#include <string>

#include "zyf_regular_expression/pattern.h"

namespace zyf {

std::string pattern_to_string(const Pattern& pattern, bool spans);

}  // namespace zyf
