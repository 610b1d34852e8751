// The invariants shared by the fuzz targets.
#include "checks.h"

#include <string>

#include "zyf_data_structures/abort.h"

namespace zyf::fuzz {

// Turns a broken invariant into an abort whose message names what failed and the half-open range.
// The checks below end here on a violation and simply return otherwise.
void fault(std::string_view what, std::uint64_t start, std::uint64_t end) {
  zyf_abort("fault: " + std::string(what) + " at [" + std::to_string(start) + ", " +
            std::to_string(end) + ")");
}

void check_within(Span span, std::size_t length, std::string_view what) {
  if (span.start > span.end || span.end > length) fault(what, span.start, span.end);
}

void check_labels(const ZyfDiagnostic& error, std::size_t length) {
  if (!error.label_list()) return;
  for (const LabeledSpan& label : *error.label_list()) {
    const SourceSpan s = label.span;
    // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. With a length of 10, offset 8 and length 3 fault because 3 > 2, while an
    // empty label at 10 passes.
    if (s.offset > length || s.length > length - s.offset) {
      fault("a diagnostic label lies outside the source", s.offset, s.offset + s.length);
    }
  }
}

std::uint32_t utf16_length(std::string_view text) {
  std::uint32_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each character counts at its first byte; one of four bytes is a pair.
    if ((byte & 0xC0) != 0x80) ++units;
    // Both tests fire on a four-byte lead: F0 9F 98 80 gives 2, C3 A9 gives 1.
    if (byte >= 0xF0) ++units;
  }
  return units;
}

void check_module_record(const ModuleRecord& record, std::size_t length, std::string_view what) {
  for_each_module_span(record, [&](Span span) { check_within(span, length, what); });
}

}  // namespace zyf::fuzz
