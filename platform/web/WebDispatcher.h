// TWebDispatcher: the dispatch-actions component. Its action items match the request's path
// info and method; the first enabled match whose handler leaves Handled set handles the
// request, and the default item serves what no item handled.
//
//   auto* d = home->Create<TWebDispatcher>("Dispatcher");
//   TWebActionItem* a = d->Actions()->Add();
//   a->SetPathInfo("/files/*");
//   a->SetMethodType(mtGet);
//   a->SetOnAction([](TObject*, TWebRequest*, TWebResponse* r, bool&) { r->SetContent("x"); });
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/web/WebAppServices.h"
#include "platform/web/WebRequest.h"

namespace qs {

class TWebActionItem : public TCollectionItem {
  QS_CLASS(TWebActionItem)
 public:
  explicit TWebActionItem(TCollection* collection);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The path info the item serves: "*" matches any run of characters, letter case is ignored;
  // empty matches every path.
  const std::string& PathInfo() const { return pathInfo_; }
  void SetPathInfo(std::string pathInfo) { pathInfo_ = std::move(pathInfo); }
  // mtAny (the default) matches every method.
  TMethodType MethodType() const { return methodType_; }
  void SetMethodType(TMethodType methodType) { methodType_ = methodType; }
  // The default item serves requests no item handled; setting it clears the other items'.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  // Disabled items are skipped; true unless set.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Raised with the item as sender and Handled preset to true.
  const THTTPMethodEvent& OnAction() const { return onAction_; }
  void SetOnAction(THTTPMethodEvent handler) { onAction_ = std::move(handler); }

  // True when path info and method type fit the request.
  bool Matches(TWebRequest& request) const;
  std::string DisplayName() const override { return name_; }

 private:
  std::string name_;
  std::string pathInfo_;
  TMethodType methodType_ = mtAny;
  bool default_ = false;
  bool enabled_ = true;
  THTTPMethodEvent onAction_;
};

class TWebActionItems : public TCollection {
  QS_CLASS(TWebActionItems)
 public:
  explicit TWebActionItems(TPersistent* owner);
  TWebActionItem* Add() { return static_cast<TWebActionItem*>(TCollection::Add()); }
  // Raises EListError for an index out of range.
  TWebActionItem* Items(int index) const {
    return static_cast<TWebActionItem*>(TCollection::Items(index));
  }
  // The enabled default item, or nullptr.
  TWebActionItem* DefaultItem() const;
};

class TWebDispatcher : public TComponent,
                       public IWebDispatchActions,
                       public IWebRequestHandler,
                       public IWebRequestContext {
  QS_CLASS(TWebDispatcher)
 public:
  explicit TWebDispatcher(TComponent* owner);
  ~TWebDispatcher() override;

  TWebActionItems* Actions() const { return actions_.get(); }
  // Raised first; a handler that sets Handled skips the actions.
  const THTTPMethodEvent& BeforeDispatch() const { return beforeDispatch_; }
  void SetBeforeDispatch(THTTPMethodEvent handler) { beforeDispatch_ = std::move(handler); }
  // Raised, with Handled preset to true, when the request was handled and is unsent; its
  // Handled is the result.
  const THTTPMethodEvent& AfterDispatch() const { return afterDispatch_; }
  void SetAfterDispatch(THTTPMethodEvent handler) { afterDispatch_ = std::move(handler); }

  // BeforeDispatch, the matching items in order, the default item, AfterDispatch.
  bool HandleRequest(TWebRequest& request, TWebResponse& response) override;

  // The request being served between StartRequest and FinishRequest, else nullptr.
  TWebRequest* Request() const { return request_; }
  TWebResponse* Response() const { return response_; }
  // The modules of the current request, in the order they were added.
  const std::vector<TComponent*>& Modules() const { return modules_; }
  void StartRequest(TWebRequest& request, TWebResponse& response) override;
  void AddModule(TComponent* module) override;
  void FinishRequest() override;

 private:
  bool Dispatch(TWebActionItem& item, TWebRequest& request, TWebResponse& response);

  std::unique_ptr<TWebActionItems> actions_;
  THTTPMethodEvent beforeDispatch_;
  THTTPMethodEvent afterDispatch_;
  TWebRequest* request_ = nullptr;
  TWebResponse* response_ = nullptr;
  std::vector<TComponent*> modules_;
};

}  // namespace qs
