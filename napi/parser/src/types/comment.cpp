// Comment records, and the UTF-16 conversion of a parse's offsets.
#include "types/comment.h"

#include <optional>

#include "layer/values.h"
#include "zyf_ast_visit/utf8_to_utf16.h"

namespace zyf::napi {

std::vector<Comment> build_comments_and_convert_offsets(std::string_view source_text, Program& program,
                                                        ModuleRecord& module_record,
                                                        std::vector<ErrorRecord>& errors) {
  const Utf16OffsetTable table(source_text);
  table.convert_program(program);

  std::vector<Comment> comments;
  comments.reserve(program.comments.size());
  std::optional<Utf16OffsetConverter> converter;
  if (!table.is_empty()) converter.emplace(table);
  for (const CommentRecord& record : program.comments) {
    // The two-character cut keeps the rest of an HTML-like opener: "--"
    // after "<!--", ">" after "-->".
    const Span content = record.content_span();
    Comment comment{record.is_block() ? std::string_view("Block") : std::string_view("Line"),
                    std::string(source_text.substr(content.start, content.end - content.start)),
                    record.start, record.end};
    if (converter) {
      Span span{comment.start, comment.end};
      converter->convert_span(span);
      comment.start = span.start;
      comment.end = span.end;
    }
    comments.push_back(std::move(comment));
  }

  table.convert_module_record(module_record);

  if (!table.is_empty()) {
    Utf16OffsetConverter labels(table);
    for (ErrorRecord& error : errors) {
      for (ErrorLabel& label : error.labels) {
        labels.convert(label.start);
        labels.convert(label.end);
      }
    }
  }
  return comments;
}

Result<napi_value> Comment::to_js(napi_env env, Comment&& comment) {
  Result<napi_value> type = make_string(env, comment.type);
  if (!type.ok()) return type;
  Result<napi_value> value = make_string(env, comment.value);
  if (!value.ok()) return value;
  Result<napi_value> start = make_u32(env, comment.start);
  if (!start.ok()) return start;
  Result<napi_value> end = make_u32(env, comment.end);
  if (!end.ok()) return end;
  return make_object(env, {{"type", type.value()},
                           {"value", value.value()},
                           {"start", start.value()},
                           {"end", end.value()}});
}

}  // namespace zyf::napi
