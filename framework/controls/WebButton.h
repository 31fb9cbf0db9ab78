// TcxWebButton: a push, submit, reset or image button. A push button (btButton) with an
// OnClick handler posts the page back and raises OnClick on the server; the other kinds are
// plain form buttons.
//
//   auto* ok = page->Create<TcxWebButton>("OK1");
//   ok->SetParent(page);
//   ok->SetCaption("OK");
//   ok->SetOnClick([](TObject*) { /* runs when the page is posted by this button */ });
//   // <button name="OK1" tabindex="1" onblur=... onclick="__doPostBack('OK1', 'CLICK')" ...>
#pragma once

#include "framework/controls/FormControl.h"

namespace qs {

QS_ENUM(TcxWebButtonTypes, btButton, btSubmit, btReset, btImage);
QS_ENUM(TcxWebButtonGlyphPosition, gpBeforeText, gpAfterText);

// The type attribute of the button kind: "button", "submit", "reset" or "image".
const char* ButtonTypeText(TcxWebButtonTypes type);

class TcxWebButton : public TcxWebFormControl {
  QS_CLASS(TcxWebButton)
 public:
  // The size a new button has, which its stream leaves out.
  static constexpr int kDefaultHeight = 25;
  static constexpr int kDefaultWidth = 100;

  // A push button of 100 by 25 pixels without glyph.
  explicit TcxWebButton(TComponent* owner);
  // Stops using the image list.
  ~TcxWebButton() override;

  // The kind of button; btButton unless set.
  TcxWebButtonTypes ButtonType() const { return buttonType_; }
  void SetButtonType(TcxWebButtonTypes value) { buttonType_ = value; }
  // The glyph: picture GlyphIndex (-1: none) of the image list Images, before or after the
  // caption.
  int GlyphIndex() const { return glyphIndex_; }
  void SetGlyphIndex(int value) { glyphIndex_ = value; }
  TcxWebButtonGlyphPosition GlyphPosition() const { return glyphPosition_; }
  void SetGlyphPosition(TcxWebButtonGlyphPosition value) { glyphPosition_ = value; }
  // The image list (a component offering IcxWebImageList, not owned); cleared when it goes.
  // Raises EConvertError "Invalid property value" for another component.
  TComponent* Images() const { return images_; }
  void SetImages(TComponent* images);
  // The image list's picture of the glyph, as URL or element; only with a valid GlyphIndex.
  bool HasGlyph() const;
  // Raised by a posted click of a push button.
  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // Raises OnClick with the button as sender.
  virtual void Click();
  // The button face colour.
  TcxWebColor GetDefaultColor() const override;
  // The three button renderers (every browser, Netscape 4, Netscape 6).
  void RegisterRenderers() override;
  // The form-control events; then the post-back on eOnClick for a push button with OnClick.
  void RegisterEvents() override;
  // The form-control scripts; then TcxWebPostBackScript when OnClick is assigned.
  void RegisterScripts() override;
  // A push button answers the actions "" and "CLICK" with Click.
  void RegisterActions() override;
  // Forgets the image list when it goes.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TcxWebButtonTypes buttonType_ = btButton;
  int glyphIndex_ = -1;
  TcxWebButtonGlyphPosition glyphPosition_ = gpBeforeText;
  TComponent* images_ = nullptr;
  TNotifyEvent onClick_;
};

}  // namespace qs
