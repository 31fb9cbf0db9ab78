#include "platform/rtl/HandleStream.h"

#include <unistd.h>

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/RetryOnInterrupt.h"

namespace qs {

size_t THandleStream::Read(void* buffer, size_t count) {
  if (pos_ >= size_) return 0;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, size_ - pos_));
  const ssize_t n =
      RetryOnInterrupt([&] { return ::pread(fd_, buffer, wanted, static_cast<off_t>(pos_)); });
  // The stream promised size bytes: a file that ends early is as broken as a failed read.
  if (n <= 0 && wanted > 0) throw EReadError(msg::kReadError);
  pos_ += static_cast<uint64_t>(n);
  return static_cast<size_t>(n);
}

size_t THandleStream::Write(const void*, size_t) {
  throw EWriteError(msg::kWriteError);
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? static_cast<int64_t>(pos_)
                                                          : static_cast<int64_t>(size_);
  const int64_t target = base + offset;
  // Same error as the other streams give for a position before the beginning.
  if (target < 0) throw EStreamError(msg::kReadError);
  pos_ = static_cast<uint64_t>(target);
  return target;
}

}  // namespace qs
