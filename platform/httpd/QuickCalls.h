// Which kinds of handler call have been quick lately, so that the polling thread that read the
// request may run the call itself instead of handing it to a worker: a call on the polling thread
// holds up every other connection of that thread while it runs. A kind is trusted only after a
// few quick calls in a row and loses that with its first slow one, so a page that turns slow
// holds up the others once, not for every call.
//
//   QuickCalls quick(std::chrono::milliseconds(1));
//   uint64_t kind = CallKind(request.method, request.path);
//   bool here = quick.Trusted(kind);
//   ... run the call, here or on a worker ...
//   quick.Note(kind, elapsed);
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace qs {

// A kind of call: a hash of the method and the decoded path.
uint64_t CallKind(std::string_view method, std::string_view path);

class QuickCalls {
 public:
  // Quick calls in a row before a kind is trusted.
  static constexpr unsigned kQuickInARow = 4;

  // Calls shorter than `limit` count as quick.
  explicit QuickCalls(std::chrono::nanoseconds limit) : limit_(limit) {}

  // Whether the last kQuickInARow calls of the kind were all quick. Kinds never seen, or pushed
  // out of the table by others, are not trusted.
  bool Trusted(uint64_t kind) const;
  // Notes how long a call of the kind ran. Safe from any thread; of calls noted at the same time
  // for kinds sharing a slot, one may be lost, which only delays trust.
  void Note(uint64_t kind, std::chrono::nanoseconds elapsed);

 private:
  // A slot holds the kind's upper bits and its quick calls in a row (up to kQuickInARow) in the
  // low byte: one atomic word, no lock.
  static constexpr size_t kSlots = 1024;
  static uint64_t Tag(uint64_t kind) { return kind & ~uint64_t{0xFF}; }
  std::atomic<uint64_t>& Slot(uint64_t kind) { return slots_[kind % kSlots]; }
  const std::atomic<uint64_t>& Slot(uint64_t kind) const { return slots_[kind % kSlots]; }

  const std::chrono::nanoseconds limit_;
  std::array<std::atomic<uint64_t>, kSlots> slots_{};
};

}  // namespace qs
