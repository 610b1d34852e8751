// The decoding of a fuzz input into its options and its source text.
#include "fuzz_case.h"

#include "zyf_data_structures/utf8.h"

namespace zyf::fuzz {

namespace {

// The index of an entry here is its digit in the option byte, for decoding and encoding alike, so
// reordering changes what existing inputs mean. The name tables must keep the same order as the
// tables they describe.
constexpr SourceType LANGUAGES[] = {SourceType::js(), SourceType::jsx(), SourceType::ts(),
                                    SourceType::tsx(), SourceType::dts()};
constexpr const char* LANGUAGE_NAMES[] = {"js", "jsx", "ts", "tsx", "dts"};
constexpr ModuleKind MODULE_KINDS[] = {ModuleKind::Script, ModuleKind::Module,
                                       ModuleKind::Unambiguous};
constexpr const char* MODULE_KIND_NAMES[] = {"script", "module", "unambiguous"};

// Module kind is left out of the comparison, since decoding sets it separately. A type that
// matches no entry counts as index 0, js.
std::uint32_t language_index(SourceType type) {
  for (std::uint32_t i = 0; i < 5; ++i) {
    if (LANGUAGES[i].language == type.language && LANGUAGES[i].variant == type.variant) return i;
  }
  return 0;
}

}  // namespace

std::string repair_utf8(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  char* const end = text.data() + size;
  for (char* p = text.data(); p < end;) {
    const DecodedChar c = decode_utf8(p, end);
    // A byte that begins no valid sequence decodes as U+FFFD of one byte.
    if (c.length == 1 && static_cast<std::uint8_t>(*p) >= 0x80) *p = '?';
    p += c.length;
  }
  return text;
}

FuzzCase decode_fuzz_case(const std::uint8_t* data, std::size_t size) {
  // Byte 255 wraps to 15: language digit 0 (js) leaves 3, module digit 0 (script) leaves 1, and
  // that last 1 turns preserve_parens off.
  std::uint32_t digits = size == 0 ? 0 : data[0] % OPTION_COMBINATIONS;
  auto take = [&digits](std::uint32_t radix) {
    const std::uint32_t digit = digits % radix;
    digits /= radix;
    return digit;
  };
  FuzzCase c;
  c.source_type = LANGUAGES[take(5)];
  c.source_type = c.source_type.with_module_kind(MODULE_KINDS[take(3)]);
  // Inverted, because this option is on by default and digit 0 has to mean the default.
  c.options.preserve_parens = take(2) == 0;
  c.options.return_outside_functions = take(2) != 0;
  c.options.v8_intrinsics = take(2) != 0;
  c.options.regex_patterns = take(2) != 0;
  if (size > 1) c.source = repair_utf8(data + 1, size - 1);
  return c;
}

std::uint8_t encode_fuzz_options(SourceType source_type, ParsingOptions options) {
  std::uint32_t value = 0;
  std::uint32_t scale = 1;
  // Mirrors `take`: the calls below must keep the order and radixes of the decoder. A ts module
  // with default options gives 2 + 1 * 5 = 7.
  auto put = [&](std::uint32_t digit, std::uint32_t radix) {
    value += digit * scale;
    scale *= radix;
  };
  put(language_index(source_type), 5);
  // The enumerator's own number is the digit, so it has to equal that kind's index in
  // MODULE_KINDS.
  put(static_cast<std::uint32_t>(source_type.module_kind), 3);
  put(options.preserve_parens ? 0 : 1, 2);
  put(options.return_outside_functions ? 1 : 0, 2);
  put(options.v8_intrinsics ? 1 : 0, 2);
  put(options.regex_patterns ? 1 : 0, 2);
  // The largest digits add up to 239, so the cast loses nothing.
  return static_cast<std::uint8_t>(value);
}

std::string_view language_name(SourceType source_type) {
  return LANGUAGE_NAMES[language_index(source_type)];
}

std::string_view module_kind_name(ModuleKind kind) {
  return MODULE_KIND_NAMES[static_cast<int>(kind)];
}

std::string describe_options(const FuzzCase& c) {
  std::string out(language_name(c.source_type));
  out += ' ';
  out += module_kind_name(c.source_type.module_kind);
  // Options are named only where they differ from their default, hence the negated test for this
  // one.
  if (!c.options.preserve_parens) out += " no-preserve-parens";
  if (c.options.return_outside_functions) out += " return-outside-functions";
  if (c.options.v8_intrinsics) out += " v8-intrinsics";
  if (c.options.regex_patterns) out += " regex-patterns";
  return out;
}

}  // namespace zyf::fuzz
