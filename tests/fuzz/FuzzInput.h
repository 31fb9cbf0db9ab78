// What the fuzz targets share: reading an input in pieces, telling a refusal of damaged input
// from a fault, and the page-state key.
//
//   FuzzInput input(data, size);
//   std::string_view contentType = input.Line();   // up to the first line feed
//   std::string_view body = input.Rest();
//   Chunker chunker(input.All());
//   FeedInChunks(body, chunker, [&](std::string_view chunk) { reader.Feed(chunk); });
//   IgnoringRefusals([&] { Parse(body); });        // the platform's errors are answers
//   WithoutRefusal("own output", [&] { Parse(Print(body)); });   // here they are faults
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string_view>

#include "platform/rtl/Exceptions.h"

namespace qs::fuzz {

// The page-state key of the unit tests, set for the targets that seal states, so that states
// sealed by hand (and in seeds) verify as the server's own.
inline constexpr const char* kTestStateKey =
    "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

// An input read from its front.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size)
      : all_(reinterpret_cast<const char*>(data), size), rest_(all_) {}

  // The text up to the next line feed (without it), or all that is left.
  std::string_view Line() {
    const size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return line;
  }
  // The next byte, 0 at the end.
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // What is left.
  std::string_view Rest() const { return rest_; }
  // The whole input.
  std::string_view All() const { return all_; }

 private:
  std::string_view all_;
  std::string_view rest_;
};

// Chunk sizes that change with the input: mostly a few bytes, so that delimiters, line breaks
// and header lines are split everywhere, sometimes hundreds.
class Chunker {
 public:
  explicit Chunker(std::string_view input) : random_(std::hash<std::string_view>()(input)) {}
  size_t Next() {
    static constexpr size_t kLimits[] = {4, 80, 600};
    return 1 + random_() % kLimits[random_() % 3];
  }

 private:
  std::minstd_rand random_;
};

// Hands the bytes to feed in the chunker's chunks.
template <class Feed>
void FeedInChunks(std::string_view body, Chunker& chunker, Feed&& feed) {
  for (size_t pos = 0; pos < body.size();) {
    const size_t size = std::min(chunker.Next(), body.size() - pos);
    feed(body.substr(pos, size));
    pos += size;
  }
}

// Stops the run with the message: the input broke a promise of the code under test.
[[noreturn]] inline void Fault(const char* what) {
  std::fprintf(stderr, "fuzz fault: %s\n", what);
  std::abort();
}

inline void Expect(bool holds, const char* what) {
  if (!holds) Fault(what);
}

// Runs the action. The platform's exceptions are how damaged input is refused, but an assertion
// failure says that input reached what no input may reach; any other exception escapes and ends
// the run as a crash.
template <class Action>
void IgnoringRefusals(Action&& action) {
  try {
    action();
  } catch (const EAssertionFailed& e) {
    std::fprintf(stderr, "fuzz fault: assertion failed: %s\n", e.Message().c_str());
    std::abort();
  } catch (const Exception&) {
  }
}

// Runs the action on what the code under test made itself, which it must take: any exception is
// a fault. Returns what the action returns.
template <class Action>
auto WithoutRefusal(const char* what, Action&& action) {
  try {
    return action();
  } catch (const Exception& e) {
    std::fprintf(stderr, "fuzz fault: %s refused: %s: %s\n", what, e.ClassName(),
                 e.Message().c_str());
    std::abort();
  }
}

}  // namespace qs::fuzz
