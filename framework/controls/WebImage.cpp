/*
 * Implements an image control that keeps its picture's source as a plain string and turns it into
 * the address for the page on request. The base class returns the string unchanged, and the
 * derived class overrides that step to map it to a served path outside design mode.
 */
#include "framework/controls/WebImage.h"

#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebImageRenderer.h"
#include "platform/rtl/FilePaths.h"

namespace qs {

const TClassInfo& TcxCustomWebImage::StaticClass() {
  using C = TcxCustomWebImage;
  static const TClass<C> info(
      "TcxCustomWebImage", "cxWebStdCtrls", &TcxWebControl::StaticClass(),
      [](TPropertyTable<C>& p) {
        p.Enum("DisplayStyle", &C::DisplayStyle, &C::SetDisplayStyle).Default(wdsAutoSize);
        PublishHint(p);
        p.Integer("HorzSpace", &C::HorzSpace, &C::SetHorzSpace).Default(0);
        PublishPopupMenu(p);
        PublishStyles(p);
        p.Integer("VertSpace", &C::VertSpace, &C::SetVertSpace).Default(0);
      });
  return info;
}

TcxCustomWebImage::TcxCustomWebImage(TComponent* owner) : TcxWebControl(owner) {
  SetBounds(Left(), Top(), 105, 105);
}

void TcxCustomWebImage::SetDisplayStyle(TcxWebDisplayStyle value) {
  // An equal value returns early, so Changed is called only for a real change.
  if (value == displayStyle_) return;
  displayStyle_ = value;
  Changed();
}

std::string TcxCustomWebImage::GetPictureURL() const {
  return pictureURL_;
}

void TcxCustomWebImage::RegisterRenderers() {
  TcxWebControl::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxCustomWebImageRenderer::StaticClass());
}

const TClassInfo& TcxWebImage::StaticClass() {
  using C = TcxWebImage;
  static const TClass<C> info("TcxWebImage", "cxWebStdCtrls", &TcxCustomWebImage::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                // These three are published here, although their fields and
                                // accessors belong to the base class.
                                p.String("AltText", &C::AltText, &C::SetAltText);
                                p.String("PicturePath", &C::PicturePath, &C::SetPicturePath);
                                p.String("PictureURL", &C::PictureURL, &C::SetPictureURL);
                              });
  return info;
}

std::string TcxWebImage::GetPictureURL() const {
  // A designer sees the picture under the name it was given, which may be a local file.
  if (Designing()) return PictureURL();
  const std::string path = PicturePath().empty() ? "/" : PicturePath();
  // No separator is inserted, so a path needs its own closing slash: "/img/" with
  // "c:\pics\logo.gif" gives "/img/logo.gif".
  return path + ExtractFileName(PictureURL());
}

}  // namespace qs
