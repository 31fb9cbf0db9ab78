// IcxWebMenu and IcxWebMenuDesignerNotify: what a popup menu offers its items and renderer, and
// the change hook a design environment may give a menu.
//
//   if (auto* menu = As<IcxWebMenu>(component)) menu->GetMenuHelper().RootItem().FindItem("Open");
#pragma once

namespace qs {

class TcxWebMenuHelper;

class IcxWebMenu {
 public:
  virtual ~IcxWebMenu() = default;
  // The helper holding the menu's item tree, pictures and separators.
  virtual TcxWebMenuHelper& GetMenuHelper() = 0;
  // The z-index base of the menu's layers.
  virtual int GetZIndex() const = 0;
};

// Offered by a menu under design: its items call it after every change.
class IcxWebMenuDesignerNotify {
 public:
  virtual ~IcxWebMenuDesignerNotify() = default;
  virtual void MenuChanged() = 0;
};

}  // namespace qs
