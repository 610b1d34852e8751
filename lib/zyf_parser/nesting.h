// The tree-height accounting of the nesting limit: how high a subtree rose,
// chains built in loops, and constructs whose recursion costs several
// levels' share of the stack.
#pragma once

#include <cstdint>

#include "zyf_parser/parser.h"

namespace zyf {

// Measures the height of the subtree parsed while it lives: how far the
// nesting depth rose above the depth at its creation.
class HeightProbe {
 public:
  explicit HeightProbe(Parser& parser) : parser_(parser), saved_peak_(parser.depth_peak) {
    parser.depth_peak = parser.depth;
  }
  HeightProbe(const HeightProbe&) = delete;
  HeightProbe& operator=(const HeightProbe&) = delete;
  ~HeightProbe() {
    if (saved_peak_ > parser_.depth_peak) parser_.depth_peak = saved_peak_;
  }
  // The height so far; the probe keeps measuring.
  std::uint32_t height() const { return parser_.depth_peak - parser_.depth; }

 private:
  Parser& parser_;
  std::uint32_t saved_peak_;
};

// The height of a node chain built in a loop rather than by recursion
// (`a + b + c`, `a.b.c`, `f()()`): the parser's stack stays flat, and every
// later walk follows the chain's spine in a loop too (the schema names each
// record's spine), so a link costs no level: the chain reaches as deep as
// its deepest other child.
class ChainHeight {
 public:
  ChainHeight(Parser& parser, std::uint32_t head_height) : parser_(parser), height_(head_height) {}

  // One more node over the chain, whose other children reach `levels` below
  // it (a child parsed through a guarded entry counts that entry's level; a
  // leaf parsed directly reaches one level below). False when the chain
  // passes the limit: the fatal error is recorded and the caller stops.
  bool grow(std::uint32_t levels) {
    if (levels <= height_) [[likely]]
      return true;
    height_ = levels;
    const std::uint32_t level = parser_.depth + height_;
    // A level past the cap never counts in a measured height (DepthGuard).
    if (level > parser_.peak_cap) [[unlikely]]
      return level > MAX_NESTING_DEPTH ? exceeded() : true;
    parser_.reach_depth_within_cap(level);
    return true;
  }

 private:
  [[gnu::cold]] [[gnu::noinline]] bool exceeded() {
    parser_.set_nesting_error();
    return false;
  }

  Parser& parser_;
  std::uint32_t height_;
};

// Extra levels of nesting for a construct whose recursion costs more stack
// than one level's share: the limit bounds the stack a parse may use, so
// a level that takes two or three times the common frame counts as much.
class ExtraNesting {
 public:
  ExtraNesting(Parser& parser, std::uint32_t levels) : parser_(parser), levels_(levels) {
    parser.depth += levels;
    exceeded_ = parser.depth > MAX_NESTING_DEPTH;
    if (exceeded_) [[unlikely]] {
      report();
    } else {
      parser.reach_depth(parser.depth);
    }
  }
  ExtraNesting(const ExtraNesting&) = delete;
  ExtraNesting& operator=(const ExtraNesting&) = delete;
  ~ExtraNesting() { parser_.depth -= levels_; }
  bool exceeded() const { return exceeded_; }

 private:
  [[gnu::cold]] [[gnu::noinline]] void report() { parser_.set_nesting_error(); }

  Parser& parser_;
  std::uint32_t levels_;
  bool exceeded_;
};

}  // namespace zyf
