// The image list: TcxWebImageList, a numbered list of picture files that buttons (for their
// glyph) and popup menus (for their items) refer to by index; TcxWebImages, its collection of
// TcxWebImageItem, each a picture with the attributes of its img element. At run time a picture
// is served from ImagesPath (or the site's root) under the file-name part of its FileName, so a
// design can name the picture by its file on the designer's disk.
//
//   auto* images = page->Create<TcxWebImageList>("Images1");
//   images->SetImagesPath("img/");
//   TcxWebImageItem* ok = images->Images()->Add();
//   ok->SetFileName("c:\\pics\\ok.gif");
//   ok->SetHint("OK");
//   button->SetImages(images);
//   button->SetGlyphIndex(0);   // <img src="img/ok.gif" alt="OK" title="OK" ... />
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/intf/WebImageList.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"

namespace qs {

class TcxWebImageList;

class TcxWebImageItem : public TCollectionItem {
  QS_CLASS(TcxWebImageItem)
 public:
  // A picture without file name, hint, border, spacing or size.
  explicit TcxWebImageItem(TCollection* collection);

  // The border attribute.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value) { borderWidth_ = value; }
  // The picture file; a change tells the list.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string value);
  // The alt and title text.
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string value) { hint_ = std::move(value); }
  // The height attribute when above 0; a negative value is stored as 0.
  int Height() const { return height_; }
  void SetHeight(int value);
  // The hspace and vspace attributes.
  int HorzSpace() const { return horzSpace_; }
  void SetHorzSpace(int value) { horzSpace_ = value; }
  int VertSpace() const { return vertSpace_; }
  void SetVertSpace(int value) { vertSpace_ = value; }
  // The width attribute when above 0; a negative value is stored as 0.
  int Width() const { return width_; }
  void SetWidth(int value);

  // The list whose collection holds the item, or nullptr.
  TcxWebImageList* ImageList() const;
  // At design time FileName unchanged; otherwise the list's ImagesPath (or "/") followed by
  // the file-name part of FileName, with no separator put between them.
  std::string GetURL() const;
  // The img element, without indent or line break: src, alt, title, border, hspace, vspace,
  // then width and height when they are above 0.
  void WriteImage(TcxHTMLTextBuilder& builder) const;

  // The file-name part of FileName, or the collection's default when FileName is empty.
  std::string DisplayName() const override;
  // From another image item: each property through its setter.
  void Assign(const TPersistent* source) override;

 private:
  int borderWidth_ = 0;
  std::string fileName_;
  std::string hint_;
  int height_ = 0;
  int horzSpace_ = 0;
  int vertSpace_ = 0;
  int width_ = 0;
};

class TcxWebImages : public TCollection {
  QS_CLASS(TcxWebImages)
 public:
  // The pictures of the list, which owns the collection.
  explicit TcxWebImages(TcxWebImageList& list);

  TcxWebImageList& ImageList() const { return list_; }
  // The item at the index; raises EListError "List index out of bounds (%d)".
  TcxWebImageItem* Items(int index) const;
  TcxWebImageItem* Add();

 protected:
  // An item added, removed or changed: the list tells its users.
  void Update(TCollectionItem* item) override;

 private:
  TcxWebImageList& list_;
};

class TcxWebImageList : public TComponent, public IcxWebImageList {
  QS_CLASS(TcxWebImageList)
 public:
  // An empty list served from the site's root.
  explicit TcxWebImageList(TComponent* owner);

  // The pictures; setting copies the source's items.
  TcxWebImages* Images() const { return images_.get(); }
  void SetImages(TcxWebImages* value);
  // The URL prefix of the pictures at run time; a change tells the users.
  const std::string& ImagesPath() const { return imagesPath_; }
  void SetImagesPath(std::string value);

  // Whether the index names a picture: 0 <= index < the number of items.
  bool IsValidIndex(int index) const;
  // Tells the designer of every user control that its HTML changed (nothing at run time, where
  // controls have no designer, and nothing while the list is being destroyed).
  void ImagesChanged();
  // The users, in the order they started using the list.
  int GetUserCount() const { return static_cast<int>(users_.size()); }
  TComponent* GetUser(int index) const;

  int ImageCount() const override;
  std::string ImageURL(int index) const override;
  void WriteImage(TcxHTMLTextBuilder& builder, int index) const override;
  // Lists the user once, and drops it again when it is destroyed.
  void AddUser(TComponent* user) override;
  void RemoveUser(TComponent* user) override;

  // Drops a user that goes.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TcxWebImages> images_;
  std::string imagesPath_;
  std::vector<TComponent*> users_;  // not owned
};

}  // namespace qs
