/*
 * Keeps one table of control class descriptors and runs it through the class registry, adding the
 * entries at start-up and removing the same ones at shutdown. Both public functions loop over the
 * table that ControlClasses returns, so a class added there is registered and unregistered without
 * further edits. The table is built on the first call and then reused.
 */
#include "framework/controls/ControlsUnit.h"

#include <array>

#include "framework/controls/WebButton.h"
#include "framework/controls/WebCheckBox.h"
#include "framework/controls/WebComboBox.h"
#include "framework/controls/WebCustomControl.h"
#include "framework/controls/WebEdit.h"
#include "framework/controls/WebFileUpload.h"
#include "framework/controls/WebImage.h"
#include "framework/controls/WebImageList.h"
#include "framework/controls/WebLabel.h"
#include "framework/controls/WebListBox.h"
#include "framework/controls/WebListItems.h"
#include "framework/controls/WebMemo.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPanel.h"
#include "framework/controls/WebPopupMenu.h"
#include "framework/controls/WebRadioGroup.h"
#include "platform/rtl/ClassRegistry.h"

namespace qs {
namespace {

// In registration order; base classes that only others derive from are not named.
const auto& ControlClasses() {
  // The size is written out and must match the entries. More than 18 do not compile, but fewer
  // leave null pointers at the end, which both loops would dereference. Raise the number with each
  // class added.
  static const std::array<const TClassInfo*, 18> classes{
      &TcxWebCustomControl::StaticClass(), &TcxWebLabel::StaticClass(),
      &TcxWebURLLabel::StaticClass(),      &TcxWebEdit::StaticClass(),
      &TcxWebMemo::StaticClass(),          &TcxWebListItem::StaticClass(),
      &TcxWebListBox::StaticClass(),       &TcxWebComboBox::StaticClass(),
      &TcxWebButton::StaticClass(),        &TcxWebCheckBox::StaticClass(),
      &TcxWebRadioGroup::StaticClass(),    &TcxWebImage::StaticClass(),
      &TcxWebPanel::StaticClass(),         &TcxWebFileUpload::StaticClass(),
      &TcxWebPopupMenu::StaticClass(),     &TcxWebMenuItem::StaticClass(),
      &TcxWebImageList::StaticClass(),     &TcxWebImageItem::StaticClass(),
  };
  return classes;
}

}  // namespace

void InitializeControls() {
  for (const TClassInfo* cls : ControlClasses()) RegisterClass(*cls);
}

void FinalizeControls() {
  for (const TClassInfo* cls : ControlClasses()) UnregisterClass(*cls);
}

}  // namespace qs
