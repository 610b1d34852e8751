// Parses a source and runs the semantic analysis over it, keeping the arena
// alive beside the result.
#pragma once

#include <string>
#include <string_view>

#include "zyf_allocator/allocator.h"
#include "zyf_parser/parser.h"
#include "zyf_semantic/builder.h"
#include "zyf_semantic/dump.h"

namespace zyf {

struct Analysed {
  std::string text;
  Allocator arena;
  ParserReturn parsed;
  SemanticResult result;

  // `link`: whether references are resolved to their symbols and every
  // node is kept (the binding runs the analysis without either).
  Analysed(std::string_view source, SourceType type, bool link = true)
      : text(source),
        parsed(Parser::parse(text, arena, ParsingOptions{}, type)),
        result(analyse(parsed.program, link)) {}

  static SemanticResult analyse(Program& program, bool link = true) {
    SemanticBuilder builder;
    builder.checks_enabled = true;
    builder.link_references = link;
    builder.keep_all_nodes = link;
    return std::move(builder).build(program);
  }

  std::string scopes() const {
    std::string out;
    dump_scopes(result, out);
    return out;
  }
};

}  // namespace zyf
