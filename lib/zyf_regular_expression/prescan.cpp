// The pre-scan of a pattern: counts the capturing groups, collects the group
// names and rejects a name given to two groups that might both take part in
// one match, that is, two groups that no disjunction holds in different
// alternatives.
#include <string>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "zyf_data_structures/utf8.h"
#include "zyf_regular_expression/messages.h"
#include "zyf_regular_expression/regex_parser.h"

namespace zyf {

namespace {

constexpr std::uint32_t NO_PLACE = UINT32_MAX;

// One alternative of one disjunction: the top level or a group's body. A
// group lies in the place of the alternative that holds it; the places form
// a tree through `parent`, the place of the group that owns the disjunction.
struct Place {
  std::uint32_t parent;
  std::uint32_t disjunction;  // the item index of the group's `(`, +1; 0 at the top
  std::uint32_t depth;
};

struct NamedGroup {
  std::uint32_t place;
  Span name;  // offsets within the pattern
};

// Whether two groups, at places `a` and `b`, might both take part in a
// match: they do unless, where their chains of enclosing alternatives part,
// the two alternatives belong to one disjunction.
bool might_both_participate(const std::vector<Place>& places, std::uint32_t a, std::uint32_t b) {
  while (places[a].depth > places[b].depth) a = places[a].parent;
  while (places[b].depth > places[a].depth) b = places[b].parent;
  if (a == b) return true;
  while (places[a].parent != places[b].parent) {
    a = places[a].parent;
    b = places[b].parent;
  }
  return places[a].disjunction == places[b].disjunction ? false : true;
}

// The value of `\uXXXX` or `\u{...}` at `at` (the backslash) and its length;
// length 0 when there is none.
std::pair<std::uint32_t, std::size_t> unicode_escape_at(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at + 1] != 'u') return {0, 0};
  std::size_t i = at + 2;
  if (i < text.size() && text[i] == '{') {
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (++i; i < text.size() && hex_value(static_cast<unsigned char>(text[i])) >= 0;
         ++i, ++digits) {
      if (value > 0x10FFFF) return {0, 0};
      value =
          value * 16 + static_cast<std::uint32_t>(hex_value(static_cast<unsigned char>(text[i])));
    }
    if (digits == 0 || i >= text.size() || text[i] != '}' || value > 0x10FFFF) return {0, 0};
    return {value, i + 1 - at};
  }
  if (i + 4 > text.size()) return {0, 0};
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int h = hex_value(static_cast<unsigned char>(text[i + k]));
    if (h < 0) return {0, 0};
    value = value * 16 + static_cast<std::uint32_t>(h);
  }
  return {value, 6};
}

}  // namespace

std::string RegexParser::group_name_key(std::string_view written) {
  if (written.find('\\') == std::string_view::npos) return std::string(written);
  std::string key;
  std::size_t i = 0;
  while (i < written.size()) {
    auto [value, length] = unicode_escape_at(written, i);
    if (length == 0) {
      key += written[i++];
      continue;
    }
    i += length;
    if (is_high_surrogate(value)) {
      auto [low, low_length] = unicode_escape_at(written, i);
      if (low_length != 0 && is_low_surrogate(low)) {
        value = combine_surrogates(value, low);
        i += low_length;
      }
    }
    append_utf8(key, value);
  }
  return key;
}

bool RegexParser::scan_capturing_groups() {
  const std::vector<ReaderItem>& items = reader.items;
  const auto value = [&](std::size_t i) {
    return i < items.size() ? items[i].value : END_OF_ITEMS;
  };
  std::vector<Place> places{Place{NO_PLACE, 0, 0}};
  // The place of the current alternative at each open depth.
  std::vector<std::uint32_t> open{0};
  absl::flat_hash_map<std::string, std::vector<NamedGroup>> named;
  std::uint64_t count = 0;
  // Classes nest only with the `v` flag; elsewhere the first `]` ends one.
  std::uint32_t class_depth = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t c = items[i].value;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (class_depth > 0) {
      if (c == ']') {
        --class_depth;
      } else if (c == '[' && unicode_sets_mode) {
        ++class_depth;
      }
      continue;
    }
    if (c == '[') {
      class_depth = 1;
    } else if (c == '|') {
      const Place current = places[open.back()];
      open.back() = static_cast<std::uint32_t>(places.size());
      places.push_back(current);
    } else if (c == ')') {
      if (open.size() > 1) open.pop_back();
    } else if (c == '(') {
      const std::uint32_t holder = open.back();
      open.push_back(static_cast<std::uint32_t>(places.size()));
      places.push_back(Place{holder, static_cast<std::uint32_t>(i + 1),
                             static_cast<std::uint32_t>(open.size() - 1)});
      if (value(i + 1) != '?') {
        ++count;
        continue;
      }
      if (value(i + 2) != '<' || value(i + 3) == '=' || value(i + 3) == '!') continue;
      // A named group: its name runs to the next `>`.
      std::size_t close = i + 3;
      while (close < items.size() && items[close].value != '>') ++close;
      if (close >= items.size()) break;
      ++count;
      const std::uint32_t name_start = items[i + 2].end;
      const std::uint32_t name_end = items[close].start;
      const std::string_view written = reader.slice(name_start, name_end);
      std::vector<NamedGroup>& same = named[group_name_key(written)];
      const NamedGroup group{holder, Span{name_start, name_end}};
      // Groups of one name seen so far are pairwise apart; a new one that is
      // apart from the last is apart from all (their alternatives nest), so
      // only the last is compared, and on a clash the first that clashes is
      // the one reported.
      if (!same.empty() && might_both_participate(places, same.back().place, holder)) {
        for (const NamedGroup& earlier : same) {
          if (!might_both_participate(places, earlier.place, holder)) continue;
          error = regex_diagnostics::regex_duplicated_capturing_group_names(
              {span(earlier.name.start, earlier.name.end), span(name_start, name_end)});
          return false;
        }
      }
      if (same.empty()) {
        group_names.insert(group_name_key(written));
        group_names_in_order.push_back(written);
      }
      same.push_back(group);
      i = close;
    }
  }
  capturing_group_count = count > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(count);
  return true;
}

}  // namespace zyf
