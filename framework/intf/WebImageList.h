// IcxWebImageList: what a control asks of the image list whose pictures it shows (a button's
// glyph, for instance): how many pictures there are, their URLs, their img elements, and who
// uses the list.
//
//   if (auto* images = As<IcxWebImageList>(button->Images()); images && index <
//   images->ImageCount())
//     images->WriteImage(builder, index);   // <img src="/ok.gif" alt="" title="" ... />
#pragma once

#include <string>

namespace qs {

class TComponent;
class TcxHTMLTextBuilder;

class IcxWebImageList {
 public:
  virtual ~IcxWebImageList() = default;
  // The number of pictures; an index is valid from 0 to ImageCount() - 1.
  virtual int ImageCount() const = 0;
  // The URL of a picture: at design time its file name; otherwise the list's images path (or
  // "/") followed by the file-name part of its file name.
  virtual std::string ImageURL(int index) const = 0;
  // Writes the picture as a single img element, without indent or line break: src, alt,
  // title, border, hspace, vspace, then width and height when they are above 0.
  virtual void WriteImage(TcxHTMLTextBuilder& builder, int index) const = 0;
  // The component starts or stops using the list.
  virtual void AddUser(TComponent* user) = 0;
  virtual void RemoveUser(TComponent* user) = 0;
};

}  // namespace qs
