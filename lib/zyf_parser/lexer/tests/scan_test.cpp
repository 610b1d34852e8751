// The fast and the plain body of every byte scan agree, and neither reads
// past the end (the sanitizer build checks the reads).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "zyf_parser/lexer/scan.h"

namespace zyf {
namespace {

// Compares two bodies of each byte scan on random buffers and requires the same stopping pointer
// from both. check_agreement does this for any byte set with a fast and a plain body; the
// identifier and comment-end scans have functions of their own and get their own loops. The
// generators have fixed seeds, so a failure comes back on the next run. The last test leaves
// chance out and tries all 256 byte values.
template <class Set>
void check_agreement(const char* name) {
  std::mt19937 rng(42);
  // The high bytes are negative where char is signed, which a comparison in a scan could get
  // wrong.
  const char alphabet[] = {'a', 'Z',  '0',  '$',    '_',    ' ',    '\t',  '\n', '\r',
                           '"', '\'', '\\', '`',    '*',    '/',    '<',   '>',  '{',
                           '}', '$',  '-',  '\x80', '\xE2', '\xEF', '\xFF'};
  for (int round = 0; round < 2000; ++round) {
    std::size_t len = rng() % 80;
    // Exactly `len` bytes on the heap, so an over-read is caught.
    auto buf = std::make_unique<char[]>(len == 0 ? 1 : len);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
    // Mostly one byte, so that long runs reach the block loop.
    char filler = alphabet[pick(rng)];
    // About one byte in eight is drawn anew. If the filler is a stop byte for the set, the scan
    // ends at once instead, so both extremes occur.
    for (std::size_t i = 0; i < len; ++i) buf[i] = rng() % 8 == 0 ? alphabet[pick(rng)] : filler;
    // Starting at each offset varies both the alignment and the length of the tail. The last start
    // equals the end and checks the empty range.
    for (std::size_t from = 0; from <= len; ++from) {
      const char* end = buf.get() + len;
      EXPECT_EQ(scan::find_fast<Set>(buf.get() + from, end),
                scan::find_plain<Set>(buf.get() + from, end))
          << name << " round " << round << " from " << from;
    }
  }
}

TEST(Scan, FastAndPlainBodiesAgree) {
  // Each call seeds its generator anew, so all the sets are tried on the same buffers. A new set
  // is covered once it has a line here.
  check_agreement<scan::NotIdentifierPart>("identifier");
  check_agreement<scan::NotLineBreakRun>("line breaks");
  check_agreement<scan::NotSpaceOrTab>("spaces and tabs");
  check_agreement<scan::StringDouble>("string");
  check_agreement<scan::StringSingleEscaped>("escaped string");
  check_agreement<scan::Template>("template");
  check_agreement<scan::TemplateCooked>("cooked template");
  check_agreement<scan::LineComment>("line comment");
  check_agreement<scan::BlockComment>("block comment");
  check_agreement<scan::JsxText>("jsx text");
}

TEST(Scan, IdentifierEndAgreesWithThePlainBody) {
  std::mt19937 rng(11);
  // Holds the bytes just outside the ranges of letters and digits, such as the backtick before
  // `a`, `{` after `z`, `/` before `0` and `:` after `9`, where a range test that is off by one
  // would show.
  const char alphabet[] = {'a', 'z', 'A', 'Z', '0', '9',  '$',    '_',    '`',   '@',
                           '[', '{', '/', ':', ' ', '\\', '\x80', '\xE2', '\xFF'};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
  for (int round = 0; round < 2000; ++round) {
    std::size_t len = rng() % 80;
    auto buf = std::make_unique<char[]>(len == 0 ? 1 : len);
    for (std::size_t i = 0; i < len; ++i) buf[i] = rng() % 12 == 0 ? alphabet[pick(rng)] : 'q';
    const char* end = buf.get() + len;
    for (std::size_t from = 0; from <= len; ++from) {
      EXPECT_EQ(scan::find_identifier_end(buf.get() + from, end),
                scan::find_plain<scan::NotIdentifierPart>(buf.get() + from, end))
          << "round " << round << " from " << from;
    }
  }
}

TEST(Scan, CommentEndFastAndPlainAgree) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::size_t len = rng() % 70;
    auto buf = std::make_unique<char[]>(len == 0 ? 1 : len);
    // A third of the bytes are a star or a slash, so closing pairs, runs of stars and a star as
    // the last byte all turn up, with the pair sometimes split between two blocks.
    for (std::size_t i = 0; i < len; ++i) buf[i] = "*/a"[rng() % 3 == 0 ? rng() % 2 : 2];
    const char* end = buf.get() + len;
    for (std::size_t from = 0; from <= len; ++from) {
      EXPECT_EQ(scan::find_comment_end(buf.get() + from, end),
                scan::find_comment_end_plain(buf.get() + from, end));
    }
  }
}

TEST(Scan, IdentifierClassIsExact) {
  for (int b = 0; b < 256; ++b) {
    bool part = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                b == '$' || b == '_';
    EXPECT_EQ(scan::NotIdentifierPart::scalar(static_cast<std::uint8_t>(b)), !part) << b;
    char block[16];
    // Sixteen equal bytes make the result plain: the scan returns the start if the byte ends a
    // name and a later pointer if it does not.
    for (char& c : block) c = static_cast<char>(b);
    EXPECT_EQ(scan::find_fast<scan::NotIdentifierPart>(block, block + 16) == block, !part) << b;
    EXPECT_EQ(scan::find_identifier_end(block, block + 16) == block, !part) << b;
  }
}

}  // namespace
}  // namespace zyf
