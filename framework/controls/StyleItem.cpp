/*
 * Ties a named CSS class to the controller that lists it, the content it writes and the components
 * that follow it. SetStyleController is where the link to a controller changes, for code,
 * streaming and destruction alike. A change in the structured style arrives from TcxWebStyle at
 * StyleChanged, which tells the listeners. For output, the controller asks for the class name
 * first and then calls WriteStyle.
 */
#include "framework/controls/StyleItem.h"

#include <algorithm>

#include "framework/controls/Messages.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleController.h"
#include "framework/intf/WebStyles.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"

namespace qs {

namespace {

// Longer free CSS texts are not written; the structured style is.
constexpr size_t kMaxCustomHTMLLength = 1023;

}  // namespace

const TClassInfo& TcxWebStyleItem::StaticClass() {
  using I = TcxWebStyleItem;
  static const TClass<I> info("TcxWebStyleItem", "cxWebClasses", &TComponent::StaticClass(),
                              [](TPropertyTable<I>& p) {
                                p.Object("CustomHTML", &I::CustomHTML, &I::SetCustomHTML);
                                p.Object("Style", &I::Style);
                                // Not streamed, since the controller hands out its items in list
                                // order and each one joins at the end when read back.
                                p.Integer("Index", &I::Index, &I::SetIndex).Stored(false);
                              });
  return info;
}

TcxWebStyleItem::TcxWebStyleItem(TComponent* owner)
    : TComponent(owner),
      customHTML_(std::make_unique<TStringList>()),
      style_(std::make_unique<TcxWebStyle>(this)) {}

TcxWebStyleItem::~TcxWebStyleItem() {
  // Takes the item off the controller's list, which would otherwise keep a pointer to a destroyed
  // object.
  SetStyleController(nullptr);
}

TStrings* TcxWebStyleItem::CustomHTML() const {
  return customHTML_.get();
}

void TcxWebStyleItem::SetCustomHTML(const TStrings* lines) {
  customHTML_->Assign(lines);
}

int TcxWebStyleItem::Index() const {
  return controller_ != nullptr ? controller_->IndexOf(this) : -1;
}

void TcxWebStyleItem::SetIndex(int index) {
  if (controller_ != nullptr) controller_->MoveItem(this, index);
}

void TcxWebStyleItem::SetStyleController(TcxWebStyleController* controller) {
  // Without this return, setting the same controller again would move the item to the end of the
  // list.
  if (controller_ == controller) return;
  if (controller_ != nullptr) controller_->RemoveItem(this);
  controller_ = controller;
  if (controller_ != nullptr) controller_->InsertItem(this);
}

std::string TcxWebStyleItem::GetStyleClassName() const {
  return Format(msg::controls::kStyleClassName,
                {Owner() != nullptr ? Owner()->Name() : std::string(), Name()});
}

void TcxWebStyleItem::WriteStyle(TcxHTMLTextBuilder& builder) const {
  if (customHTML_->Count() > 0) {
    std::string text = customHTML_->Text();
    // The limit counts the joined text of all lines: 1023 characters are still written, while 1024
    // fall through to the structured style.
    if (text.size() <= kMaxCustomHTMLLength) {
      builder.WriteStyleText(text);
      return;
    }
  }
  style_->WriteStyle(builder);
}

void TcxWebStyleItem::AddListener(IcxWebStyleChanged* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void TcxWebStyleItem::RemoveListener(IcxWebStyleChanged* listener) {
  std::erase(listeners_, listener);
}

void TcxWebStyleItem::StyleChanged() {
  // A listener may stop listening while it is told.
  const std::vector<IcxWebStyleChanged*> listeners = listeners_;
  // The search skips a listener that an earlier one removed, as its pointer is still in the copy.
  // One added meanwhile waits for the next change.
  for (IcxWebStyleChanged* listener : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
      listener->StyleChanged(this);
}

TComponent* TcxWebStyleItem::GetParentComponent() const {
  return controller_;
}

void TcxWebStyleItem::SetParentComponent(TComponent* parent) {
  // A parent of another type gives nullptr here, so the item leaves its present controller.
  SetStyleController(As<TcxWebStyleController>(parent));
}

}  // namespace qs
