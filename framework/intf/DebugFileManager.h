// The marker of the debug server's own file manager: a development file-manager hook that
// offers it only serves the debugger's template and does not qualify the framework's names.
#pragma once

namespace qs {

class IcxWebDebugFileManager {
 public:
  virtual ~IcxWebDebugFileManager() = default;
};

}  // namespace qs
