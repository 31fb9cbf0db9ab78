#include "platform/rtl/Sync.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

// The read locks a thread holds, per lock; `shared` when the system lock is held for them
// (not when they were taken while writing).
struct HeldReads {
  const TMultiReadExclusiveWriteSynchronizer* lock;
  int depth;
  bool shared;
};

// Few locks are held at once, so a small array will do. It must stay trivially destructible: a
// thread-local object with a destructor would keep the library loaded for as long as the thread
// lives (the C library then ignores dlclose), and servers keep their threads.
constexpr size_t kMaxHeldLocks = 16;
thread_local HeldReads heldReads[kMaxHeldLocks];
thread_local size_t heldCount = 0;

HeldReads* HeldBy(const TMultiReadExclusiveWriteSynchronizer* lock) {
  HeldReads* end = heldReads + heldCount;
  HeldReads* found =
      std::find_if(heldReads, end, [lock](const HeldReads& held) { return held.lock == lock; });
  return found == end ? nullptr : found;
}

void AddHeld(const HeldReads& held) {
  heldReads[heldCount++] = held;
}

void RemoveHeld(const HeldReads* held) {
  HeldReads* at = heldReads + (held - heldReads);
  std::copy(at + 1, heldReads + heldCount, at);
  --heldCount;
}

// The system lock fails only on misuse this class rules out, or when it runs out of readers.
void Check(int error) {
  if (error != 0) throw EInvalidOperation(std::string("Read-write lock: ") + std::strerror(error));
}

}  // namespace

TMultiReadExclusiveWriteSynchronizer::TMultiReadExclusiveWriteSynchronizer() {
  pthread_rwlockattr_t attributes;
  pthread_rwlockattr_init(&attributes);
  // Writers before new readers; re-entry never reaches the system lock, so the non-recursive
  // kind is safe.
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  pthread_rwlock_init(&lock_, &attributes);
  pthread_rwlockattr_destroy(&attributes);
}

TMultiReadExclusiveWriteSynchronizer::~TMultiReadExclusiveWriteSynchronizer() {
  pthread_rwlock_destroy(&lock_);
}

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
  if (HeldReads* held = HeldBy(this)) {
    ++held->depth;
    return;
  }
  if (heldCount == kMaxHeldLocks) throw EInvalidOperation(msg::kTooManyReadLocks);
  const bool writing = IsWriter();
  if (!writing) Check(pthread_rwlock_rdlock(&lock_));
  AddHeld({this, 1, !writing});
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
  HeldReads* held = HeldBy(this);
  if (held == nullptr) throw EInvalidOperation(msg::kLockNotHeld);
  if (--held->depth > 0) return;
  const bool shared = held->shared;
  RemoveHeld(held);
  if (shared) pthread_rwlock_unlock(&lock_);
}

void TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
  if (IsWriter()) {
    ++writeDepth_;
    return;
  }
  if (HeldBy(this) != nullptr) throw EInvalidOperation(msg::kReadLockUpgrade);
  Check(pthread_rwlock_wrlock(&lock_));
  writer_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  writeDepth_ = 1;
}

bool TMultiReadExclusiveWriteSynchronizer::TryBeginWrite() {
  if (IsWriter()) {
    ++writeDepth_;
    return true;
  }
  if (HeldBy(this) != nullptr) throw EInvalidOperation(msg::kReadLockUpgrade);
  const int result = pthread_rwlock_trywrlock(&lock_);
  if (result == EBUSY) return false;
  Check(result);
  writer_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  writeDepth_ = 1;
  return true;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
  if (!IsWriter()) throw EInvalidOperation(msg::kLockNotHeld);
  if (--writeDepth_ > 0) return;
  writer_.store(std::thread::id(), std::memory_order_relaxed);
  pthread_rwlock_unlock(&lock_);
  if (HeldReads* held = HeldBy(this)) {
    Check(pthread_rwlock_rdlock(&lock_));
    held->shared = true;
  }
}

TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace() {
  static TMultiReadExclusiveWriteSynchronizer lock;
  return lock;
}

}  // namespace qs
