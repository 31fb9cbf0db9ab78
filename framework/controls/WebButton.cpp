/*
 * Implements a form button whose click can come back to the server as an action. When a handler is
 * assigned to a push button, RegisterEvents supplies the client script that posts the page,
 * RegisterScripts adds the script class behind it, and RegisterActions ties the posted action to
 * Click, which calls the handler. The image list is shared, not owned: SetImages signs the button
 * on and off as its user, and Notification drops the pointer when the list is removed. HasGlyph
 * tells whether that list and the index together give a picture.
 */
#include "framework/controls/WebButton.h"

#include "framework/controls/Messages.h"
#include "framework/controls/WebButtonRenderer.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/intf/WebImageList.h"
#include "framework/render/ClientScripts.h"
#include "platform/rtl/Format.h"

namespace qs {

// btButton leaves the switch and shares the final return with values outside the enum, so the
// result is not null for either.
const char* ButtonTypeText(TcxWebButtonTypes type) {
  switch (type) {
    case btSubmit:
      return "submit";
    case btReset:
      return "reset";
    case btImage:
      return "image";
    case btButton:
      break;
  }
  return "button";
}

const TClassInfo& TcxWebButton::StaticClass() {
  using C = TcxWebButton;
  static const TClass<C> info(
      "TcxWebButton", "cxWebStdCtrls", &TcxWebFormControl::StaticClass(), [](TPropertyTable<C>& p) {
        // The defaults for height, width and glyph index equal the values a new button starts
        // with; change them together with the constructor and the field initialisers.
        p.Integer("Height", &C::Height, &C::SetHeight).Default(kDefaultHeight);
        p.Integer("Width", &C::Width, &C::SetWidth).Default(kDefaultWidth);
        p.Enum("ButtonType", &C::ButtonType, &C::SetButtonType).Default(btButton);
        PublishCaption(p);
        p.Integer("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex).Default(-1);
        p.Enum("GlyphPosition", &C::GlyphPosition, &C::SetGlyphPosition);
        p.Component("Images", &C::Images, &C::SetImages);
        p.Event("OnClick", &C::OnClick, &C::SetOnClick);
      });
  return info;
}

TcxWebButton::TcxWebButton(TComponent* owner) : TcxWebFormControl(owner) {
  // SetBounds takes the height before the width, so the arguments read 25, 100.
  SetBounds(Left(), Top(), kDefaultHeight, kDefaultWidth);
}

TcxWebButton::~TcxWebButton() {
  // Goes through the setter so that the list loses both its user entry and its free notification
  // for this button.
  SetImages(nullptr);
}

// The new component is checked before the old list is released, so a rejected one leaves the
// current list connected. Assigning the same component returns early and does not add the button
// as a user twice.
void TcxWebButton::SetImages(TComponent* images) {
  if (images == images_) return;
  auto* list = As<IcxWebImageList>(images);
  if (images != nullptr && list == nullptr) RaiseInvalidPropertyValue();
  if (auto* old = As<IcxWebImageList>(images_)) {
    old->RemoveUser(this);
    images_->RemoveFreeNotification(this);
  }
  images_ = images;
  if (list != nullptr) {
    list->AddUser(this);
    images_->FreeNotification(this);
  }
}

bool TcxWebButton::HasGlyph() const {
  auto* list = As<IcxWebImageList>(images_);
  // With three images the indexes 0 to 2 give a glyph; -1 and 3 do not.
  return list != nullptr && glyphIndex_ >= 0 && glyphIndex_ < list->ImageCount();
}

void TcxWebButton::Notification(TComponent* component, TOperation operation) {
  TcxWebFormControl::Notification(component, operation);
  // The list is already going away, so the pointer is just cleared, without signing off as
  // SetImages does.
  if (operation == opRemove && component == images_) images_ = nullptr;
}

void TcxWebButton::Click() {
  if (onClick_) onClick_(this);
}

TcxWebColor TcxWebButton::GetDefaultColor() const {
  return clWebButtonFace;
}

void TcxWebButton::RegisterRenderers() {
  TcxWebFormControl::RegisterRenderers();
  TcxWebRenderHelper& renderers = GetRenderHelper();
  renderers.AddRenderer(TcxWebButtonRenderer::StaticClass());
  renderers.AddRenderer(TcxWebButtonNS4Renderer::StaticClass());
  renderers.AddRenderer(TcxWebButtonNS6Renderer::StaticClass());
}

void TcxWebButton::RegisterEvents() {
  TcxWebFormControl::RegisterEvents();
  if (!onClick_ || buttonType_ != btButton) return;
  // The name is read when the function runs, not when it is registered.
  GetEventsHelper().AddEvent(eOnClick, etSingleLine, [this] {
    return Format(msg::controls::kButtonClickScript, {Name()});
  });
}

void TcxWebButton::RegisterScripts() {
  TcxWebFormControl::RegisterScripts();
  if (onClick_) GetScriptsHelper().AddScript(TcxWebPostBackScript::StaticClass());
}

void TcxWebButton::RegisterActions() {
  TcxWebFormControl::RegisterActions();
  if (buttonType_ != btButton) return;
  TcxWebActionsHelper& actions = GetActionsHelper();
  // Both actions are registered even without a handler, because Click itself tests for one.
  actions.RegisterAction("", [this](const TcxActionParameters&) { Click(); });
  actions.RegisterAction(msg::controls::kClickAction,
                         [this](const TcxActionParameters&) { Click(); });
}

}  // namespace qs
