// The pages of the controls tests, each a page module with its design (<Page>.form) and its
// template (<Page>.html beside the extension library):
//
//   Controls  every standard control laid out on a grid, a panel holding a label, a push button
//             whose glyph comes from an image list, and an edit that the template's tag creates
//             on a visitor's first request
//   Menus     a two-level popup menu opened by a button (on mouse-over) and a label (on click),
//             with a disabled item, a separator, an item with a URL and one whose OnClick says so
//             in the label Result
//
//   InitWeb();
//   InitializeControls();
//   InitializeControlPages();   // the designs and a page-module factory per page
#pragma once

#include "framework/pages/WebPageModule.h"

namespace qs {

class TControls : public TcxWebPageModule {
  QS_CLASS(TControls)
 public:
  using TcxWebPageModule::TcxWebPageModule;
};

class TcxWebLabel;

class TMenus : public TcxWebPageModule {
  QS_CLASS(TMenus)
 public:
  using TcxWebPageModule::TcxWebPageModule;

  // The designed label that says which item was chosen.
  TcxWebLabel* Result = nullptr;

  // OnClick of the menu item Open: Result says that Open was chosen.
  void OpenClick(TObject* sender);
};

// Registers the designs (once per process) and, when the platform's request handler exists, a
// page-module factory for each page (published, wcaCache).
void InitializeControlPages();

}  // namespace qs
