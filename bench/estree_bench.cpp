// zyf-bench-estree FILE...: the ESTree JSON writer. For each file, with the
// tree parsed once: MB/s of JSON that the writer writes into a buffer kept
// from the run before (the writer's own speed) and into a fresh buffer (the
// first touch of every page of it included), in each flavour; then MB/s of
// source for the whole road: parse, UTF-16 conversion, writing the document
// in the flavour the file's language selects (js for JavaScript, ts for
// TypeScript), with the output buffer taken from and given back to the kept
// buffers as the addon does, and with a fresh one. The JSON size is that
// document's.
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "zyf_allocator/allocator.h"
#include "zyf_ast_visit/utf8_to_utf16.h"
#include "zyf_estree/buffer_pool.h"
#include "zyf_estree/estree.h"
#include "zyf_parser/parser.h"

namespace {

using namespace zyf;

const auto BUDGET = std::chrono::seconds(2);

// The writer alone: MB/s of JSON.
double writer_rate(const Program& program, EstreeFlavour flavour, bool keep, std::size_t& sink) {
  const std::size_t size = serialize_program(program, flavour, false).size();
  ByteBuffer kept;
  return bench::median(bench::measure_rates(size, 10, 200, BUDGET, [&] {
    kept = serialize_program(program, flavour, false, keep ? std::move(kept) : ByteBuffer());
    sink += kept.size();
  }));
}

// The whole road: MB/s of source.
double road_rate(const std::string& text, SourceType type, bool keep, std::size_t& sink) {
  const EstreeFlavour flavour = type.is_typescript() ? EstreeFlavour::Ts : EstreeFlavour::Js;
  release_document_buffers();
  return bench::median(bench::measure_rates(text.size(), 10, 200, BUDGET, [&] {
    Allocator arena;
    ParserReturn r = Parser::parse(text, arena, ParsingOptions{}, type);
    Utf16OffsetTable(text).convert_program(r.program);
    ByteBuffer json = serialize_program(r.program, flavour, false,
                                        keep ? take_document_buffer(text.size()) : ByteBuffer());
    sink += json.size();
    if (keep) keep_document_buffer(std::move(json));
  }));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zyf-bench-estree FILE...\n");
    return 2;
  }
  std::printf("%-26s %6s %7s | %-25s | %-25s | %-17s\n", "", "source", "JSON",
              "writer, kept buffer", "writer, fresh buffer", "road (MB/s src)");
  std::printf("%-26s %6s %7s | %12s %12s | %12s %12s | %8s %8s\n", "file", "MB", "MB", "js MB/s",
              "ts MB/s", "js MB/s", "ts MB/s", "kept", "fresh");
  std::size_t sink = 0;
  for (int i = 1; i < argc; ++i) {
    std::string text;
    if (!bench::read_file(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 2;
    }
    const SourceType type = SourceType::from_path(argv[i]).value_or(SourceType::js());
    Allocator arena;
    ParserReturn parsed = Parser::parse(text, arena, ParsingOptions{}, type);
    const EstreeFlavour flavour = type.is_typescript() ? EstreeFlavour::Ts : EstreeFlavour::Js;
    const std::size_t json = serialize_program(parsed.program, flavour, false).size();
    const double js_kept = writer_rate(parsed.program, EstreeFlavour::Js, true, sink);
    const double ts_kept = writer_rate(parsed.program, EstreeFlavour::Ts, true, sink);
    const double js_fresh = writer_rate(parsed.program, EstreeFlavour::Js, false, sink);
    const double ts_fresh = writer_rate(parsed.program, EstreeFlavour::Ts, false, sink);
    const double road_kept = road_rate(text, type, true, sink);
    const double road_fresh = road_rate(text, type, false, sink);
    std::printf("%-26s %6.2f %7.1f | %12.0f %12.0f | %12.0f %12.0f | %8.0f %8.0f\n",
                bench::file_name(argv[i]).c_str(), static_cast<double>(text.size()) / 1e6,
                static_cast<double>(json) / 1e6, js_kept, ts_kept, js_fresh, ts_fresh, road_kept,
                road_fresh);
  }
  return sink == 0 ? 1 : 0;
}
