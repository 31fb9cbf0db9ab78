/*
 * Implements the popup menu component, which keeps its item tree, styles, image list and colours
 * in a helper and forwards most property access to it. The constructor and ValidateContainer apply
 * the same owner rule. On a post, the registered actions lead to ItemClick, which looks the item
 * up by name and clicks it only if the page offers that click. The image list is not owned, so
 * SetImages, Notification and the destructor together keep the link to it in step with its
 * lifetime.
 */
#include "framework/controls/WebPopupMenu.h"

#include "framework/controls/Messages.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/controls/WebMenuEventsHelper.h"
#include "framework/controls/WebMenuItem.h"
#include "framework/controls/WebPopupMenuRenderer.h"
#include "framework/intf/WebImageList.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/ClientScripts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"

namespace qs {
namespace {

// The z-index base of the menu's layers: above whatever the page holds.
constexpr int kMenuZIndex = 50000;

// Popup menus live only on page modules; checked before anything is inserted into the owner.
TComponent* PageModuleOwner(TComponent* owner) {
  // A null owner is accepted. Any other owner must offer IcxWebPageModule, or the exception leaves
  // the constructor before the base class has run.
  if (owner != nullptr && As<IcxWebPageModule>(owner) == nullptr)
    throw Exception(msg::controls::kUnableInsertWebComponent);
  return owner;
}

// Whether the page gives the item a link area that posts its click: the item is enabled, no
// separator, and it and every item above it are visible.
bool OffersClick(const TcxWebMenuItem& item) {
  if (!item.Enabled() || item.Break() == mbBreak) return false;
  // The walk starts at the item and ends after the topmost parent, so a visible item below a
  // hidden one gives false.
  for (const TcxWebMenuItem* at = &item; at != nullptr; at = at->Parent())
    if (!at->Visible()) return false;
  return true;
}

}  // namespace

const TClassInfo& TcxWebPopupMenu::StaticClass() {
  using M = TcxWebPopupMenu;
  static const TClass<M> info(
      "TcxWebPopupMenu", "cxWebMenus", &TcxWebComponent::StaticClass(), [](TPropertyTable<M>& p) {
        p.Object("ClickedArea", &M::ClickedArea, &M::SetClickedArea);
        p.Object("CoveredArea", &M::CoveredArea, &M::SetCoveredArea);
        p.Object("DisabledStyles", &M::DisabledStyles, &M::SetDisabledStyles);
        p.Component("Images", &M::Images, &M::SetImages);
        p.Integer("ImagesBackgroundColor", &M::ImagesBackgroundColor, &M::SetImagesBackgroundColor,
                  &WebColorTypeInfo());
        p.Integer("ItemHeight", &M::ItemHeight, &M::SetItemHeight);
        // Always the menu's own root item, never written.
        p.Component("Items", &M::Items, nullptr).InitialPerInstance();
        p.Integer("SeparatorColor", &M::SeparatorColor, &M::SetSeparatorColor, &WebColorTypeInfo());
        p.Integer("SeparatorWidth", &M::SeparatorWidth, &M::SetSeparatorWidth);
        p.Object("Styles", &M::Styles, &M::SetStyles);
        p.Integer("Width", &M::Width, &M::SetWidth);
      });
  return info;
}

TcxWebPopupMenu::TcxWebPopupMenu(TComponent* owner)
    : TcxWebComponent(PageModuleOwner(owner)), helper_(std::make_unique<TcxWebMenuHelper>(*this)) {}

TcxWebPopupMenu::~TcxWebPopupMenu() {
  // This must come before the helper goes, since SetImages reads the old list from the helper in
  // order to sign the menu off from it.
  SetImages(nullptr);
  // reset() empties the pointer before it deletes the helper, so a Notification that arrives
  // during the deletion finds helper_ null and returns.
  helper_.reset();
}

void TcxWebPopupMenu::ValidateContainer(TComponent* container) {
  TcxWebComponent::ValidateContainer(container);
  // Called only for its exception; the returned owner is not needed.
  PageModuleOwner(container);
}

void TcxWebPopupMenu::SetClickedArea(const TStrings* lines) {
  helper_->ClickedArea()->Assign(lines);
}

void TcxWebPopupMenu::SetCoveredArea(const TStrings* lines) {
  helper_->CoveredArea()->Assign(lines);
}

void TcxWebPopupMenu::SetDisabledStyles(const TcxWebStyles* styles) {
  helper_->DisabledStyles()->Assign(styles);
}

// Moves the menu from one image list to another: sign off from the old list, store the new one,
// then sign on to it. Setting the same list again does nothing, so the menu is not added as a user
// twice.
void TcxWebPopupMenu::SetImages(TComponent* images) {
  TComponent* old = helper_->Images();
  if (images == old) return;
  auto* list = As<IcxWebImageList>(images);
  // The check stands before any change, so a refused component leaves the old list in place and
  // still linked.
  if (images != nullptr && list == nullptr) RaiseInvalidPropertyValue();
  if (auto* oldList = As<IcxWebImageList>(old)) {
    old->RemoveFreeNotification(this);
    oldList->RemoveUser(this);
  }
  helper_->SetImages(images);
  if (list != nullptr) {
    list->AddUser(this);
    // Asks to be told when the list is freed; Notification then clears the reference, which would
    // otherwise dangle.
    images->FreeNotification(this);
  }
}

int TcxWebPopupMenu::GetZIndex() const {
  return kMenuZIndex;
}

// Runs after streaming, when both the width and the items are known. A top-level item streamed
// with width 200 in a menu of width 150 ends up at 150, while deeper items keep theirs. A later
// SetWidth changes only the menu's own value.
void TcxWebPopupMenu::Loaded() {
  TcxWebComponent::Loaded();
  TcxWebMenuItem& root = helper_->RootItem();
  for (int i = 0; i < root.GetChildCount(); ++i) root.GetChildItem(i)->SetWidth(width_);
}

void TcxWebPopupMenu::Notification(TComponent* component, TOperation operation) {
  TcxWebComponent::Notification(component, operation);
  // Even while the menu goes: its destruction must not reach a freed style item or list.
  if (operation != opRemove || !helper_) return;
  if (As<TcxWebStyleItem>(component) != nullptr)
    helper_->DisabledStyles()->Notification(component, operation);
  // Goes straight to the helper instead of through the menu's SetImages, which would call
  // RemoveUser and RemoveFreeNotification on a list that is already being removed.
  if (component == helper_->Images()) helper_->SetImages(nullptr);
}

void TcxWebPopupMenu::RegisterActions() {
  // Both names lead to the same handler, which finds the item's name in the action parameter: for
  // "CLICK:Open" that is "Open".
  for (const char* name : {"", msg::controls::kClickAction})
    GetActionsHelper().RegisterAction(name, [this](const TcxActionParameters& p) { ItemClick(p); });
}

void TcxWebPopupMenu::RegisterRenderers() {
  GetRenderHelper().AddRenderer(TcxWebPopupMenuRenderer::StaticClass());
}

void TcxWebPopupMenu::RegisterScripts() {
  GetScriptsHelper().AddScript(TcxWebPostBackScript::StaticClass());
  GetScriptsHelper().AddScript(TcxWebInitScript::StaticClass());
}

const TcxWebHelperMeta& TcxWebPopupMenu::GetEventsHelperClass() const {
  return TcxWebMenuEventsHelper::StaticClass();
}

void TcxWebPopupMenu::ItemClick(const TcxActionParameters& params) {
  // The posted name is the visitor's: a disabled or hidden item's OnClick must stay out of reach.
  TcxWebMenuItem* item = helper_->RootItem().FindItem(params.ActionParam);
  // An unknown name gives null and is ignored without an error, as is a click the page does not
  // offer.
  if (item != nullptr && OffersClick(*item)) item->Click();
}

void TcxWebPopupMenu::GetChildren(const std::function<void(TComponent*)>& proc,
                                  TComponent* root) const {
  // The root item hands out its own children and is not passed on itself, so the top-level items
  // appear directly under the menu.
  helper_->RootItem().GetChildren(proc, root);
}

void TcxWebPopupMenu::SetChildOrder(TComponent* child, int order) {
  helper_->RootItem().SetChildOrder(child, order);
}

}  // namespace qs
