/*
 * Keeps a list of images that several controls can share, and writes any of them as an img tag. A
 * change of an item's file name travels through the collection to the list, which passes it on to
 * the designers of the controls registered as its users; a new path for the images starts at the
 * list and takes the same last step. Addresses are put together on request from the item's file
 * name and the list's path, so nothing has to be refreshed when either changes. The list owns the
 * collection but not its users, and relies on free notifications to forget those that are
 * destroyed.
 */
#include "framework/controls/WebImageList.h"

#include <algorithm>
#include <utility>

#include "framework/intf/WebControls.h"
#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebImageItem::StaticClass() {
  using C = TcxWebImageItem;
  static const TClass<C> info(
      "TcxWebImageItem", "cxWebImgList", &TCollectionItem::StaticClass(), [](TPropertyTable<C>& p) {
        p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0);
        p.String("FileName", &C::FileName, &C::SetFileName);
        p.String("Hint", &C::Hint, &C::SetHint);
        p.Integer("Height", &C::Height, &C::SetHeight).Default(0);
        p.Integer("HorzSpace", &C::HorzSpace, &C::SetHorzSpace).Default(0);
        p.Integer("VertSpace", &C::VertSpace, &C::SetVertSpace).Default(0);
        p.Integer("Width", &C::Width, &C::SetWidth).Default(0);
      });
  return info;
}

TcxWebImageItem::TcxWebImageItem(TCollection* collection) : TCollectionItem(collection) {}

void TcxWebImageItem::SetFileName(std::string value) {
  if (value == fileName_) return;
  fileName_ = std::move(value);
  // Of the item's setters only this one reports a change; the others just store their value.
  Changed(false);
}

void TcxWebImageItem::SetHeight(int value) {
  // Negative heights become 0, which WriteImage takes as "not given".
  height_ = std::max(value, 0);
}

void TcxWebImageItem::SetWidth(int value) {
  width_ = std::max(value, 0);
}

TcxWebImageList* TcxWebImageItem::ImageList() const {
  // The list is reached through the collection, so an item in a collection of another class has
  // none and gets nullptr.
  auto* images = As<TcxWebImages>(Collection());
  return images != nullptr ? &images->ImageList() : nullptr;
}

std::string TcxWebImageItem::GetURL() const {
  const TcxWebImageList* list = ImageList();
  if (list != nullptr) {
    const TComponent* owner = list->Owner();
    // Design mode counts when either the list or its owner is in it; the file name then stays as
    // entered, directory included.
    if (list->InState(csDesigning) || (owner != nullptr && owner->InState(csDesigning)))
      return fileName_;
    // The path is joined as it stands and needs its own closing slash: "/img/" with
    // "c:\pics\a.gif" gives "/img/a.gif".
    if (!list->ImagesPath().empty()) return list->ImagesPath() + ExtractFileName(fileName_);
  }
  // Reached without a list as well as with an empty path; both serve the picture from the root.
  return "/" + ExtractFileName(fileName_);
}

void TcxWebImageItem::WriteImage(TcxHTMLTextBuilder& builder) const {
  builder.WriteSingleTag(TcxHTMLTagImg, false, false);
  builder.WriteAttribute(aSrc, GetURL());
  // The hint serves as both alternative text and tooltip, and both attributes are written even
  // when it is empty.
  builder.WriteAttribute(aAlt, hint_);
  builder.WriteAttribute(aTitle, hint_);
  builder.WriteAttribute(aBorder, borderWidth_);
  builder.WriteAttribute(aHspace, horzSpace_);
  builder.WriteAttribute(aVspace, vertSpace_);
  // A size of 0 is left out, so the browser uses the picture's own; writing width 0 would make the
  // image vanish.
  if (width_ > 0) builder.WriteAttribute(aWidth, width_);
  if (height_ > 0) builder.WriteAttribute(aHeight, height_);
}

std::string TcxWebImageItem::DisplayName() const {
  // An item without a file name falls back to the inherited name, so it still shows something in a
  // list.
  return fileName_.empty() ? TCollectionItem::DisplayName() : ExtractFileName(fileName_);
}

