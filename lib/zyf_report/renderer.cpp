// Building a renderer from its settings, and the NO_GRAPHICS rule.
#include "zyf_report/renderer.h"

#include <cstdlib>
#include <cstring>

#include "zyf_report/handlers/graphical.h"
#include "zyf_report/handlers/narrated.h"
#include "zyf_report/unicode_text.h"

namespace zyf {

// Turns renderer settings into a concrete renderer and supplies the plain message form that a
// renderer may inherit. build() settles the frame form first, reading the environment only when
// neither form option is set, then fills the chosen class's fields, with defaults for unset
// options. The message form appends to the output and, in the alternate form, follows the causes
// until a null one, giving text such as "a: b: c".
bool ReportRenderer::default_display(const Reportable& diagnostic, Formatter& f) {
  f.out += diagnostic.message();
  if (f.alternate) {
    for (const Reportable* cause = diagnostic.diagnostic_source(); cause != nullptr;
         cause = cause->diagnostic_source()) {
      f.out += ": ";
      f.out += cause->message();
    }
  }
  return true;
}

FrameForm frame_form_for_no_graphics(const char* value) {
  if (value == nullptr) return FrameForm::Graphical;
  const std::string_view text(value, std::strlen(value));
  // Only the exact text "0" counts as off, so "00" or "false" still selects the narrated form.
  if (!is_valid_utf8(text) || text == "0") return FrameForm::Graphical;
  return FrameForm::Narrated;
}

FrameForm frame_form_from_environment() {
  return frame_form_for_no_graphics(std::getenv("NO_GRAPHICS"));
}

std::unique_ptr<ReportRenderer> RendererOptions::build() const {
  bool graphical;
  // A set use_narrated decides alone: even when it holds false, the result is graphical and
  // use_graphical is not looked at.
  if (use_narrated) {
    graphical = !*use_narrated;
  } else if (use_graphical) {
    graphical = *use_graphical;
  } else {
    graphical = frame_form_from_environment() == FrameForm::Graphical;
  }
  if (!graphical) {
    auto narrated = std::make_unique<NarratableRenderer>();
    narrated->footer = footer;
    narrated->context_lines = context_lines.value_or(1);
    narrated->cause_chain = cause_chain.value_or(true);
    return narrated;
  }
  auto renderer = std::make_unique<GraphicalRenderer>();
  renderer->width = width.value_or(80);
  // A supplied theme is taken whole, so unicode_chars, colours and true_colour have no effect
  // beside it.
  if (theme) {
    renderer->theme = *theme;
  } else {
    renderer->theme.characters =
        unicode_chars.value_or(false) ? ThemeChars::unicode() : ThemeChars::ascii();
    // Without colours, true_colour is ignored and the styles are plain.
    renderer->theme.styles = !colours.value_or(false) ? ThemeStyles::plain()
                             : true_colour == 0       ? ThemeStyles::rgb()
                                                      : ThemeStyles::ansi();
  }
  renderer->footer = footer;
  renderer->context_lines = context_lines.value_or(1);
  renderer->tab_width = tab_width.value_or(4);
  renderer->cause_chain = cause_chain.value_or(true);
  renderer->wrap_lines = wrap_lines.value_or(true);
  renderer->break_words = break_words.value_or(true);
  renderer->link_style = links.value_or(false) ? LinkStyle::Hyperlink : LinkStyle::Text;
  renderer->word_rule = word_rule;
  renderer->split_rule = split_rule;
  return renderer;
}

}  // namespace zyf
