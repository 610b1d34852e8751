// Raw transfer without JavaScript: the buffer checks, the arena and records
// over a real buffer-sized region, and a tree too big for its region.
#include "raw_transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "raw_transfer_types.h"

namespace zyf::napi {
namespace {

constexpr std::uintptr_t ALIGNED = std::uintptr_t{7} << 32;

TEST(RawBufferRefusal, TheLengthTheAlignmentAndTheRoomForTheArena) {
  struct Case {
    std::uintptr_t address;
    std::size_t length;
    std::uint32_t source_length;
    const char* refusal;  // nullptr: accepted
  };
  const char* length = "Raw transfer buffer must be exactly 2147483616 bytes long";
  const char* alignment = "Raw transfer buffer must start at a multiple of 4 GiB";
  const char* too_long = "Source text is too long";
  const Case cases[] = {
      {ALIGNED, RAW_BUFFER_SIZE, 0, nullptr},
      // R = 0x7FFFFFA0 leaves exactly the footer.
      {ALIGNED, RAW_BUFFER_SIZE, 0x7FFFFFA0, nullptr},
      {ALIGNED, RAW_BUFFER_SIZE, 0x7FFFFF91, nullptr},
      {ALIGNED, RAW_BUFFER_SIZE, 0x7FFFFFA1, too_long},
      {ALIGNED, RAW_BUFFER_SIZE, 0x7FFFFFE0, too_long},
      {ALIGNED, RAW_BUFFER_SIZE, 0xFFFFFFFF, too_long},
      {ALIGNED, RAW_BUFFER_SIZE - 16, 0, length},
      {ALIGNED, RAW_BUFFER_SIZE + 1, 0, length},
      {1, 0, 0, length},  // an array without storage
      {ALIGNED + 16, RAW_BUFFER_SIZE, 0, alignment},
      {ALIGNED - 16, RAW_BUFFER_SIZE, 0, alignment},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> refusal =
        raw_buffer_refusal(c.address, c.length, c.source_length);
    if (c.refusal == nullptr) {
      EXPECT_FALSE(refusal.has_value()) << c.source_length;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.source_length;
      EXPECT_EQ(*refusal, c.refusal);
    }
  }
}

TEST(RawBufferClaim, OneParseAtATimePerBuffer) {
  std::optional<RawBufferClaim> first = RawBufferClaim::take(ALIGNED);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(RawBufferClaim::take(ALIGNED).has_value());
  EXPECT_TRUE(RawBufferClaim::take(ALIGNED + BUFFER_ALIGN).has_value());  // released at once
  first.reset();
  EXPECT_TRUE(RawBufferClaim::take(ALIGNED).has_value());
}

template <class T>
T read_at(const std::uint8_t* base, std::size_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

std::uint32_t put_source(std::uint8_t* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return static_cast<std::uint32_t>(text.size());
}

TEST(ParseRawImpl, TheFooterTheMetadataAndTheResultRecord) {
  std::optional<RawRegion> region = RawRegion::take();
  ASSERT_TRUE(region.has_value());
  std::uint8_t* base = region->data();
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(base) % BUFFER_ALIGN, 0u);
  const std::uint32_t length = put_source(base, "import a from 'm';\nlet é = a; // x\n");
  ParserOptions options;
  ASSERT_TRUE(
      parse_raw_impl("a.ts", base, RAW_BUFFER_SIZE, length, options, FrameForm::Graphical).ok());

  const std::uint64_t r = (length + 15) & ~15u;
  const auto address = [&](std::uint64_t offset) {
    return reinterpret_cast<std::uint64_t>(base) + offset;
  };
  const auto result = read_at<std::uint32_t>(base, 0x7FFFFFD8);
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFD0), 0u);
  EXPECT_EQ(read_at<std::uint8_t>(base, 0x7FFFFFDC), 1u);  // a.ts: the TypeScript flavour
  EXPECT_EQ(result % 8, 0u);
  // The footer: data start, alignment, size, previous chunk, bump pointer, 0.
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFA0), address(r));
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFA8), 16u);
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFB0), 0x7FFFFFD0 - r);
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFB8),
            reinterpret_cast<std::uint64_t>(&EMPTY_CHUNK));
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFC0), address(result));
  EXPECT_EQ(read_at<std::uint64_t>(base, 0x7FFFFFC8), 0u);

  const auto* raw = reinterpret_cast<const RawResult*>(base + result);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(raw->program.source_text.ptr), base);
  EXPECT_EQ(raw->program.source_text.len, length);
  // The program's own comment list is the empty one: data word the alignment.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw->program.comments.ptr), alignof(CommentRecord));
  EXPECT_EQ(raw->program.comments.len, 0u);
  ASSERT_EQ(raw->comments.len, 1u);
  // "é" is two bytes and one UTF-16 unit: the comment starts at 30, not 31,
  // while its attached-to offset stays in bytes.
  EXPECT_EQ(raw->comments.ptr[0].start, 30u);
  EXPECT_EQ(raw->errors.len, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw->errors.ptr), alignof(RawErrorRecord));
  ASSERT_EQ(raw->module.static_imports.len, 1u);
  EXPECT_EQ(raw->module.static_imports.ptr[0].specifier.view(), "m");
  EXPECT_EQ(raw->module.static_imports.ptr[0].entries.len, 1u);
  EXPECT_TRUE(raw->module.has_module_syntax);
  EXPECT_EQ(raw->program.body.len, 2u);
}

