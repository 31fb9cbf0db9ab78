// TcxWebControl: the base of every visible control. A control is owned by a page module and
// parented by a container (the page module or a container control): ownership decides its
// lifetime and streaming, parenthood its layout, visibility, z-order and tab order.
//
//   auto* edit = page->Create<TcxWebEdit>("Edit1");
//   edit->SetParent(panel);                 // panel's helper lists it (and its tab entry)
//   edit->SetBounds(10, 20, 22, 120);       // left, top, height, width: constraints apply
//   edit->SetTabOrder(0);                   // written as tabindex="1"
//   edit->AddAttribute("onkeyup", "x()");   // onkeyup="x()" on the element
//
// Descendants publish the control properties they show with the Publish... entries below, so
// that each carries its stored default:
//
//   [](TPropertyTable<TcxWebEdit>& p) {
//     TcxWebControl::PublishEnabled(p);
//     TcxWebControl::PublishTabOrder(p);
//   }
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "framework/controls/Styles.h"
#include "framework/controls/WebComponent.h"
#include "framework/intf/WebControls.h"
#include "framework/render/Colors.h"
#include "framework/render/HTMLEvents.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TStream;
class TcxWebFont;

// Which browser event shows a control's popup menu.
QS_ENUM(TcxPopupShowingType, stClick, stMouseOver);

// Horizontal alignment of a control's text (labels).
QS_ENUM(TcxWebHorzAlignment, whalLeft, whalCenter, whalRight, whalJustify, whalChar);

class TcxWebControl : public TcxWebComponent, public IcxWebControl, public IcxWebControlAttributes {
  QS_CLASS(TcxWebControl)
 public:
  // Raises Exception "Unable insert WebControl on this module" when the owner is not a page
  // module (nothing is inserted then). Enabled, Visible; no hint, tab stop or tab order.
  explicit TcxWebControl(TComponent* owner);
  // Leaves the parent, then frees the attribute lists.
  ~TcxWebControl() override;

  // Position and size in pixels, relative to the parent; setting one calls SetBounds.
  int Left() const { return left_; }
  void SetLeft(int value) { SetBounds(value, top_, height_, width_); }
  int Top() const { return top_; }
  void SetTop(int value) { SetBounds(left_, value, height_, width_); }
  int Width() const { return width_; }
  void SetWidth(int value) { SetBounds(left_, top_, height_, value); }
  int Height() const { return height_; }
  void SetHeight(int value) { SetBounds(left_, top_, value, width_); }
  // Stacking order under absolute positioning.
  int ZIndex() const { return zIndex_; }
  void SetZIndex(int value) { zIndex_ = value; }
  // ShowHint: whether Hint is written as the element's tooltip.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }

