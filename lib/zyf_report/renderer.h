// The renderer interface of code frames, the settings a renderer is built
// from, and the choice between the graphical and the narrated form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>

#include "zyf_diagnostics/diagnostic.h"
#include "zyf_report/text_wrap.h"
#include "zyf_report/theme.h"

namespace zyf {

// The caller location that ReportRenderer::track_caller takes. libstdc++
// declares std::source_location only where the compiler has
// __builtin_source_location, which clang 14 lacks: there, a stand-in.
#if defined(__cpp_lib_source_location)
using CallerLocation = std::source_location;
#else
struct CallerLocation {};
#endif

// Where a renderer writes. In the alternate form a report is the
// diagnostic's own debug text instead of a code frame.
struct Formatter {
  std::string& out;
  bool alternate = false;
};

class ReportRenderer {
 public:
  virtual ~ReportRenderer() = default;
  // A constant different for each kind of renderer.
  virtual const void* type_identity() const = 0;
  // The report of `diagnostic`: its code frame. False when the source of a
  // label cannot be read; what was written so far stays written.
  virtual bool debug(const Reportable& diagnostic, Formatter& f) const = 0;
  // The diagnostic as a one-line message (with its causes in the alternate form).
  virtual bool display(const Reportable& diagnostic, Formatter& f) const {
    return default_display(diagnostic, f);
  }
  virtual void track_caller(CallerLocation) {}

  static bool default_display(const Reportable& diagnostic, Formatter& f);
};

// The two forms a code frame can take.
enum class FrameForm : std::uint8_t { Graphical, Narrated };

// The form that the environment variable NO_GRAPHICS asks for, given its
// value (nullptr when it is not set): graphical when it is absent, not
// valid UTF-8 or exactly "0"; narrated for anything else, "" included.
FrameForm frame_form_for_no_graphics(const char* value);

// Reads NO_GRAPHICS now. Callers read it once per call, on the thread that
// owns the environment, and hand the form down.
FrameForm frame_form_from_environment();

enum class LinkStyle : std::uint8_t { Hyperlink, Text };

// The settings of a renderer; each unset one has a default at build.
struct RendererOptions {
  std::optional<std::size_t> width;          // 80
  std::optional<std::size_t> context_lines;  // 1
  std::optional<std::size_t> tab_width;      // 4; 0 counts as 1
  std::optional<WordRule> word_rule;         // the wrapper's own
  std::optional<SplitRule> split_rule;       // the wrapper's own
  std::optional<RenderTheme> theme;          // from unicode_chars, colours, true_colour
  std::optional<std::string> footer;
  std::optional<bool> links;  // URLs as terminal hyperlinks
  std::optional<bool> use_narrated;
  std::optional<bool> use_graphical;
  // With colours on: 0 the RGB styles, 1 and 2 the 16-colour styles.
  std::uint8_t true_colour = 2;
  std::optional<bool> colours;
  std::optional<bool> unicode_chars;
  std::optional<bool> cause_chain;  // true
  std::optional<bool> break_words;  // true
  std::optional<bool> wrap_lines;   // true

  // The narrated renderer when use_narrated, else use_graphical, else
  // NO_GRAPHICS asks for it; otherwise the graphical one.
  std::unique_ptr<ReportRenderer> build() const;
};

}  // namespace zyf
