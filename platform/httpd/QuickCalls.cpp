#include "platform/httpd/QuickCalls.h"

namespace qs {

uint64_t CallKind(std::string_view method, std::string_view path) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto add = [&hash](std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  };
  add(method);
  add(" ");
  add(path);
  // The slot index takes the low bits and the tag the high ones: mix them so both vary.
  return hash ^ (hash >> 29);
}

bool QuickCalls::Trusted(uint64_t kind) const {
  uint64_t slot = Slot(kind).load(std::memory_order_relaxed);
  return Tag(slot) == Tag(kind) && (slot & 0xFF) >= kQuickInARow;
}

void QuickCalls::Note(uint64_t kind, std::chrono::nanoseconds elapsed) {
  std::atomic<uint64_t>& slot = Slot(kind);
  uint64_t seen = slot.load(std::memory_order_relaxed);
  uint64_t inARow = Tag(seen) == Tag(kind) ? seen & 0xFF : 0;
  if (elapsed >= limit_) {
    inARow = 0;
  } else if (inARow < kQuickInARow) {
    ++inARow;
  }
  slot.store(Tag(kind) | inARow, std::memory_order_relaxed);
}

}  // namespace qs