// A region far smaller than a buffer, so that its arena fills up.
struct alignas(16) SmallRegion {
  std::uint8_t bytes[256 * 1024];
  static constexpr std::size_t METADATA = sizeof(bytes) - 16;
  std::uint32_t result() const {
    std::uint32_t value;
    std::memcpy(&value, bytes + METADATA + 8, 4);
    return value;
  }
};

TEST(ParseRawInto, ATreeThatDoesNotFitFailsTheCallAlone) {
  auto region = std::make_unique<SmallRegion>();
  ParserOptions options;
  const std::uint32_t small = put_source(region->bytes, "let a = 1;");
  ASSERT_TRUE(parse_raw_into("a.js", region->bytes, small, SmallRegion::METADATA, options,
                             FrameForm::Graphical)
                  .ok());
  ASSERT_NE(region->result(), 0u);

  // Far more nodes than the arena holds; and errors on separate lines,
  // which fit, or on one long line, each of whose frames shows all of it.
  std::string statements;
  for (int i = 0; i < 8000; i++) statements += "a;";
  std::string lines;
  std::string line;
  for (int i = 0; i < 200; i++) lines += "a ?? b || c;\n", line += "a ?? b || c;";
  const std::uint32_t fits = put_source(region->bytes, lines);
  ASSERT_TRUE(parse_raw_into("a.js", region->bytes, fits, SmallRegion::METADATA, options,
                             FrameForm::Graphical)
                  .ok());
  for (const std::string& text : {statements, line}) {
    const std::uint32_t length = put_source(region->bytes, text);
    Status status = parse_raw_into("a.js", region->bytes, length, SmallRegion::METADATA, options,
                                   FrameForm::Graphical);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().status, napi_generic_failure);
    EXPECT_EQ(status.error().message, "Raw transfer buffer is too small for this source");
    // No result is claimed for the overwritten arena.
    EXPECT_EQ(region->result(), 0u);
  }

  const std::uint32_t again = put_source(region->bytes, "let b = 2;");
  ASSERT_TRUE(parse_raw_into("a.js", region->bytes, again, SmallRegion::METADATA, options,
                             FrameForm::Graphical)
                  .ok());
  const auto* raw = reinterpret_cast<const RawResult*>(region->bytes + region->result());
  EXPECT_EQ(raw->program.body.len, 1u);
}

