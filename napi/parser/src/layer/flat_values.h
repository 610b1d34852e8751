// Lists of small objects of fixed shapes (the comments, the module record)
// handed to JavaScript as one array of numbers and one text, from which a
// function of ours builds the objects with literals. Made one property at
// a time through Node-API, each object cost a string lookup per key and a
// change of hidden class per property: the module record of a file of
// thirteen imports took as long as the parse of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layer/status.h"

namespace zyf::napi {

// The shapes the builders know; the order of what each reads is in
// flat_values.cpp, beside the function that reads it.
enum class FlatShape { Comments, Module };

class FlatValues {
 public:
  // What stands for an absent string or number.
  static constexpr std::uint32_t NONE = 0xFFFFFFFF;

  void number(std::uint32_t value) { words_.push_back(value); }
  void flag(bool value) { words_.push_back(value ? 1 : 0); }
  // Two words: the string's range of UTF-16 units in the text.
  void string(std::string_view text);
  void no_string() {
    words_.push_back(NONE);
    words_.push_back(0);
  }

  const std::vector<std::uint32_t>& words() const { return words_; }
  const std::string& text() const { return text_; }

 private:
  std::vector<std::uint32_t> words_;
  std::string text_;
  std::uint32_t units_ = 0;
};

struct EnvironmentData;

// Makes the builders when the environment registers the module, before
// code that loads later can change the built-ins they call. A host that
// cannot run them leaves them unmade.
void make_flat_builders(napi_env env, EnvironmentData& data);

// Whether this environment has the builders; without them the caller
// takes its one-object-at-a-time road.
bool flat_builders_available(napi_env env);

// The objects of `shape` that `values` describe. Needs
// flat_builders_available.
Result<napi_value> build_flat(napi_env env, FlatShape shape, const FlatValues& values);

}  // namespace zyf::napi
