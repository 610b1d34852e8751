// The one place where the pipeline asks the ESTree writer for the
// program's JSON document.
#pragma once

#include <string_view>

#include "zyf_ast/ast.h"
#include "zyf_estree/estree.h"

namespace zyf::napi {

// How the bytes of a program's text read: UTF-8 as the writer left them,
// or made ready for a JavaScript string by prepare_program_text: Latin-1
// (the same bytes, found to be ASCII) or UTF-16 code units.
enum class TextForm : std::uint8_t { Utf8, Latin1, Utf16 };

struct ProgramJson {
  ByteBuffer bytes;
  TextForm form = TextForm::Utf8;

  std::size_t size() const { return bytes.size(); }
};

// The document {"node":<Program>,"fixes":[...]} of `program`, whose
// offsets are already UTF-16 units, in a kept buffer when one fits.
ProgramJson write_program_json(const Program& program, EstreeFlavour flavour, bool range);

// The document's UTF-8 text, before prepare_program_text.
inline std::string_view json_text(const ProgramJson& json) { return json.bytes.view(); }

// Makes the text ready to become a JavaScript string, on any thread (a
// worker's, so that the JavaScript thread is left only the string to make):
// an ASCII text is marked Latin-1, any other widened to UTF-16. A text
// that passed V8's limit, or that is no UTF-8, stays as it is.
void prepare_program_text(ProgramJson& json);

}  // namespace zyf::napi
