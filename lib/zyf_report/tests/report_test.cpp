/*
 * Checks the way from settings and a diagnostic to the finished text: which form is chosen, what
 * an unset option becomes, what each form prints and when no frame is returned. Most tests call
 * render_code_frame and compare its whole output, with an empty optional standing for a label that
 * cannot be read from the source. The rest cover the budget that limits the total size of frames,
 * drawing from several threads, and the report wrappers and cause chains beneath the rendering
 * call.
 */
#include "zyf_report/report.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "zyf_report/handlers/graphical.h"
#include "zyf_report/handlers/narrated.h"

namespace zyf {
namespace {

// The length is 1 at every offset, so a label at the very end of a text reaches one byte past it;
// the bounds test depends on that.
ZyfDiagnostic unexpected_token(std::uint64_t offset) {
  return ZyfDiagnostic::error("Unexpected token")
      .with_labeled_span(LabeledSpan{std::nullopt, SourceSpan{offset, 1}, false});
}

TEST(NoGraphics, OnlyAValueOtherThanZeroAsksForTheNarratedForm) {
  struct Case {
    const char* value;
    FrameForm form;
  };
  // The value is compared as text, not as a number or a truth value: "00" and "false" ask for the
  // narrated form where "0" does not. The byte FF cannot occur in UTF-8, and such a value counts
  // as unset.
  const Case cases[] = {
      {nullptr, FrameForm::Graphical}, {"0", FrameForm::Graphical}, {"\xff", FrameForm::Graphical},
      {"1", FrameForm::Narrated},      {"", FrameForm::Narrated},   {"00", FrameForm::Narrated},
      {"false", FrameForm::Narrated},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so the failure text names that case
    // itself.
    EXPECT_EQ(frame_form_for_no_graphics(c.value), c.form)
        << (c.value ? testing::PrintToString(std::string(c.value)) : "unset");
  }
}

TEST(RendererOptions, TheFormSettingsDecideBeforeTheEnvironment) {
  // The temporaries are gone after these statements, so the identity has to belong to the
  // renderer's type and not to one object.
  const void* graphical = GraphicalRenderer().type_identity();
  const void* narrated = NarratableRenderer().type_identity();
  RendererOptions options;
  options.use_narrated = true;
  options.use_graphical = true;
  // With both settings true the narrated one wins.
  EXPECT_EQ(options.build()->type_identity(), narrated);
  options.use_narrated = false;
  EXPECT_EQ(options.build()->type_identity(), graphical);
  options.use_narrated.reset();
  // A false use_graphical is enough to choose the narrated form, even with use_narrated unset.
  options.use_graphical = false;
  EXPECT_EQ(options.build()->type_identity(), narrated);
  // If the two identities were equal, the comparisons above would prove nothing.
  EXPECT_NE(graphical, narrated);
}

TEST(RendererOptions, UnsetSettingsTakeTheirDefaults) {
  RendererOptions options;
  // Fixes the form, so that the reference cast below succeeds; on another renderer type it would
  // throw std::bad_cast.
  options.use_graphical = true;
  auto renderer = options.build();
  const auto& g = dynamic_cast<const GraphicalRenderer&>(*renderer);
  EXPECT_EQ(g.width, 80u);
  EXPECT_EQ(g.context_lines, 1u);
  EXPECT_EQ(g.tab_width, 4u);
  EXPECT_EQ(g.theme.characters.error_marker, "x");
  EXPECT_TRUE(g.theme.styles.error.is_plain());
  EXPECT_EQ(g.link_style, LinkStyle::Text);
  EXPECT_TRUE(g.cause_chain && g.wrap_lines && g.break_words);
  EXPECT_FALSE(g.word_rule || g.split_rule || g.footer || g.link_text);

  options.colours = true;
  options.unicode_chars = true;
  // Zero does not switch true colour off: with colours on it selects the Rgb styles checked below.
  options.true_colour = 0;
  auto coloured = options.build();
  const auto& c = dynamic_cast<const GraphicalRenderer&>(*coloured);
  EXPECT_EQ(c.theme.characters.error_marker, "\u00D7");
  EXPECT_EQ(c.theme.styles.error.foreground->kind, ColourKind::Rgb);
}

TEST(RenderCodeFrame, DrawsEitherForm) {
  const SharedSourceFile source = SourceFile::make("a.js", "let a = 1;\nlet b = ;\nlet c = 3;\n");
  const ZyfDiagnostic d = unexpected_token(19);
  EXPECT_EQ(render_code_frame(d.reportable(), source, FrameForm::Graphical),
            "\n"
            "  x Unexpected token\n"
            "   ,-[a.js:2:9]\n"
            " 1 | let a = 1;\n"
            " 2 | let b = ;\n"
            "   :         ^\n"
            " 3 | let c = 3;\n"
            "   `----\n");
  EXPECT_EQ(render_code_frame(d.reportable(), source, FrameForm::Narrated),
            "Unexpected token\n"
            "    Diagnostic severity: error\n"
            "Begin snippet for a.js starting at line 1, column 1\n"
            "\n"
            "snippet line 1: let a = 1;\n"
            "snippet line 2: let b = ;\n"
            "    label at line 2, column 9\n"
            "snippet line 3: let c = 3;\n");
  // The frames hold the only other references while they are drawn.
  EXPECT_EQ(source.use_count(), 1);
}

TEST(RenderCodeFrame, ALabelOutsideTheSourceGivesNoFrame) {
  const SharedSourceFile source = SourceFile::make("a.js", "let a;");
  for (FrameForm form : {FrameForm::Graphical, FrameForm::Narrated}) {
    // One past the end is still inside; two past is not.
    EXPECT_TRUE(render_code_frame(unexpected_token(6).reportable(), source, form));
    EXPECT_EQ(render_code_frame(unexpected_token(7).reportable(), source, form), std::nullopt);
    // The offset is 2^64 - 2, and adding the length 5 would wrap to 3, inside the 6-byte text. A
    // bounds check on the plain sum would accept this label.
    const ZyfDiagnostic huge = ZyfDiagnostic::error("m").with_labeled_span(
        LabeledSpan{std::nullopt, SourceSpan{~std::uint64_t{0} - 1, 5}, false});
    EXPECT_EQ(render_code_frame(huge.reportable(), source, form), std::nullopt);
  }
}

TEST(FrameBudget, TheFirstFrameAlwaysThenFramesWhileTheyFit) {
  const SharedSourceFile source = SourceFile::make("a.js", "let a = ;");
  const ZyfDiagnostic d = unexpected_token(8);
  // Measured from a real frame, so the budgets below stay exact when the layout changes.
  const std::size_t size = render_code_frame(d.reportable(), source, FrameForm::Graphical)->size();

  // A budget smaller than one frame still gets the first, then nothing.
  FrameBudget tiny(1);
  EXPECT_TRUE(tiny.render(d.reportable(), source, FrameForm::Graphical));
  EXPECT_EQ(tiny.render(d.reportable(), source, FrameForm::Graphical), std::nullopt);

  // Room for exactly three frames: three, then none, and once one did not
  // fit no later frame is drawn, however small.
  FrameBudget three(3 * size);
  // The third frame brings the total to exactly the budget, which still counts as fitting.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(three.render(d.reportable(), source, FrameForm::Graphical));
  EXPECT_EQ(three.render(d.reportable(), source, FrameForm::Graphical), std::nullopt);
  const SharedSourceFile small = SourceFile::make("b.js", ")");
  EXPECT_EQ(three.render(unexpected_token(0).reportable(), small, FrameForm::Graphical),
            std::nullopt);

  // A frame that cannot be drawn spends nothing.
  FrameBudget one(size);
  // Offset 100 is far outside the 9-byte source, so the refusal comes from the bounds and not from
  // the budget, and a full-size frame can still follow.
  EXPECT_EQ(one.render(unexpected_token(100).reportable(), source, FrameForm::Narrated),
            std::nullopt);
  EXPECT_TRUE(one.render(d.reportable(), source, FrameForm::Graphical));
}

TEST(RenderCodeFrame, WithoutLabelsOnlyTheHeadingAndHelp) {
  const SharedSourceFile source = SourceFile::make("a.js", "x");
  const ZyfDiagnostic d =
      ZyfDiagnostic::error("Bad").with_error_code("TS", "1005").with_help("Fix it");
  // The graphical form puts the code before the message; the narrated form gives it a line of its
  // own after the help.
  EXPECT_EQ(render_code_frame(d.reportable(), source, FrameForm::Graphical),
            "\n  x TS(1005): Bad\n  help: Fix it\n");
  EXPECT_EQ(
      render_code_frame(d.reportable(), source, FrameForm::Narrated),
      "Bad\n    Diagnostic severity: error\ndiagnostic help: Fix it\ndiagnostic code: TS(1005)\n");
}

TEST(RenderCodeFrame, ThreadsRenderingTheirFirstFramesTogetherAllGetOne) {
  const SharedSourceFile source = SourceFile::make("a.js", "let a = (1 + 2;");
  const ZyfDiagnostic d = unexpected_token(8);
  const std::optional<std::string> expected =
      render_code_frame(d.reportable(), source, FrameForm::Graphical);
  // Sized before any thread starts and not resized after, so each thread can write its own element
  // without a lock.
  std::vector<std::optional<std::string>> frames(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run; the rest
    // is shared by reference and outlives them.
    threads.emplace_back([&, i] {
      // Each thread has its own copy of the file, as each parse has.
      const SharedSourceFile own = SourceFile::make("a.js", "let a = (1 + 2;");
      frames[i] = render_code_frame(d.reportable(), own, FrameForm::Graphical);
    });
  }
  // Joining comes before the frames are read, and before the vector is destroyed, since destroying
  // a joinable std::thread ends the program.
  for (std::thread& t : threads) t.join();
  for (const auto& frame : frames) EXPECT_EQ(frame, expected);
}

TEST(DiagnosticReport, TheAlternateFormIsTheDiagnosticsOwnDebugText) {
  const SharedSourceFile source = SourceFile::make("a.js", "let a;");
  const ZyfDiagnostic d = unexpected_token(4);
  for (FrameForm form : {FrameForm::Graphical, FrameForm::Narrated}) {
    // The layers are built from the inside out: a report on the diagnostic, the source attached to
    // it, then a report on the pair. The alternate flag has to pass through all of them.
    DiagnosticReport inner(d.reportable(), capture_renderer(d.reportable(), form));
    SourcedDiagnostic sourced(std::move(inner), source);
    DiagnosticReport report(sourced, capture_renderer(sourced, form));
    std::string out;
    Formatter f{out, true};
    EXPECT_TRUE(report.write_debug(f));
    std::string expected;
    d.reportable().write_debug(expected);
    EXPECT_EQ(out, expected);
    // The comparison above shows that the layers add nothing; this one fixes how the text begins,
    // as rfind from position 0 can match only there.
    EXPECT_EQ(out.rfind("ZyfDiagnosticInner { message: \"Unexpected token\"", 0), 0u);
  }
}

// A diagnostic that carries its own source is drawn from it.
struct OwnSourceDiagnostic final : Reportable {
  SharedSourceFile own = SourceFile::make("own.js", "own text");
  std::vector<LabeledSpan> label_list{LabeledSpan{std::nullopt, SourceSpan{0, 3}, false}};
  std::string_view message() const override { return "m"; }
  std::optional<std::string> code() const override { return std::nullopt; }
  Severity severity() const override { return Severity::Warning; }
  std::optional<std::string_view> help() const override { return std::nullopt; }
  std::optional<std::string_view> url() const override { return std::nullopt; }
  std::optional<LabelIter> labels() const override { return LabelIter(label_list); }
  // The pointer is borrowed and stays valid while the diagnostic holds the file.
  const SourceFile* source_code() const override { return own.get(); }
};

TEST(SourcedDiagnostic, TheDiagnosticsOwnSourceComesFirst) {
  const OwnSourceDiagnostic d;
  const std::optional<std::string> frame =
      render_code_frame(d, SourceFile::make("attached.js", "attached"), FrameForm::Graphical);
  // A warning is marked with ! where an error has x. The carets cover the 3 labelled bytes of
  // own.js, and nothing of the attached file appears.
  EXPECT_EQ(frame, "\n  ! m\n   ,-[own.js:1:1]\n 1 | own text\n   : ^^^\n   `----\n");
}

TEST(ReportRenderer, TheDisplayIsTheMessageAndInTheAlternateFormItsCauses) {
  struct Caused final : Reportable {
    // Null ends the chain of causes.
    const Reportable* cause = nullptr;
    std::string_view text;
    std::string_view message() const override { return text; }
    std::optional<std::string> code() const override { return std::nullopt; }
    Severity severity() const override { return Severity::Error; }
    std::optional<std::string_view> help() const override { return std::nullopt; }
    std::optional<std::string_view> url() const override { return std::nullopt; }
    std::optional<LabelIter> labels() const override { return std::nullopt; }
    const Reportable* diagnostic_source() const override { return cause; }
  };
  Caused root, middle, top;
  root.text = "root";
  middle.text = "middle", middle.cause = &root;
  top.text = "top", top.cause = &middle;
  std::string plain, alternate;
  Formatter p{plain, false}, a{alternate, true};
  ReportRenderer::default_display(top, p);
  ReportRenderer::default_display(top, a);
  EXPECT_EQ(plain, "top");
  EXPECT_EQ(alternate, "top: middle: root");

  NarratableRenderer narrated;
  std::string out;
  // Called without a source attached: these diagnostics have no labels, so no snippet is needed.
  // Each cause gets its own line, nearest first.
  narrated.write_report(top, out);
  EXPECT_EQ(out,
            "top\n    Diagnostic severity: error\n    Caused by: middle\n    Caused by: root\n");
}

}  // namespace
}  // namespace zyf
