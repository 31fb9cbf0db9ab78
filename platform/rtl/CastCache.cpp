/*
 * Stores the target offset found for a type and part offset in a fixed table, where threads claim
 * empty slots by compare-and-swap instead of a lock. When no slot can be claimed, the answer is
 * dropped.
 */
#include "platform/rtl/detail/CastCache.h"

namespace qs::detail {

void CastCache::Remember(const std::type_info& whole, std::ptrdiff_t part, std::ptrdiff_t target) {
  if (part < INT32_MIN || part > INT32_MAX || target < INT32_MIN || target > INT32_MAX) return;
  for (std::size_t i = 0, slot = Start(whole, part); i < kSlots; ++i, slot = (slot + 1) % kSlots) {
    Slot& s = slots_[slot];
    State state = s.state.load(std::memory_order_acquire);
    if (state == State::kFilled && s.whole == &whole && s.part == part) return;
    // Another thread may fill the same answer into a later slot meanwhile: two equal entries.
    if (state != State::kEmpty ||
        !s.state.compare_exchange_strong(state, State::kFilling, std::memory_order_acquire))
      continue;
    s.whole = &whole;
    s.part = static_cast<int32_t>(part);
    s.target = static_cast<int32_t>(target);
    // Release order makes the three fields visible to whoever acquires kFilled.
    s.state.store(State::kFilled, std::memory_order_release);
    return;
  }
}

}  // namespace qs::detail
