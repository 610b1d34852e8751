// Comments as JavaScript receives them, cut from the comment records.
#include "types/comment.h"

#include "layer/flat_values.h"
#include "layer/values.h"

namespace zyf::napi {

// Each value is an owned copy, so it outlives the source text. Start and end are still byte
// offsets here and stay so until take_converted_offsets replaces them.
std::vector<Comment> cut_comments(std::string_view source_text, const Program& program) {
  std::vector<Comment> comments;
  comments.reserve(program.comments.size());
  for (const CommentRecord& record : program.comments) {
    // The two-character cut keeps the rest of an HTML-like opener: "--"
    // after "<!--", ">" after "-->".
    const Span content = record.content_span();
    comments.push_back(
        Comment{record.is_block() ? std::string_view("Block") : std::string_view("Line"),
                std::string(source_text.substr(content.start, content.end - content.start)),
                record.start, record.end});
  }
  return comments;
}

// Pairs by index, so the program's comment list must keep the order and at least the length it had
// in cut_comments. For "é //x" the comment starts at byte 3, as é takes two bytes, but at UTF-16
// unit 2, which is the start stored here.
void take_converted_offsets(std::vector<Comment>& comments, const Program& program) {
  for (std::size_t i = 0; i < comments.size(); ++i) {
    comments[i].start = program.comments.ptr[i].start;
    comments[i].end = program.comments.ptr[i].end;
  }
}

Result<napi_value> Comment::to_js(napi_env env, Comment&& comment) {
  Result<napi_value> type = make_string(env, comment.type);
  ZYF_TRY(type);
  Result<napi_value> value = make_string(env, comment.value);
  ZYF_TRY(value);
  Result<napi_value> start = make_u32(env, comment.start);
  ZYF_TRY(start);
  Result<napi_value> end = make_u32(env, comment.end);
  ZYF_TRY(end);
  return make_object(env, {{"type", type.value()},
                           {"value", value.value()},
                           {"start", start.value()},
                           {"end", end.value()}});
}

// Both branches must give JavaScript the same four fields, so a field added to Comment::to_js also
// needs its place in the flat sequence.
Result<napi_value> comments_to_js(napi_env env, std::vector<Comment>&& comments) {
  std::vector<Comment> list = std::move(comments);
  if (!flat_builders_available(env)) return make_array_of(env, std::move(list), Comment::to_js);
  // The count, then per comment: its type (0 "Line", 1 "Block"), its
  // value, its start and its end.
  FlatValues flat;
  // An empty list still writes its count, 0. Two comments write seven numbers and two strings.
  flat.number(static_cast<std::uint32_t>(list.size()));
  for (const Comment& comment : list) {
    flat.number(comment.type == "Block" ? 1 : 0);
    flat.string(comment.value);
    flat.number(comment.start);
    flat.number(comment.end);
  }
  return build_flat(env, FlatShape::Comments, flat);
}

}  // namespace zyf::napi
