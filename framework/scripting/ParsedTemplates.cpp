#include "framework/scripting/ParsedTemplates.h"

#include <list>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace qs {
namespace {

// Enough for every template of an application; a page that writes its template anew for
// every request (as no page should) only cycles the entries.
constexpr size_t kKeptTextBytes = 4 << 20;

class ParsedTemplateCache {
 public:
  std::shared_ptr<const TcxWebScriptParser> Find(std::string_view text) {
    std::shared_lock guard(lock_);
    auto found = entries_.find(text);
    return found != entries_.end() ? found->second : nullptr;
  }

  void Keep(std::string_view text, std::shared_ptr<const TcxWebScriptParser> parsed) {
    if (text.size() > kKeptTextBytes) return;
    std::unique_lock guard(lock_);
    if (entries_.contains(text)) return;
    while (bytes_ + text.size() > kKeptTextBytes) {
      entries_.erase(order_.front());
      bytes_ -= order_.front().size();
      order_.pop_front();
    }
    order_.emplace_back(text);
    entries_.emplace(order_.back(), std::move(parsed));
    bytes_ += text.size();
  }

 private:
  std::shared_mutex lock_;
  // The texts in the order they were kept; the map's keys view them.
  std::list<std::string> order_;
  std::unordered_map<std::string_view, std::shared_ptr<const TcxWebScriptParser>> entries_;
  size_t bytes_ = 0;
};

ParsedTemplateCache& Cache() {
  static ParsedTemplateCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const TcxWebScriptParser> FindParsedTemplate(std::string_view text) {
  return Cache().Find(text);
}

void KeepParsedTemplate(std::string_view text, std::shared_ptr<const TcxWebScriptParser> parsed) {
  Cache().Keep(text, std::move(parsed));
}

}  // namespace qs
