// The strict JSON check: one pass, a stack of the open containers.
#include "json_check.h"

#include <vector>

#include "zyf_data_structures/utf8.h"

namespace zyf::fuzz {

namespace {

// One entry of the stack that run() keeps, for an object or array whose closing bracket has not
// been read yet.
struct Open {
  bool object;
  enum class Key : std::uint8_t { Other, Start, End };
  // No member read yet: the next one comes without a comma.
  bool first = true;
  // Set only by a value that begins with a digit; a repeated key overwrites the earlier number.
  std::optional<std::uint64_t> start;
  std::optional<std::uint64_t> end;
};

class JsonChecker {
 public:
  JsonChecker(std::string_view text, std::uint32_t source_units)
      : p_(text.data()),
        end_(text.data() + text.size()),
        begin_(text.data()),
        units_(source_units) {}

  // Each turn either closes the innermost container or reads one more member of it. For [1,2] the
  // turns read 1, then the comma and 2, then the bracket, which empties the stack and ends the
  // loop.
  std::optional<std::string> run() {
    skip_space();
    if (!value()) return error_;
    for (;;) {
      skip_space();
      if (open_.empty()) break;
      Open& top = open_.back();
      // Tested before the comma, so an empty container closes at once, while after a comma a
      // bracket reaches key() or value() and is refused.
      if (at(top.object ? '}' : ']')) {
        ++p_;
        if (top.object && !close_object(top)) return error_;
        open_.pop_back();
        continue;
      }
      if (top.first) {
        top.first = false;
      } else {
        if (!expect(',')) return error_;
        skip_space();
      }
      // Either call may push onto open_ and move its elements, so top must not be used after this
      // line.
      if (top.object ? !key(top) : !value()) return error_;
    }
    if (p_ != end_) return failure("text after the document");
    return std::nullopt;
  }

 private:
  bool at(char c) const { return p_ < end_ && *p_ == c; }

  void skip_space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  // Every false result has to pass through here: run() returns error_, and an empty one would mean
  // the text is sound.
  bool fail(std::string_view what) {
    error_ = failure(what);
    return false;
  }

  std::string failure(std::string_view what) const {
    return std::string(what) + " at byte " + std::to_string(p_ - begin_);
  }

  bool expect(char c) {
    if (!at(c)) return fail(std::string("expected '") + c + "'");
    ++p_;
    return true;
  }

  // One value; a container is only opened here, its members are read by
  // run(), so that nesting never recurses.
  bool value() {
    if (p_ >= end_) return fail("expected a value");
    switch (*p_) {
      case '{':
        ++p_;
        open_.push_back(Open{true, true, std::nullopt, std::nullopt});
        return true;
      case '[':
        ++p_;
        open_.push_back(Open{false, true, std::nullopt, std::nullopt});
        return true;
      case '"':
        return string(nullptr);
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  // A member: its key, its colon and its value. The number of a key that
  // names a span end is kept for the check at the object's close.
  bool key(Open& object) {
    std::string_view text;
    if (!at('"')) return fail("expected a key");
    if (!string(&text)) return false;
    const Open::Key which = text == "start" ? Open::Key::Start
                            : text == "end" ? Open::Key::End
                                            : Open::Key::Other;
    skip_space();
    if (!expect(':')) return false;
    skip_space();
    // A minus sign, a string or a container goes to value() and leaves the span end unset.
    if (which == Open::Key::Other || p_ >= end_ || *p_ < '0' || *p_ > '9') return value();
    const char* first = p_;
    if (!number()) return false;
    std::uint64_t n = 0;
    for (const char* d = first; d < p_; ++d) {
      // 1.5 and 1e3 pass number() but stop here. The size test comes before the multiplication, so
      // n stays below about 43 billion and cannot wrap; 4294967296 still gets through and is left
      // to the comparison with units_.
      if (*d < '0' || *d > '9' || n > UINT32_MAX) return fail("a span end that is no offset");
      n = n * 10 + static_cast<std::uint64_t>(*d - '0');
    }
    (which == Open::Key::Start ? object.start : object.end) = n;
    return true;
  }

  bool close_object(const Open& object) {
    // Checked only when both ends are known. With 10 units, [10, 10) passes and [4, 11) fails;
    // start needs no bound of its own.
    if (object.start && object.end && (*object.start > *object.end || *object.end > units_)) {
      return fail("a node's span is out of order or past the source: [" +
                  std::to_string(*object.start) + ", " + std::to_string(*object.end) + ")");
    }
    return true;
  }

  bool word(std::string_view w) {
    // The length test comes first, or the view would reach past the end of the text.
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) {
      return fail("expected a literal");
    }
    p_ += w.size();
    return true;
  }

  bool digits() {
    if (p_ >= end_ || *p_ < '0' || *p_ > '9') return fail("expected a digit");
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return true;
  }

  bool number() {
    if (at('-')) ++p_;
    // A leading zero ends the integer part, so in 01 the 1 is left over for run() to refuse.
    if (at('0')) {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    if (at('.')) {
      ++p_;
      if (!digits()) return false;
    }
    if (at('e') || at('E')) {
      ++p_;
      if (at('+') || at('-')) ++p_;
      if (!digits()) return false;
    }
    return true;
  }

  static bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  // A string; its raw text between the quotes into `text` when asked.
  bool string(std::string_view* text) {
    ++p_;
    const char* first = p_;
    while (p_ < end_ && *p_ != '"') {
      // Where char is signed, bytes from 0x80 up would otherwise be negative and pass for control
      // characters.
      const auto byte = static_cast<unsigned char>(*p_);
      if (byte < 0x20) return fail("a control character in a string");
      if (byte == '\\') {
        ++p_;
        // Leaves the while loop, so a text ending in a backslash is reported as unterminated.
        if (p_ >= end_) break;
        switch (*p_) {
          case '"':
          case '\\':
          case '/':
          case 'b':
          case 'f':
          case 'n':
          case 'r':
          case 't':
            ++p_;
            break;
          case 'u':
            ++p_;
            for (int i = 0; i < 4; ++i, ++p_) {
              if (p_ >= end_ || !is_hex(*p_)) return fail("a bad \\u escape");
            }
            break;
          default:
            return fail("a bad escape");
        }
      } else if (byte < 0x80) {
        ++p_;
      } else {
        const DecodedChar c = decode_utf8(p_, end_);
        // A well-formed character outside ASCII takes at least two bytes, so a length of 1 marks a
        // malformed sequence.
        if (c.length == 1) return fail("a string that is not UTF-8");
        p_ += c.length;
      }
    }
    if (p_ >= end_) return fail("an unterminated string");
    if (text != nullptr) *text = std::string_view(first, static_cast<std::size_t>(p_ - first));
    ++p_;
    return true;
  }

  const char* p_;
  const char* const end_;
  const char* const begin_;
  const std::uint32_t units_;
  std::vector<Open> open_;
  std::optional<std::string> error_;
};

}  // namespace

std::optional<std::string> check_json(std::string_view text, std::uint32_t source_units) {
  return JsonChecker(text, source_units).run();
}

}  // namespace zyf::fuzz
