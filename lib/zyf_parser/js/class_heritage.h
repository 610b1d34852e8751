// What the heritage clauses of a class or an interface name: the `extends`
// entries and the `implements` entries. Classes keep one base; interfaces
// keep every `extends` entry.
#pragma once

#include "zyf_parser/parser.h"

namespace zyf {

struct ClassHeritageEntry {
  // From the expression's first token to the end of its type arguments.
  Span span;
  Expression expression;
  ArenaBox<TSTypeParameterInstantiation> type_arguments;  // optional
};

struct ClassHeritage {
  // Absent without an `extends` clause; a repeated clause replaces the list.
  ArenaVec<ClassHeritageEntry> extends;
  // Absent without an `implements` clause; repeated clauses add to it.
  ArenaVec<TSClassImplements> implements;
  // The first `implements` keyword, when `implements` is present.
  Span implements_keyword;
};

}  // namespace zyf
