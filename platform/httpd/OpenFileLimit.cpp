/*
 * Fits the connection count to the descriptors the process may open: the soft limit is raised
 * first, and the count shrinks only when that falls short.
 */
#include "platform/httpd/OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>

namespace qs {
namespace {

constexpr rlim_t kFilesPerConnection = 2;
// The listener, the polling threads' epoll and wake-up files, the logs, the extension's own.
constexpr rlim_t kOtherFiles = 64;

}  // namespace

FileLimitFit FitConnectionsToFileLimit(unsigned connections) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return {connections, 0};
  const rlim_t needed = rlim_t{connections} * kFilesPerConnection + kOtherFiles;
  if (limit.rlim_cur < needed) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(needed, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur >= needed) return {connections, limit.rlim_cur};
  // With a soft limit of 256, (256 - 64) / 2 = 96 connections fit. At 64 or below the unsigned
  // subtraction would wrap, so 0 stands in and becomes 1 below.
  rlim_t fitting =
      limit.rlim_cur > kOtherFiles ? (limit.rlim_cur - kOtherFiles) / kFilesPerConnection : 0;
  return {static_cast<unsigned>(std::max<rlim_t>(fitting, 1)), limit.rlim_cur};
}

}  // namespace qs
