/*
 * Holds the process-wide file manager behind a mutex. Callers get their own shared_ptr, so a
 * manager in use outlives its replacement.
 */
#include "platform/web/LocateFile.h"

#include <mutex>

namespace qs {
namespace {

struct FileManagerHook {
  std::mutex lock;
  std::shared_ptr<IWebFileManager> manager;
};

FileManagerHook& Hook() {
  // Created on first use, whichever function comes first.
  static FileManagerHook hook;
  return hook;
}

}  // namespace

std::shared_ptr<IWebFileManager> WebFileManager() {
  FileManagerHook& hook = Hook();
  std::lock_guard guard(hook.lock);
  return hook.manager;
}

void SetWebFileManager(std::shared_ptr<IWebFileManager> manager) {
  FileManagerHook& hook = Hook();
  std::lock_guard guard(hook.lock);
  hook.manager = std::move(manager);
}

}  // namespace qs
