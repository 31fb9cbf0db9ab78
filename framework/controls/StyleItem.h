// TcxWebStyleItem: one named CSS class, held by a style controller and used by components as
// their Default or Hover style.
//
//   auto* item = page->Create<TcxWebStyleItem>("Blue");
//   item->SetStyleController(controller);           // or read as a child of the controller
//   item->Style()->Shading()->SetColor(clWebBlue);
//   item->GetStyleClassName();                      // "ItBlue" on the page module It
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebStyle;
class TcxWebStyleController;
class TStringList;
class TStrings;
class IcxWebStyleChanged;

class TcxWebStyleItem : public TComponent {
  QS_CLASS(TcxWebStyleItem)
 public:
  // An item without controller, CustomHTML or assigned style values.
  explicit TcxWebStyleItem(TComponent* owner);
  // Leaves the controller and drops the listeners without telling them.
  ~TcxWebStyleItem() override;

  // Free CSS text used instead of the structured style when it is not empty and at most 1023
  // characters long; assigning copies the lines.
  TStrings* CustomHTML() const;
  void SetCustomHTML(const TStrings* lines);
  // The structured style; assigning copies the content.
  TcxWebStyle* Style() const { return style_.get(); }
  // The position in the controller's list, -1 without a controller. Setting moves the item,
  // clamped into the list.
  int Index() const;
  void SetIndex(int index);
  // The controller whose list holds the item, or nullptr; setting moves the item between lists.
  TcxWebStyleController* StyleController() const { return controller_; }
  void SetStyleController(TcxWebStyleController* controller);

  // The CSS class name: the owner's name followed by the item's name.
  std::string GetStyleClassName() const;
  // Writes the rule's content: CustomHTML as style text, or the structured style.
  void WriteStyle(TcxHTMLTextBuilder& builder) const;

  // Adds a component to tell about style changes (no duplicates); not owned.
  void AddListener(IcxWebStyleChanged* listener);
  void RemoveListener(IcxWebStyleChanged* listener);
  // Tells every listener, in order, that the style changed.
  void StyleChanged();

  // Streamed as a child of its controller (its parent component), when it has one.
  bool HasParent() const override { return controller_ != nullptr; }
  TComponent* GetParentComponent() const override;
  // A controller as parent (read from a stream or set by code) becomes the item's controller.
  void SetParentComponent(TComponent* parent) override;

 private:
  std::vector<IcxWebStyleChanged*> listeners_;
  TcxWebStyleController* controller_ = nullptr;
  std::unique_ptr<TStringList> customHTML_;
  std::unique_ptr<TcxWebStyle> style_;
};

}  // namespace qs
