// The memory behind As: what dynamic_cast answered for one pair of static types, per dynamic
// type of the object cast.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace qs::detail {

// The answer of dynamic_cast<T*>(U* p) depends only on the class of the whole object p belongs
// to and on where in it the U part p points at lies (a class may hold several U parts). So it
// is one offset from the whole object, or "no T", per (class, U part): found again here without
// walking the class hierarchy, which costs a thousand instructions and more for the many
// interfaces web components implement. One cache serves one (T, U) pair and is shared by every
// thread: a slot, once filled, never changes, and a thread that finds a slot being filled casts
// the slow way instead of waiting.
class CastCache {
 public:
  // The offset of a failed cast.
  static constexpr std::ptrdiff_t kFails = INT32_MIN;

  constexpr CastCache() = default;
  CastCache(const CastCache&) = delete;
  CastCache& operator=(const CastCache&) = delete;

  // True when the cast from the part at offset part of a whole object of the class is known;
  // then target is the offset of its result in the whole object, or kFails.
  bool Find(const std::type_info& whole, std::ptrdiff_t part, std::ptrdiff_t& target) const {
    for (std::size_t i = 0, slot = Start(whole, part); i < kSlots;
         ++i, slot = (slot + 1) % kSlots) {
      const Slot& s = slots_[slot];
      const State state = s.state.load(std::memory_order_acquire);
      if (state == State::kEmpty) return false;
      if (state == State::kFilled && s.whole == &whole && s.part == part) {
        target = s.target;
        return true;
      }
    }
    return false;
  }

  // Remembers the answer; nothing when every slot is taken, or offsets lie outside 32 bits.
  void Remember(const std::type_info& whole, std::ptrdiff_t part, std::ptrdiff_t target);

 private:
  enum class State : uint8_t { kEmpty, kFilling, kFilled };
  struct Slot {
    std::atomic<State> state{State::kEmpty};
    int32_t part = 0;
    int32_t target = 0;
    const std::type_info* whole = nullptr;
  };
  // Far more classes than any pair of types meets in this system.
  static constexpr std::size_t kSlots = 64;

  static std::size_t Start(const std::type_info& whole, std::ptrdiff_t part) {
    const auto bits = reinterpret_cast<std::uintptr_t>(&whole);
    return ((bits >> 4) ^ (bits >> 10) ^ static_cast<std::size_t>(part)) % kSlots;
  }

  Slot slots_[kSlots];
};

}  // namespace qs::detail
