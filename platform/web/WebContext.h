// TWebContext: the request being served on the calling thread, reachable from anywhere while
// the request runs.
//
//   {
//     TWebContext context(modules, session, response, request);   // current from here on
//     WebContext()->Request();
//     TComponent* page = WebContext()->FindPage("it", true, false);
//   }                                                               // gone again
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Object.h"

namespace qs {

class TComponent;
class TWebRequest;
class TWebResponse;
class TAbstractWebSession;
class TAbstractWebModuleList;
class TAbstractWebPageInfo;
class TAbstractWebModuleFactory;

class TWebContext : public TObject {
  QS_CLASS(TWebContext)
 public:
  // Becomes the calling thread's current context (the one current before comes back when this
  // one is destroyed). The session may be nullptr; the rest must outlive the context.
  TWebContext(TAbstractWebModuleList& modules, TAbstractWebSession* session, TWebResponse& response,
              TWebRequest& request);
  ~TWebContext() override;
  TWebContext(const TWebContext&) = delete;
  TWebContext& operator=(const TWebContext&) = delete;

  // The request's pieces.
  TWebRequest& Request() const { return request_; }
  TWebResponse& Response() const { return response_; }
  // The request's session, or nullptr.
  TAbstractWebSession* Session() const { return session_; }
  TAbstractWebModuleList& ModuleList() const { return modules_; }

  // The module of that class in the request's list, made on demand; nullptr when no factory
  // makes that class.
  TComponent* FindModuleClass(const TClassInfo& cls) const;
  // The page info of the first page-module factory whose page name matches (case-insensitive),
  // skipping unpublished pages when publishedOnly and pages without login when
  // loginRequiredOnly; nullptr when none.
  TAbstractWebPageInfo* FindPageInfo(std::string_view name, bool publishedOnly,
                                     bool loginRequiredOnly) const;
  // The module of the page FindPageInfo finds, found or made by the factory's module name;
  // nullptr when there is no such page.
  TComponent* FindPage(std::string_view name, bool publishedOnly, bool loginRequiredOnly) const;
  // The page infos of the page-module factories, in factory order, published or not.
  int PageCount() const;
  // Raises EListError for an index out of range.
  TAbstractWebPageInfo* Pages(int index) const;

  // The page name the dispatcher took from the request.
  const std::string& RequestedPageName() const { return requestedPageName_; }
  void SetRequestedPageName(std::string name) { requestedPageName_ = std::move(name); }
  // The page name the page module produced its page for.
  const std::string& DispatchedPageName() const { return dispatchedPageName_; }
  void SetDispatchedPageName(std::string name) { dispatchedPageName_ = std::move(name); }

 private:
  TAbstractWebModuleFactory* FindPageFactory(std::string_view name, bool publishedOnly,
                                             bool loginRequiredOnly) const;

  TAbstractWebModuleList& modules_;
  TAbstractWebSession* session_;
  TWebResponse& response_;
  TWebRequest& request_;
  TWebContext* previous_;
  std::string requestedPageName_;
  std::string dispatchedPageName_;
};

// The calling thread's current web context, or nullptr outside a request.
TWebContext* WebContext();

// Leaves the calling thread without a current web context while it lives, then restores the
// one it had: for work on the thread that must take nothing from the request it serves.
class TWebContextSuspension {
 public:
  TWebContextSuspension();
  ~TWebContextSuspension();
  TWebContextSuspension(const TWebContextSuspension&) = delete;
  TWebContextSuspension& operator=(const TWebContextSuspension&) = delete;

 private:
  TWebContext* suspended_;
};

}  // namespace qs
