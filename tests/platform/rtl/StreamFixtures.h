// Test classes that exercise every kind of published property, a collection, a defined binary
// property, an event and the parent protocol of the component streams.
#pragma once

#include <string>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/TypeInfo.h"
#include "platform/rtl/Variant.h"

namespace qs::test {

QS_ENUM(TTestAlign, taNone, taLeft, taRight);
QS_ENUM(TTestOption, toBold, toItalic, toUnderline);
using TTestOptions = TSet<TTestOption>;
using TTestNotifyEvent = TEvent<void(TObject* Sender)>;

// An integer type whose values 1 and 2 have names, like colours.
const TIntegerInfo& TestColorInfo();

class TTestFont : public TPersistent {
  QS_CLASS(TTestFont)
 public:
  void Assign(const TPersistent* source) override;
  std::string name;
  int size = 8;
};

class TTestItem : public TCollectionItem {
  QS_CLASS(TTestItem)
 public:
  using TCollectionItem::TCollectionItem;
  void Assign(const TPersistent* source) override;
  std::string caption;
  int value = 0;
};

// A control: a component with a parent among the components of its owner.
class TTestControl : public TComponent {
  QS_CLASS(TTestControl)
 public:
  explicit TTestControl(TComponent* owner);

  bool HasParent() const override { return parent_ != nullptr; }
  TComponent* GetParentComponent() const override { return parent_; }
  void SetParentComponent(TComponent* parent) override {
    parent_ = dynamic_cast<TTestControl*>(parent);
  }
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;
  TTestFont* Font() const { return font_.get(); }
  TCollection* Items() const { return items_.get(); }

  std::string caption;
  int left = 0;
  int width = 100;
  bool visible = true;
  TTestAlign align = taNone;
  TTestOptions options;
  double ratio = 0;
  float scale = 0;
  int64_t big = 0;
  char letter = 0;
  char16_t wideLetter = 0;
  std::string wide;
  Variant data;
  TComponent* next = nullptr;
  TTestNotifyEvent onClick;
  int color = 0;
  int longNamed = 0;
  std::string attributes;  // the defined binary property
  TTestControl* parent_ = nullptr;
  int loadedCount = 0;

 private:
  std::unique_ptr<TTestFont> font_ = std::make_unique<TTestFont>();
  std::unique_ptr<TCollection> items_;
};

// A non-visual component: its design position travels in the defined Left and Top.
class TTestTimer : public TComponent {
  QS_CLASS(TTestTimer)
 public:
  using TComponent::TComponent;
};

// Names longer than any value type code must not be taken for values.
class TTestTimerWithAVeryLongClassName : public TComponent {
  QS_CLASS(TTestTimerWithAVeryLongClassName)
 public:
  using TComponent::TComponent;
};

class TTestModule : public TComponent {
  QS_CLASS(TTestModule)
 public:
  using TComponent::TComponent;
  void ControlClick(TObject* sender) { lastClicked = sender; }
  void OtherSignature(TObject*, bool&) {}
  TObject* lastClicked = nullptr;
};

// Registers the test classes with the class registry (once).
void RegisterTestClasses();

}  // namespace qs::test
