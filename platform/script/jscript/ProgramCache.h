// The compiled programs of one heap, by their whole text: the bytecode of the programs used
// last, so that a page run again loads its program instead of compiling it.
//
//   ProgramCache cache(64);
//   if (const std::string* bytecode = cache.Find(text)) ...;  // now the most recent entry
//   cache.Add(text, std::move(bytecode));                      // may drop the oldest
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qs::jscript {

class ProgramCache {
 public:
  explicit ProgramCache(size_t capacity) : capacity_(capacity) {}

  // The bytecode of the program text, or nullptr; a hit makes it the most recently used.
  const std::string* Find(std::string_view text);
  // Keeps the bytecode of the text, dropping the least recently used entry when full.
  void Add(std::string text, std::string bytecode);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    std::string bytecode;
  };
  size_t capacity_;
  std::list<Entry> entries_;  // the most recently used first
  // Keys view the texts of the entries, which a list never moves.
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

}  // namespace qs::jscript
