// IcxWebDataModule: what the application services call on every framework module of a
// request.
#pragma once

namespace qs {

class IcxWebDataModule {
 public:
  virtual ~IcxWebDataModule() = default;
  // Before the request is handled: the module takes the request, response and session of the
  // current web context.
  virtual void Activate() = 0;
  // After the request: the module lets go of them.
  virtual void Deactivate() = 0;
};

}  // namespace qs
