/*
 * Routes a request to the handlers of action items. HandleRequest raises BeforeDispatch, tries the
 * enabled matching items in collection order until one reports the request handled, falls back to
 * the default item, and lets AfterDispatch have the last word on an unsent response. StartRequest,
 * AddModule and FinishRequest separately keep the request, response and module list that the
 * getters expose; HandleRequest works from its own arguments and does not read them.
 */
#include "platform/web/WebDispatcher.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/WebResponse.h"

namespace qs {
namespace {

// "*" matches any run of characters; the rest compares without letter case.
bool MatchesMask(std::string_view mask, std::string_view text) {
  // Greedy matching with one point of return: only the latest star is remembered, since an earlier
  // one never needs to take more once a later star has been reached.
  size_t m = 0, t = 0;
  size_t starMask = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starText = t;
    } else if (m < mask.size() && UpCase(mask[m]) == UpCase(text[t])) {
      ++m;
      ++t;
    } else if (starMask != std::string_view::npos) {
      // Lets the star swallow one more character and retries the mask after it. For "*ab" against
      // "aab", the b fails on the second a, so matching resumes there with the mask's a and
      // succeeds.
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

const TClassInfo& TWebActionItem::StaticClass() {
  static const TClass<TWebActionItem> info(
      "TWebActionItem", "HTTPApp", &TCollectionItem::StaticClass(),
      [](TPropertyTable<TWebActionItem>& p) {
        p.Bool("Default", &TWebActionItem::Default, &TWebActionItem::SetDefault).Default(false);
        p.Bool("Enabled", &TWebActionItem::Enabled, &TWebActionItem::SetEnabled).Default(true);
        p.Enum("MethodType", &TWebActionItem::MethodType, &TWebActionItem::SetMethodType)
            .Default(mtAny);
        p.String("Name", &TWebActionItem::Name, &TWebActionItem::SetName);
        p.String("PathInfo", &TWebActionItem::PathInfo, &TWebActionItem::SetPathInfo);
        p.Event("OnAction", &TWebActionItem::OnAction, &TWebActionItem::SetOnAction);
      });
  return info;
}

TWebActionItem::TWebActionItem(TCollection* collection) : TCollectionItem(collection) {}

// Keeps at most one default among the items of a collection when set to true; setting false
// changes this item alone. The cast relies on the collection holding TWebActionItem objects, the
// item class TWebActionItems passes to its base.
void TWebActionItem::SetDefault(bool value) {
  if (value && Collection() != nullptr) {
    for (int i = 0; i < Collection()->Count(); ++i)
      if (auto* other = static_cast<TWebActionItem*>(Collection()->Items(i)); other != this)
        other->default_ = false;
  }
  default_ = value;
}

bool TWebActionItem::Matches(TWebRequest& request) const {
  if (methodType_ != mtAny && methodType_ != request.MethodType()) return false;
  return pathInfo_.empty() || MatchesMask(pathInfo_, request.InternalPathInfo());
}

const TClassInfo& TWebActionItems::StaticClass() {
  static const TClass<TWebActionItems> info("TWebActionItems", "HTTPApp",
                                            &TCollection::StaticClass());
  return info;
}

TWebActionItems::TWebActionItems(TPersistent* owner)
    : TCollection(TWebActionItem::StaticClass(), owner) {}

// A disabled default item is not returned, so disabling it also switches off the fallback.
TWebActionItem* TWebActionItems::DefaultItem() const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Default() && Items(i)->Enabled()) return Items(i);
  return nullptr;
}

const TClassInfo& TWebDispatcher::StaticClass() {
  static const TClass<TWebDispatcher> info(
      "TWebDispatcher", "HTTPApp", &TComponent::StaticClass(),
      [](TPropertyTable<TWebDispatcher>& p) {
        p.Object("Actions", &TWebDispatcher::Actions);
        p.Event("AfterDispatch", &TWebDispatcher::AfterDispatch, &TWebDispatcher::SetAfterDispatch);
        p.Event("BeforeDispatch", &TWebDispatcher::BeforeDispatch,
                &TWebDispatcher::SetBeforeDispatch);
      });
  return info;
}

TWebDispatcher::TWebDispatcher(TComponent* owner)
    : TComponent(owner), actions_(std::make_unique<TWebActionItems>(this)) {}

TWebDispatcher::~TWebDispatcher() = default;

bool TWebDispatcher::HandleRequest(TWebRequest& request, TWebResponse& response) {
  bool handled = false;
  // A handler that sets handled here skips the items and the default, but AfterDispatch still
  // follows if the response is unsent.
  if (beforeDispatch_) beforeDispatch_(this, &request, &response, handled);
  for (int i = 0; !handled && i < actions_->Count(); ++i) {
    TWebActionItem* item = actions_->Items(i);
    // A handler that clears Handled declines the request, and the search goes on with the next
    // item.
    if (item->Enabled() && item->Matches(request)) handled = Dispatch(*item, request, response);
  }
  // The fallback does not call Matches, so the default item's path and method are not tested here.
  if (!handled)
    if (TWebActionItem* item = actions_->DefaultItem())
      handled = Dispatch(*item, request, response);
  // A response already sent by a handler can no longer be changed, so the event is left out then.
  // Otherwise its handler may clear handled and turn the result into false.
  if (handled && !response.Sent() && afterDispatch_)
    afterDispatch_(this, &request, &response, handled);
  return handled;
}

bool TWebDispatcher::Dispatch(TWebActionItem& item, TWebRequest& request, TWebResponse& response) {
  // An item without a handler counts as not having handled the request, so later items still get
  // their turn.
  if (!item.OnAction()) return false;
  bool handled = true;
  item.OnAction()(&item, &request, &response, handled);
  return handled;
}

void TWebDispatcher::StartRequest(TWebRequest& request, TWebResponse& response) {
  request_ = &request;
  response_ = &response;
  // Modules are added after this call; clearing first keeps those of an earlier request out of the
  // list.
  modules_.clear();
}

void TWebDispatcher::AddModule(TComponent* module) {
  modules_.push_back(module);
}

void TWebDispatcher::FinishRequest() {
  request_ = nullptr;
  response_ = nullptr;
  modules_.clear();
}

}  // namespace qs
