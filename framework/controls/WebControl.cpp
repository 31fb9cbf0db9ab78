/*
 * Gives visible controls their geometry, parent link, effective visibility, popup menu, streamed
 * attributes and registration of renderers, events and scripts. Position and size changes meet in
 * SetBounds, which clamps, applies the size limits and tells the designer only about real changes.
 * SetParent first updates the child lists of the old and new containers, then the cached parent
 * pointers, from which visibility, absolute z-index, tab order and the streamed parent are worked
 * out. The overrides that register or stream something call the inherited version first and then
 * add their own part.
 */
#include "framework/controls/WebControl.h"

#include "framework/controls/ControlRenderer.h"
#include "framework/controls/Messages.h"
#include "framework/controls/Style.h"
#include "framework/controls/StyleBorders.h"
#include "framework/controls/StyleItem.h"
#include "framework/controls/StyleShading.h"
#include "framework/controls/Styles.h"
#include "framework/controls/WebComponentEvents.h"
#include "framework/controls/WebComponentHelpers.h"
#include "framework/intf/Rect.h"
#include "framework/intf/WebPageModule.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/Fonts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

namespace qs {

const TClassInfo& TcxWebControl::StaticClass() {
  using C = TcxWebControl;
  // Built once, on the first call; naming the parent's StaticClass here makes sure the parent's
  // info exists before this one.
  static const TClass<C> info("TcxWebControl", "cxWebControls", &TcxWebComponent::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.Integer("Left", &C::Left, &C::SetLeft);
                                p.Integer("Top", &C::Top, &C::SetTop);
                                p.Integer("Width", &C::Width, &C::SetWidth);
                                p.Integer("Height", &C::Height, &C::SetHeight);
                                p.Integer("ZIndex", &C::ZIndex, &C::SetZIndex);
                                p.Bool("Visible", &C::GetVisible, &C::SetVisible).Default(true);
                                p.Bool("ShowHint", &C::ShowHint, &C::SetShowHint).Default(false);
                              });
  return info;
}

namespace {

// Controls live only on page modules; checked before anything is inserted into the owner.
TComponent* PageModuleOwner(TComponent* owner) {
  // A null owner passes, so a control can be made without one.
  if (owner != nullptr && As<IcxWebPageModule>(owner) == nullptr)
    throw Exception(msg::controls::kUnableInsertWebControl);
  return owner;
}

void LoadLines(TStrings& lines, TStream& stream) {
  lines.SetText(ReadRemaining(stream));
}

// Always appends, even when the name is already present: adding onkeyup twice leaves two lines,
// such as "onkeyup=x()" and "onkeyup=y()".
void AddEntry(TStrings& lines, std::string_view name, std::string_view value) {
  std::string entry(name);
  entry += '=';
  entry += value;
  lines.Add(std::move(entry));
}

}  // namespace

// The owner is checked while the base's argument is evaluated, so a refused owner raises before
// any base constructor has run.
TcxWebControl::TcxWebControl(TComponent* owner) : TcxWebComponent(PageModuleOwner(owner)) {}

void TcxWebControl::ValidateContainer(TComponent* container) {
  TcxWebComponent::ValidateContainer(container);
  // Called for its exception alone; the returned owner is not needed here.
  PageModuleOwner(container);
}

TcxWebControl::~TcxWebControl() {
  // Destroying has left the parent already, unless the control was deleted directly.
  SetParent(nullptr);
  // Cleared after SetParent, which still reports ParentChanged through it.
  designerNotify_ = nullptr;
}

void TcxWebControl::Destroying() {
  // Read before the inherited call, which may change the state; on a repeated call the control
  // does not try to leave its parent again.
  bool first = !InState(csDestroying);
  TcxWebComponent::Destroying();
  if (first) SetParent(nullptr);
}

bool TcxWebControl::Designing() const {
  return InState(csDesigning) || (Owner() != nullptr && Owner()->InState(csDesigning));
}

