// The image: TcxCustomWebImage, an img element sized by its DisplayStyle, and TcxWebImage,
// which publishes the picture's URL, the path it is served from and the alternative text. At
// run time the picture is served from PicturePath (or the site's root) under the file name of
// PictureURL, so a design can name the picture by its file on the designer's disk.
//
//   auto* logo = page->Create<TcxWebImage>("Logo");
//   logo->SetParent(page);
//   logo->SetPictureURL("c:\\pics\\logo.gif");
//   logo->SetDisplayStyle(wdsStretch);
//   // <img name="Logo" id="Logo" src="/logo.gif" alt="" hspace="0" vspace="0" height="105"
//   //  width="105" />
#pragma once

#include <string>
#include <utility>

#include "framework/controls/WebControl.h"

namespace qs {

// How an image takes its size: the picture's own; Width or Height, whichever is smaller, with
// the other following the picture's proportions; both Width and Height.
QS_ENUM(TcxWebDisplayStyle, wdsAutoSize, wdsProportional, wdsStretch);

class TcxCustomWebImage : public TcxWebControl {
  QS_CLASS(TcxCustomWebImage)
 public:
  // A picture-less image of 105 by 105 pixels, auto-sized.
  explicit TcxCustomWebImage(TComponent* owner);

  // How the picture is sized; changing it calls Changed.
  TcxWebDisplayStyle DisplayStyle() const { return displayStyle_; }
  void SetDisplayStyle(TcxWebDisplayStyle value);
  // The blank pixels beside and above and below the picture.
  int HorzSpace() const { return horzSpace_; }
  void SetHorzSpace(int value) { horzSpace_ = value; }
  int VertSpace() const { return vertSpace_; }
  void SetVertSpace(int value) { vertSpace_ = value; }
  // The alt text of the img element.
  const std::string& AltText() const { return altText_; }
  void SetAltText(std::string value) { altText_ = std::move(value); }
  // The directory URL the picture is served from at run time ("" for the root).
  const std::string& PicturePath() const { return picturePath_; }
  void SetPicturePath(std::string value) { picturePath_ = std::move(value); }
  // The picture: a URL or a file name.
  const std::string& PictureURL() const { return pictureURL_; }
  void SetPictureURL(std::string value) { pictureURL_ = std::move(value); }

  // The src of the img element: PictureURL here.
  virtual std::string GetPictureURL() const;
  // The image renderer.
  void RegisterRenderers() override;

 private:
  TcxWebDisplayStyle displayStyle_ = wdsAutoSize;
  int horzSpace_ = 0;
  int vertSpace_ = 0;
  std::string altText_;
  std::string picturePath_;
  std::string pictureURL_;
};

class TcxWebImage : public TcxCustomWebImage {
  QS_CLASS(TcxWebImage)
 public:
  using TcxCustomWebImage::TcxCustomWebImage;

  // In design mode PictureURL; otherwise PicturePath (or "/" when it is empty) followed by the
  // file-name part of PictureURL.
  std::string GetPictureURL() const override;
};

}  // namespace qs
