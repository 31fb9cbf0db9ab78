// The control page of the controls tests: a page module (design Controls.form, template
// Controls.html beside the extension library) with every standard control laid out on a grid,
// a panel holding a label, a push button whose glyph comes from an image list, and an edit that
// the template's tag creates on a visitor's first request.
//
//   InitWeb();
//   InitializeControls();
//   InitializeControlPages();   // the design and the page-module factory for "Controls.html"
#pragma once

#include "framework/pages/WebPageModule.h"

namespace qs {

class TControls : public TcxWebPageModule {
  QS_CLASS(TControls)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

// Registers the design (once per process) and, when the platform's request handler exists, the
// page-module factory of TControls (published, wcaCache).
void InitializeControlPages();

}  // namespace qs
