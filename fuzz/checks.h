// The invariants every fuzz target asserts: a fault aborts, so that the
// fuzzer reports it as a crash with the stack where it was seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_parser/module_record.h"
#include "zyf_span/span.h"

namespace zyf::fuzz {

[[noreturn]] void fault(std::string_view what, std::uint64_t start, std::uint64_t end);

// Aborts unless start <= end <= `length`.
void check_within(Span span, std::size_t length, std::string_view what);

// Every label of `error` within the source: the code frames read the text there.
void check_labels(const ZyfDiagnostic& error, std::size_t length);

// Every span of the module record within the source (`length` in the
// offsets it counts), start <= end, whatever an error cut short.
void check_module_record(const ModuleRecord& record, std::size_t length, std::string_view what);

// The UTF-16 code units of `text`, valid UTF-8: what every offset becomes.
std::uint32_t utf16_length(std::string_view text);

}  // namespace zyf::fuzz
