// Text forms shared by the modes of zyf-dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zyf_ast/comment.h"
#include "zyf_ast/dump_writer.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_diagnostics/diagnostic.h"

namespace zyf::dump {

// Strings are quoted as in the tree: zyf::append_quoted.
// start-end
void append_span(std::string& out, std::uint64_t start, std::uint64_t end);
// One line: error "message" start-end ...
void append_error_line(std::string& out, const ZyfDiagnostic& e);
// The message with its code, then one line per label and the help. With
// `utf16` each label's start and end (offset, and offset plus length) are
// converted through it, the start first.
void append_error(std::string& out, const ZyfDiagnostic& e, Utf16OffsetConverter* utf16 = nullptr);
// comment KIND start-end leading|trailing ATTACHED newlines=N ANNOTATION
void append_comment(std::string& out, const CommentRecord& c);

}  // namespace zyf::dump
