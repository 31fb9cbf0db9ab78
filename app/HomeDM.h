// Unit HomeDM: the application's home module, TcxWebHomeDataModule2, an empty designed home
// module (HomeDM.form) that brings the framework's application services into every request.
//
//   InitWeb();
//   InitializeHomeDM();   // the unit's initialisation: registers the home-module factory
#pragma once

#include "framework/pages/WebHomeDataModule.h"

namespace qs {

class TcxWebHomeDataModule2 : public TcxWebHomeDataModule {
  QS_CLASS(TcxWebHomeDataModule2)
 public:
  using TcxWebHomeDataModule::TcxWebHomeDataModule;
};

// Registers the design (once per process) and, when the platform's request handler exists, a
// home-module factory for TcxWebHomeDataModule2 that caches its modules (wcaCache).
void InitializeHomeDM();

}  // namespace qs