// Every arena size from the smallest up to the first that fits: the arena
// runs out in each stage in turn (parse, semantic errors, error records and
// their frames, offsets, module, result), and each such call fails alone,
// claims no result and leaves nothing behind (the sanitizers watch the
// heap); the first size that fits gives the same result as a large one.
TEST(ParseRawInto, TheArenaMayRunOutAnywhere) {
  auto region = std::make_unique<SmallRegion>();
  ParserOptions options;
  options.show_semantic_errors = true;
  const std::string text =
      "import a, { b as c } from 'm'; export { c as d }; export * from 'n'; export default 1n;\n"
      "let é = import('x'), f = import.meta; /* ü */ // c\n"
      "a ?? b || c; let g: T<U> = /x/v as V; `${é}`; let g; c || d ?? e;\n";
  const std::uint32_t length = put_source(region->bytes, text);
  ASSERT_TRUE(parse_raw_into("a.ts", region->bytes, length, SmallRegion::METADATA, options,
                             FrameForm::Graphical)
                  .ok());
  const auto* full = reinterpret_cast<const RawResult*>(region->bytes + region->result());
  const std::uint32_t errors = full->errors.len;
  const std::uint32_t comments = full->comments.len;
  const std::uint32_t imports = full->module.static_imports.len;
  const std::uint32_t exports = full->module.static_exports.len;
  const std::uint32_t statements = full->program.body.len;
  ASSERT_GE(errors, 3u);

  const std::size_t arena_start = (length + 15) & ~std::size_t{15};
  int failures = 0;
  for (std::size_t metadata = arena_start + sizeof(ArenaChunkFooter);
       metadata <= SmallRegion::METADATA; metadata += 16) {
    std::memset(region->bytes + metadata, 0xA5, 16);
    Status status =
        parse_raw_into("a.ts", region->bytes, length, metadata, options, FrameForm::Graphical);
    std::uint32_t result;
    std::memcpy(&result, region->bytes + metadata + 8, 4);
    if (!status.ok()) {
      ASSERT_EQ(status.error().message, "Raw transfer buffer is too small for this source")
          << metadata;
      ASSERT_EQ(result, 0u) << metadata;
      failures++;
      continue;
    }
    const auto* raw = reinterpret_cast<const RawResult*>(region->bytes + result);
    EXPECT_EQ(raw->errors.len, errors);
    EXPECT_EQ(raw->comments.len, comments);
    EXPECT_EQ(raw->module.static_imports.len, imports);
    EXPECT_EQ(raw->module.static_exports.len, exports);
    EXPECT_EQ(raw->program.body.len, statements);
    break;
  }
  EXPECT_GT(failures, 100);
}

TEST(CopyRawResult, TheSourceAndEverythingFromTheResultOnAndNothingElse) {
  // A parse in a region of its own, copied into the caller's buffer: the
  // bytes a reader reads arrive, the caller's others stay as they were.
  std::optional<RawRegion> own = RawRegion::take();
  std::optional<RawRegion> caller = RawRegion::take();
  ASSERT_TRUE(own.has_value() && caller.has_value());
  const std::string source = "let a = [1, 2, 3]; // é\nexport { a };";
  const std::uint32_t length = put_source(own->data(), source);
  ParserOptions options;
  ASSERT_TRUE(
      parse_raw_impl("a.js", own->data(), RAW_BUFFER_SIZE, length, options, FrameForm::Graphical)
          .ok());
  const auto result = read_at<std::uint32_t>(own->data(), RAW_METADATA_OFFSET + 8);
  ASSERT_NE(result, 0u);
  std::memset(caller->data(), 'x', length + 64);
  copy_raw_result(own->data(), caller->data(), length);
  EXPECT_EQ(std::memcmp(caller->data(), source.data(), length), 0);
  EXPECT_EQ(caller->data()[length], 'x');
  EXPECT_EQ(std::memcmp(caller->data() + result, own->data() + result, RAW_BUFFER_SIZE - result),
            0);

  // A parse that failed leaves no result in its region, and none is copied.
  own->data()[0] = 0xFF;
  ASSERT_FALSE(
      parse_raw_impl("a.js", own->data(), RAW_BUFFER_SIZE, length, options, FrameForm::Graphical)
          .ok());
  copy_raw_result(own->data(), caller->data(), length);
  EXPECT_EQ(read_at<std::uint32_t>(caller->data(), RAW_METADATA_OFFSET + 8), 0u);
  EXPECT_EQ(caller->data()[0], 'l');
}

TEST(ParseRawInto, BytesThatAreNoUtf8AreRefusedLeavingNoResult) {
  auto region = std::make_unique<SmallRegion>();
  ParserOptions options;
  const std::uint32_t length = put_source(region->bytes, "let a = 1;");
  ASSERT_TRUE(parse_raw_into("a.js", region->bytes, length, SmallRegion::METADATA, options,
                             FrameForm::Graphical)
                  .ok());
  const std::uint32_t result = region->result();
  region->bytes[4] = 0xFF;
  Status status = parse_raw_into("a.js", region->bytes, length, SmallRegion::METADATA, options,
                                 FrameForm::Graphical);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().status, napi_invalid_arg);
  EXPECT_EQ(status.error().message, "Source text is not valid UTF-8");
  // The last result was of other bytes: the region holds none now, and its
  // arena is as it was.
  EXPECT_NE(result, 0u);
  EXPECT_EQ(region->result(), 0u);
}

}  // namespace
}  // namespace zyf::napi