void TcxWebImageItem::Assign(const TPersistent* source) {
  const auto* item = As<const TcxWebImageItem>(source);
  // A source of another class is left to the inherited Assign.
  if (item == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  SetBorderWidth(item->borderWidth_);
  // Going through the setter reports the change, but only if the file name really differs.
  SetFileName(item->fileName_);
  SetHint(item->hint_);
  SetHeight(item->height_);
  SetHorzSpace(item->horzSpace_);
  SetVertSpace(item->vertSpace_);
  SetWidth(item->width_);
}

const TClassInfo& TcxWebImages::StaticClass() {
  static const TClass<TcxWebImages> info("TcxWebImages", "cxWebImgList",
                                         &TCollection::StaticClass());
  return info;
}

TcxWebImages::TcxWebImages(TcxWebImageList& list)
    : TCollection(TcxWebImageItem::StaticClass(), &list), list_(list) {}

TcxWebImageItem* TcxWebImages::Items(int index) const {
  // The cast holds because the constructor gives TcxWebImageItem to the base as the class of the
  // items.
  return static_cast<TcxWebImageItem*>(TCollection::Items(index));
}

TcxWebImageItem* TcxWebImages::Add() {
  return static_cast<TcxWebImageItem*>(TCollection::Add());
}

void TcxWebImages::Update(TCollectionItem*) {
  // The item is ignored: users are told that the list changed, not which image.
  list_.ImagesChanged();
}

const TClassInfo& TcxWebImageList::StaticClass() {
  using C = TcxWebImageList;
  static const TClass<C> info("TcxWebImageList", "cxWebImgList", &TComponent::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Object("Images", &C::Images, &C::SetImages);
                                p.String("ImagesPath", &C::ImagesPath, &C::SetImagesPath);
                              });
  return info;
}

TcxWebImageList::TcxWebImageList(TComponent* owner)
    : TComponent(owner), images_(std::make_unique<TcxWebImages>(*this)) {}

void TcxWebImageList::SetImages(TcxWebImages* value) {
  // Assigns to the list's own collection and does not keep the pointer, so the caller still owns
  // the value.
  images_->Assign(value);
}

void TcxWebImageList::SetImagesPath(std::string value) {
  if (value == imagesPath_) return;
  imagesPath_ = std::move(value);
  ImagesChanged();
}

bool TcxWebImageList::IsValidIndex(int index) const {
  return index >= 0 && index < images_->Count();
}

void TcxWebImageList::ImagesChanged() {
  // A list being destroyed tells no one, since its images are going away with it.
  if (InState(csDestroying)) return;
  // By index: a designer that hears of the change may make its control stop using the list.
  for (size_t i = 0; i < users_.size(); ++i) {
    auto* control = As<IcxWebControl>(users_[i]);
    // Users are plain components; those that are no web control, or have no designer attached, are
    // passed over.
    if (control == nullptr) continue;
    if (IcxWebDesignerControlNotify* designer = control->GetDesignerNotify()) designer->Changed();
  }
}

TComponent* TcxWebImageList::GetUser(int index) const {
  // Checked before the cast to size_t, which would turn a negative index into a huge one.
  CheckListIndex(index, GetUserCount());
  return users_[static_cast<size_t>(index)];
}

int TcxWebImageList::ImageCount() const {
  return images_->Count();
}

std::string TcxWebImageList::ImageURL(int index) const {
  // The index goes to the collection as it is; IsValidIndex tells beforehand whether it has an
  // item.
  return images_->Items(index)->GetURL();
}

void TcxWebImageList::WriteImage(TcxHTMLTextBuilder& builder, int index) const {
  images_->Items(index)->WriteImage(builder);
}

void TcxWebImageList::AddUser(TComponent* user) {
  // Null and repeated users are ignored, so each is held once and one RemoveUser is enough.
  if (user == nullptr || std::ranges::find(users_, user) != users_.end()) return;
  users_.push_back(user);
  // Asks the user to announce its destruction, which arrives in Notification and keeps users_ free
  // of dangling pointers.
  user->FreeNotification(this);
}

void TcxWebImageList::RemoveUser(TComponent* user) {
  // Does nothing for a component that is not in the list, so Notification can pass on whatever is
  // being removed.
  std::erase(users_, user);
}

void TcxWebImageList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove) RemoveUser(component);
}

}  // namespace qs