  // The properties below are published by the descendants that show them.
  // A disabled control renders disabled and reads no posted value.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string value) { hint_ = std::move(value); }
  const TcxWebCaption& Caption() const { return caption_; }
  void SetCaption(TcxWebCaption value) { caption_ = std::move(value); }
  // The context menu (a popup menu component, not owned); cleared when it is destroyed.
  TComponent* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* menu);
  TcxPopupShowingType PopupShowingType() const { return popupShowingType_; }
  // The event that shows the popup menu, by PopupShowingType.
  TcxHTMLEvent PopupMenuEvent() const;
  // The script that shows the popup menu; empty without one.
  std::string PopupMenuScript() const;
  void SetPopupShowingType(TcxPopupShowingType value) { popupShowingType_ = value; }
  // The index in the parent's tab list (-1: none). Set while reading, it is only stored;
  // otherwise it moves the control's entry in the parent's tab list.
  TcxWebTabOrder TabOrder() const { return GetTabOrder(); }
  void SetTabOrder(TcxWebTabOrder value);
  void SetTabStop(bool value) { tabStop_ = value; }

  // Extra attributes (Name=Value lines) written into the element, and extra CSS properties.
  TStrings& Attributes() { return attributes_; }
  TStrings& StyleAttributes() { return styleAttributes_; }

  // Renames; a Caption equal to the old name follows the new name unless the control or its
  // owner is loading.
  void SetName(const std::string& name) override;

  // Stores the four values after ConstrainBounds; notifies the designer when one changed.
  // Note the order: height before width.
  virtual void SetBounds(int left, int top, int height, int width);
  // Applies the size limits (Get{Max,Min}{Width,Height}; 0 is no limit) to width and height.
  virtual void ConstrainBounds(int& left, int& top, int& height, int& width);
  // Re-applies the current bounds, so that changed limits take effect.
  virtual void UpdateBounds();
  // Tells the designer that something altering the HTML changed (not while destroying).
  virtual void Changed();
  // The shading colour of the Default style item when assigned, else GetDefaultColor.
  virtual TcxWebColor GetColor() const;
  // The system window colour.
  virtual TcxWebColor GetDefaultColor() const;
  // Pixels of the left and right (top and bottom) borders when the style assigns none: 0.
  virtual int GetDefaultBorderWidth() const;
  virtual int GetDefaultBorderHeight() const;
  // The font of the Default style item when one is set, else the framework's default font.
  virtual const TcxWebFont& GetFont() const;
  // Size limits; 0 means no limit.
  virtual int GetMaxHeight() const;
  virtual int GetMaxWidth() const;
  virtual int GetMinHeight() const;
  virtual int GetMinWidth() const;
  // The assigned left + right border widths of the Default style item when either is
  // assigned, else GetDefaultBorderWidth; GetBorderHeight likewise for top + bottom.
  int GetBorderWidth() const;
  int GetBorderHeight() const;

  // IcxWebControl.
  void AssignParent(IcxWebContainerControl* container) override;
  TRect GetBoundsRect() const override;
  IcxWebContainerControl* GetParent() const override { return parent_; }
  // False when the own flag is, else the parent control's visibility, else true.
  bool GetVisible() const override;
  TcxWebTabOrder GetTabOrder() const override;
  TcxWebTabOrder GetStoredTabOrder() const override { return storedTabOrder_; }
  bool GetTabStop() const override { return tabStop_; }
  int GetAbsoluteZIndex() const override;
  IcxWebDesignerControlNotify* GetDesignerNotify() const override { return designerNotify_; }
  void SetBoundsRect(const TRect& rect) override;
  // Raises EInvalidOperation "A control cannot have itself as its parent" for a container
  // made its own parent.
  void SetParent(IcxWebContainerControl* container) override;
  // Nothing when the value equals the effective visibility; so inside a hidden container
  // hiding a control keeps its own flag.
  void SetVisible(bool value) override;
  void SetDesignerNotify(IcxWebDesignerControlNotify* notify) override { designerNotify_ = notify; }
  void UpdateParentPositions() override;

  // IcxWebControlAttributes: append Name=Value; nothing removes entries.
  void AddAttribute(std::string_view name, std::string_view value) override;
  void AddStyleAttribute(std::string_view name, std::string_view value) override;

  // The streaming parent protocol: the parent for the streams is the container's component
  // unless that is the owner; a parent assigned by the reader becomes the control's parent.
  bool HasParent() const override { return GetParentComponent() != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  // Attributes and StyleAttributes as the binary properties "Attributes" and
  // "StyleAttributes" (the lists' text), except in design mode.
  void DefineProperties(TFiler& filer) override;

  // Leaves the parent while the object is still whole.
  void Destroying() override;
  // Clears the popup menu reference when the menu goes.
  void Notification(TComponent* component, TOperation operation) override;
  // TcxWebControlRenderer.
  void RegisterRenderers() override;
  // The inherited events; then the popup menu trigger when a popup menu is set.
  void RegisterEvents() override;
  // The inherited scripts, then TcxWebInitScript.
  void RegisterScripts() override;
  // UpdateBounds, then the inherited.
  void StyleChanged(TcxWebStyleItem* item) override;
  // Only visible, enabled controls read posted values.
  bool CanReadValues() const override;

  // Table entries of the properties descendants publish, with their stored defaults.
  template <class T>
  static void PublishEnabled(TPropertyTable<T>& p) {
    p.Bool("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
  }
  template <class T>
  static void PublishHint(TPropertyTable<T>& p) {
    p.String("Hint", &T::Hint, &T::SetHint);
  }
  template <class T>
  static void PublishCaption(TPropertyTable<T>& p) {
    p.String("Caption", &T::Caption, &T::SetCaption);
  }
  template <class T>
  static void PublishPopupMenu(TPropertyTable<T>& p) {
    p.Component("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    p.Enum("PopupShowingType", &T::PopupShowingType, &T::SetPopupShowingType).Default(stMouseOver);
  }
  template <class T>
  static void PublishStyles(TPropertyTable<T>& p) {
    p.Object("Styles", &T::Styles, &T::SetStyles);
  }
  template <class T>
  static void PublishTabOrder(TPropertyTable<T>& p) {
    p.Integer("TabOrder", &T::TabOrder, &T::SetTabOrder).Default(-1);
    p.Bool("TabStop", &T::GetTabStop, &T::SetTabStop).Default(false);
  }

 protected:
  // True in design mode: the control's or its owner's.
  bool Designing() const;
  // The placement rule for owners given by InsertComponent: raises Exception "Unable insert
  // WebControl on this module" when the owner is not a page module.
  void ValidateContainer(TComponent* container) override;
  // Readers and writers of the two binary properties.
  virtual void ReadAttributes(TStream& stream);
  virtual void ReadStyleAttributes(TStream& stream);
  virtual void WriteAttributes(TStream& stream);
  virtual void WriteStyleAttributes(TStream& stream);

 private:
  void NotifyBounds();

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  int zIndex_ = 0;
  bool visible_ = true;
  bool showHint_ = false;
  bool enabled_ = true;
  bool tabStop_ = false;
  TcxPopupShowingType popupShowingType_ = stMouseOver;
  TcxWebTabOrder storedTabOrder_ = -1;
  std::string hint_;
  TcxWebCaption caption_;
  TComponent* popupMenu_ = nullptr;
  IcxWebContainerControl* parent_ = nullptr;
  // The parent as a component and as a control (nullptr for a page), cast once when it is
  // assigned: the writer and the renderers ask for them on every request.
  TComponent* parentComponent_ = nullptr;
  const IcxWebControl* parentControl_ = nullptr;
  IcxWebDesignerControlNotify* designerNotify_ = nullptr;
  TStringList attributes_;
  TStringList styleAttributes_;
};

}  // namespace qs