// Keeps one free notification for the current menu: the old menu's is withdrawn before the new one
// is requested, and setting the same menu again changes nothing. Without it popupMenu_ would
// dangle once the menu is freed.
void TcxWebControl::SetPopupMenu(TComponent* menu) {
  if (menu == popupMenu_) return;
  if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = menu;
  if (popupMenu_ != nullptr) popupMenu_->FreeNotification(this);
}

void TcxWebControl::Notification(TComponent* component, TOperation operation) {
  TcxWebComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

// With an entry at index 3, SetTabOrder(0) asks the parent for MoveTab(3, 0). Outside loading, a
// control without a parent has no list to move in, so the value is dropped.
void TcxWebControl::SetTabOrder(TcxWebTabOrder value) {
  if (InState(csLoading)) {
    // The parent may not exist yet; the container sorts its tab list once it is read.
    storedTabOrder_ = value;
  } else if (parent_ != nullptr) {
    parent_->MoveTab(GetTabOrder(), value);
  }
}

TcxWebTabOrder TcxWebControl::GetTabOrder() const {
  if (parent_ == nullptr) return -1;
  // The cast is needed because IndexOfTab takes a non-const pointer, although it is itself a const
  // lookup.
  return static_cast<TcxWebTabOrder>(parent_->IndexOfTab(const_cast<TcxWebControl*>(this)));
}

void TcxWebControl::SetName(const std::string& name) {
  // Decided before the rename, while Name() still gives the old name. A control "Edit1" captioned
  // "Edit1" and renamed "Edit2" gets the caption "Edit2"; one captioned "Save" keeps it.
  bool follow = Caption() == Name() && !InState(csLoading) &&
                (Owner() == nullptr || !Owner()->InState(csLoading));
  TComponent::SetName(name);
  if (follow) SetCaption(name);
}

void TcxWebControl::SetBounds(int left, int top, int height, int width) {
  left = ClampCoordinate(left);
  top = ClampCoordinate(top);
  height = ClampCoordinate(height);
  width = ClampCoordinate(width);
  ConstrainBounds(left, top, height, width);
  // Compared after clamping and constraining, so a request that the limits turn back into the
  // current bounds notifies nobody: with a maximum width of 100 and a width of 100, asking for 150
  // ends here.
  if (left == left_ && top == top_ && height == height_ && width == width_) return;
  left_ = left;
  top_ = top;
  height_ = height;
  width_ = width;
  NotifyBounds();
}

void TcxWebControl::NotifyBounds() {
  if (designerNotify_ != nullptr) designerNotify_->BoundsChanged();
}

// Left and top are unnamed because the base never moves a control; an override may change them
// through the references.
void TcxWebControl::ConstrainBounds(int&, int&, int& height, int& width) {
  // Each limit once: an auto-sized label measures its text for them.
  const int maxWidth = GetMaxWidth();
  const int minWidth = GetMinWidth();
  const int maxHeight = GetMaxHeight();
  const int minHeight = GetMinHeight();
  // The minimum is tested after the maximum and so wins when they conflict: width 60 with maximum
  // 50 and minimum 80 becomes 50, then 80. Height follows the same order.
  if (maxWidth > 0 && maxWidth < width) width = maxWidth;
  if (minWidth > 0 && width < minWidth) width = minWidth;
  if (maxHeight > 0 && maxHeight < height) height = maxHeight;
  if (minHeight > 0 && height < minHeight) height = minHeight;
}

// Sends the stored rectangle back through SetBounds. The designer hears of it only if the present
// limits alter the size.
void TcxWebControl::UpdateBounds() {
  SetBoundsRect(GetBoundsRect());
}

void TcxWebControl::Changed() {
  if (designerNotify_ != nullptr && !InState(csDestroying)) designerNotify_->Changed();
}

TcxWebColor TcxWebControl::GetColor() const {
  TcxWebStyleItem* item = Styles()->Default();
  if (item != nullptr) {
    const TcxWebShading* shading = item->Style()->Shading();
    // Tests whether a colour was assigned, not its value, so a colour explicitly set to the
    // default still counts as the style's own.
    if (shading->AssignedValues().Contains(wsavColor)) return shading->Color();
  }
  return GetDefaultColor();
}

TcxWebColor TcxWebControl::GetDefaultColor() const {
  return clWebWindow;
}

int TcxWebControl::GetDefaultBorderWidth() const {
  return 0;
}

int TcxWebControl::GetDefaultBorderHeight() const {
  return 0;
}

const TcxWebFont& TcxWebControl::GetFont() const {
  TcxWebStyleItem* item = Styles()->Default();
  return item != nullptr ? *item->Style()->Font() : DefaultWebFont();
}

int TcxWebControl::GetMaxHeight() const {
  return 0;
}

int TcxWebControl::GetMaxWidth() const {
  return 0;
}

int TcxWebControl::GetMinHeight() const {
  return 0;
}

int TcxWebControl::GetMinWidth() const {
  return 0;
}

int TcxWebControl::GetBorderWidth() const {
  if (TcxWebStyleItem* item = Styles()->Default()) {
    const TcxWebBorders* borders = item->Style()->Borders();
    // One assigned side is enough to use the style's total; the default width is then replaced,
    // not added.
    if (borders->Left()->AssignedValues().Contains(wbavWidth) ||
        borders->Right()->AssignedValues().Contains(wbavWidth))
      return borders->GetHorizontalWidth();
  }
  return GetDefaultBorderWidth();
}

int TcxWebControl::GetBorderHeight() const {
  if (TcxWebStyleItem* item = Styles()->Default()) {
    const TcxWebBorders* borders = item->Style()->Borders();
    if (borders->Top()->AssignedValues().Contains(wbavWidth) ||
        borders->Bottom()->AssignedValues().Contains(wbavWidth))
      return borders->GetVerticalWidth();
  }
  return GetDefaultBorderHeight();
}

TRect TcxWebControl::GetBoundsRect() const {
  return {left_, top_, left_ + width_, top_ + height_};
}

// Changes only the control's side of the link and leaves the container's lists alone, which is why
// SetParent pairs it with RemoveChild and InsertChild. The three pointers must change together,
// since visibility and z-index read parentControl_ while streaming reads parentComponent_.
void TcxWebControl::AssignParent(IcxWebContainerControl* container) {
  parent_ = container;
  parentComponent_ = As<TComponent>(container);
  parentControl_ = As<const IcxWebControl>(container);
}

bool TcxWebControl::GetVisible() const {
  if (!visible_) return false;
  return parentControl_ == nullptr || parentControl_->GetVisible();
}

int TcxWebControl::GetAbsoluteZIndex() const {
  // Sums up the chain of parent controls: z-index 2 inside a container control whose absolute
  // z-index is 10 gives 12. A page adds nothing.
  return zIndex_ + (parentControl_ != nullptr ? parentControl_->GetAbsoluteZIndex() : 0);
}

void TcxWebControl::SetBoundsRect(const TRect& rect) {
  SetBounds(rect.Left, rect.Top, rect.Height(), rect.Width());
}

void TcxWebControl::SetParent(IcxWebContainerControl* container) {
  if (container == parent_) return;
  // Checked before anything is removed, so a refused call leaves the control with its old parent.
  if (container != nullptr && container == As<IcxWebContainerControl>(this))
    throw EInvalidOperation(msg::controls::kControlParentItself);
  // The old container lets go before the new one inserts. During both calls parent_ still names
  // the old container, so GetParent and GetTabOrder answer for that one until AssignParent runs.
  if (parent_ != nullptr) parent_->RemoveChild(this);
  if (container != nullptr) container->InsertChild(this);
  AssignParent(container);
  if (designerNotify_ != nullptr) designerNotify_->ParentChanged();
}

void TcxWebControl::SetVisible(bool value) {
  // Showing a control inside a hidden container passes this test and sets the flag, but GetVisible
  // stays false until the container is visible.
  if (value == GetVisible()) return;
  visible_ = value;
  if (InState(csDesigning)) UpdateParentPositions();
}

void TcxWebControl::UpdateParentPositions() {
  if (parent_ != nullptr && !InState(csLoading)) parent_->UpdateControlPositions();
}

void TcxWebControl::AddAttribute(std::string_view name, std::string_view value) {
  AddEntry(attributes_, name, value);
}

void TcxWebControl::AddStyleAttribute(std::string_view name, std::string_view value) {
  AddEntry(styleAttributes_, name, value);
}

TComponent* TcxWebControl::GetParentComponent() const {
  // An edit on a panel reports the panel; an edit directly on its owning page reports nullptr,
  // which makes HasParent false.
  return parentComponent_ != Owner() ? parentComponent_ : nullptr;
}

void TcxWebControl::SetParentComponent(TComponent* parent) {
  // A component that is not a container is ignored and the current parent stays.
  if (auto* container = As<IcxWebContainerControl>(parent)) SetParent(container);
}

void TcxWebControl::DefineProperties(TFiler& filer) {
  TcxWebComponent::DefineProperties(filer);
  // Designed forms never carry them; the page state does.
  bool stored = !Designing();
  // The lambdas call the virtual readers and writers, so a descendant's override takes effect
  // without defining the property again.
  filer.DefineBinaryProperty(
      "Attributes", [this](TStream& s) { ReadAttributes(s); },
      [this](TStream& s) { WriteAttributes(s); }, stored);
  filer.DefineBinaryProperty(
      "StyleAttributes", [this](TStream& s) { ReadStyleAttributes(s); },
      [this](TStream& s) { WriteStyleAttributes(s); }, stored);
}

void TcxWebControl::ReadAttributes(TStream& stream) {
  LoadLines(attributes_, stream);
}

void TcxWebControl::ReadStyleAttributes(TStream& stream) {
  LoadLines(styleAttributes_, stream);
}

void TcxWebControl::WriteAttributes(TStream& stream) {
  stream.WriteBuffer(attributes_.Text());
}

void TcxWebControl::WriteStyleAttributes(TStream& stream) {
  stream.WriteBuffer(styleAttributes_.Text());
}

void TcxWebControl::RegisterRenderers() {
  TcxWebComponent::RegisterRenderers();
  GetRenderHelper().AddRenderer(TcxWebControlRenderer::StaticClass());
}

void TcxWebControl::RegisterEvents() {
  TcxWebComponent::RegisterEvents();
  if (popupMenu_ == nullptr) return;
  // The script is made when the lambda is called, so it uses the menu's name at that moment.
  // PopupMenuScript tests for a menu again because Notification may have cleared it since
  // registration.
  GetEventsHelper().AddEvent(PopupMenuEvent(), etSingleLine, [this] { return PopupMenuScript(); });
}

TcxHTMLEvent TcxWebControl::PopupMenuEvent() const {
  return popupShowingType_ == stMouseOver ? eOnMouseOver : eOnClick;
}

std::string TcxWebControl::PopupMenuScript() const {
  if (popupMenu_ == nullptr) return "";
  return Format(msg::controls::kShowContextMenu, {popupMenu_->Name()});
}

void TcxWebControl::RegisterScripts() {
  TcxWebComponent::RegisterScripts();
  GetScriptsHelper().AddScript(TcxWebInitScript::StaticClass());
}

void TcxWebControl::StyleChanged(TcxWebStyleItem* item) {
  // Limits may depend on the style, as with a label that measures its text, so the bounds are
  // settled before the inherited handling runs.
  UpdateBounds();
  TcxWebComponent::StyleChanged(item);
}

bool TcxWebControl::CanReadValues() const {
  // Uses effective visibility: an enabled control inside a hidden container reads nothing, even if
  // its own flag is set.
  return GetVisible() && enabled_;
}

}  // namespace qs
