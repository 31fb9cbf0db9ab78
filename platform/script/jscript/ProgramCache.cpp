/*
 * Orders the entries in a list by last use and finds them through an index of iterators into it.
 */
#include "platform/script/jscript/ProgramCache.h"

namespace qs::jscript {

const std::string* ProgramCache::Find(std::string_view text) {
  const auto found = index_.find(text);
  if (found == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return &found->second->bytecode;
}

void ProgramCache::Add(std::string text, std::string bytecode) {
  if (capacity_ == 0 || index_.contains(text)) return;
  if (entries_.size() == capacity_) {
    // Erased from the index first, as its key views the text that pop_back destroys.
    index_.erase(entries_.back().text);
    entries_.pop_back();
  }
  entries_.push_front({std::move(text), std::move(bytecode)});
  index_.emplace(entries_.front().text, entries_.begin());
}

}  // namespace qs::jscript
