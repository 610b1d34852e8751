// Regular-expression literals. The lexer cannot tell a division from a
// literal, so it delivers `/` or `/=`; in operand position the parser scans
// the body and flags straight from the source and turns the token into a
// RegExp token.
#include "zyf_parser/js/expression_internal.h"
#include "zyf_regular_expression/regular_expression.h"

namespace zyf {

namespace {

struct BodyScan {
  // Offset of the closing `/`, or of the end of the unterminated body.
  std::uint32_t end;
  bool terminated;
};

// From the byte after the opening `/`. Only ASCII bytes and the UTF-8 line
// separators matter: no byte of a multi-byte character is special, so the
// body is scanned byte by byte.
BodyScan scan_body(std::string_view text, std::uint32_t from) {
  const auto size = static_cast<std::uint32_t>(text.size());
  bool escaped = false;
  bool in_class = false;
  for (std::uint32_t i = from; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') return BodyScan{i + 1, false};
    if (c == 0xE2 && i + 2 < size && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8) {
      return BodyScan{i + 3, false};
    }
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '[') {
      in_class = true;
    } else if (c == ']') {
      in_class = false;
    } else if (c == '/' && !in_class) {
      return BodyScan{i, true};
    }
  }
  return BodyScan{size, false};
}

std::uint8_t flag_bit(char c) {
  switch (c) {
    case 'g':
      return RegExpFlags::G;
    case 'i':
      return RegExpFlags::I;
    case 'm':
      return RegExpFlags::M;
    case 's':
      return RegExpFlags::S;
    case 'u':
      return RegExpFlags::U;
    case 'y':
      return RegExpFlags::Y;
    case 'd':
      return RegExpFlags::D;
    case 'v':
      return RegExpFlags::V;
    default:
      return 0;
  }
}

bool is_flag_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
         c == '_';
}

}  // namespace

Expression Parser::parse_regexp_literal() {
  const std::uint32_t start = token.start;
  const std::string_view text = lexer.source_text();
  const std::size_t lexer_errors_before = lexer.errors.size();

  // For `/=` the `=` is the first character of the body.
  const BodyScan body = scan_body(text, start + 1);
  std::uint8_t flags = 0;
  std::uint32_t end;
  if (!body.terminated) {
    lexer.push_error(diagnostics::unterminated_regexp(Span{start, body.end}));
    end = lexer.source_length();
  } else {
    end = body.end + 1;
    while (end < text.size() && is_flag_byte(text[end])) {
      const char c = text[end];
      const Span flag_span{end, end + 1};
      const std::uint8_t bit = flag_bit(c);
      if (bit == 0) {
        lexer.push_error(
            diagnostics::unexpected_regexp_flag(static_cast<unsigned char>(c), flag_span));
      } else if ((flags & bit) != 0) {
        lexer.push_error(
            diagnostics::duplicate_regexp_flag(static_cast<unsigned char>(c), flag_span));
      } else {
        flags = static_cast<std::uint8_t>(flags | bit);
      }
      ++end;
    }
  }
  lexer.set_offset(end);
  const bool on_new_line = token.is_on_new_line;
  token = lexer.finish_token_at(start, Kind::RegExp);
  token.is_on_new_line = on_new_line;

  // Only this literal's own lexical errors make it fatal: an error earlier
  // in the source says nothing about it.
  if (lexer.errors.size() > lexer_errors_before) {
    set_unexpected();
    return Expression::from(build([&] {
      return RegExpLiteral{.span = Span{0, 0},
                           .pattern = ArenaStr::empty_string(),
                           .parsed_pattern = ArenaBox<Pattern>::none(),
                           .flags = RegExpFlags{0},
                           .raw = ArenaStr::none()};
    }));
  }
  const Span span = cur_span();
  bump_any();
  const RegExpFlags regexp_flags{flags};
  const std::string_view pattern_text = text.substr(start + 1, body.end - start - 1);
  ArenaBox<Pattern> parsed_pattern = ArenaBox<Pattern>::none();
  if (options.regex_patterns) {
    RegexLiteralResult parsed = parse_regex_literal(RegexLiteralInput{
        .allocator = allocator,
        .pattern = pattern_text,
        .flags = text.substr(body.end + 1, end - body.end - 1),
        .pattern_offset = start + 1,
        .flags_offset = body.end + 1,
    });
    if (parsed.ok()) {
      parsed_pattern = ArenaBox<Pattern>{allocator.alloc_value(parsed.pattern)};
    } else {
      push_error(std::move(*parsed.error));
    }
  }
  if (regexp_flags.contains(RegExpFlags::U) && regexp_flags.contains(RegExpFlags::V)) {
    push_error(diagnostics::regexp_flags_u_and_v(span));
  }
  return Expression::from(build([&] {
    return RegExpLiteral{.span = span,
                         .pattern = str(pattern_text),
                         .parsed_pattern = parsed_pattern,
                         .flags = regexp_flags,
                         .raw = str(text.substr(start, end - start))};
  }));
}

}  // namespace zyf
