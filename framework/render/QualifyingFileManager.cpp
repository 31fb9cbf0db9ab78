/*
 * Asks the platform for its file manager and turns one that also offers the debug interface into
 * null, so callers need a single null test.
 */
#include "framework/render/QualifyingFileManager.h"

#include "framework/intf/DebugFileManager.h"
#include "platform/web/LocateFile.h"

namespace qs {

std::shared_ptr<IWebFileManager> QualifyingFileManager() {
  std::shared_ptr<IWebFileManager> manager = WebFileManager();
  if (manager == nullptr || dynamic_cast<IcxWebDebugFileManager*>(manager.get()) != nullptr)
    return nullptr;
  return manager;
}

}  // namespace qs
