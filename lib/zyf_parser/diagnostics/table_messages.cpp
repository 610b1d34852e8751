// The constructors of the span-only messages, expanded from their tables.
#include "zyf_diagnostics/build.h"
#include "zyf_parser/diagnostics.h"

namespace zyf::diagnostics {

#define ZYF_MESSAGE(name, message) \
  ZyfDiagnostic name(Span span) { return spanned(message, span); }
#define ZYF_MESSAGE_HELP(name, message, help) \
  ZyfDiagnostic name(Span span) { return spanned(message, span).with_help(help); }
#include "zyf_parser/diagnostics/messages.def"
#undef ZYF_MESSAGE
#undef ZYF_MESSAGE_HELP

#define ZYF_TS_MESSAGE(name, number, message) \
  ZyfDiagnostic name(Span span) { return ts_spanned(number, message, span); }
#define ZYF_TS_MESSAGE_HELP(name, number, message, help) \
  ZyfDiagnostic name(Span span) { return ts_spanned(number, message, span).with_help(help); }
#include "zyf_parser/diagnostics/ts_messages.def"
#undef ZYF_TS_MESSAGE
#undef ZYF_TS_MESSAGE_HELP

}  // namespace zyf::diagnostics
