// Repeats a system call that a signal interrupted before it did anything (-1 with EINTR).
//
//   ssize_t n = RetryOnInterrupt([&] { return ::pread(fd, buffer, size, offset); });
#pragma once

#include <cerrno>

namespace qs {

template <class Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace qs
