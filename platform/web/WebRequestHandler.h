// TWebRequestHandler: the platform's entry of every request. It owns the factory list and a
// pool of module lists, and runs each request on the calling thread:
//
//   1. take a module list from the pool (at most MaxConnections() in use at once), free its
//      modules that cannot serve the request as new ones (IReusableWebModule) and make its
//      crAlways modules;
//   2. ask the modules, in list order, for IGetWebAppServices; the first that offers it
//      supplies the services (without one, the modules or their components that offer
//      IWebRequestHandler are asked in turn);
//   3. BeginRequest; HandleRequest, whose exception goes to GetExceptionHandler() and, left
//      unhandled, to the caller once EndRequest ran; EndRequest, always;
//   4. send the response when it was handled and is unsent; free the list's caDestroy modules
//      and those no longer as constructed; give the list back.
//
//   InitWeb();
//   WebRequestHandler()->AddWebModuleFactory(std::make_unique<THomeFactory>());
//   bool handled = WebRequestHandler()->HandleRequest(request, response);
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"

namespace qs {

class TWebRequest;
class TWebResponse;

class TWebRequestHandler {
 public:
  TWebRequestHandler() = default;
  // Frees the pooled module lists with their modules, then the factories.
  ~TWebRequestHandler();
  TWebRequestHandler(const TWebRequestHandler&) = delete;
  TWebRequestHandler& operator=(const TWebRequestHandler&) = delete;

  // Registers a factory (start-up only); the errors of TWebModuleFactoryList::Add.
  void AddWebModuleFactory(std::unique_ptr<TAbstractWebModuleFactory> factory);
  const TWebModuleFactoryList& Factories() const { return factories_; }

  // Runs the request cycle; true when the application handled the request. Raises
  // EWebBrokerException "No data modules registered" without factories, "Maximum number of
  // concurrent connections exceeded.  Please try again later" when all lists are in use, "No
  // automatically activated data modules" for a list without modules, and whatever the
  // application left unhandled.
  bool HandleRequest(TWebRequest& request, TWebResponse& response);

  // The number of module lists in use at once; 32 unless set. Settable at run time.
  int MaxConnections() const;
  void SetMaxConnections(int count);
  // True (the default): lists given back are kept, with their modules, for later requests;
  // false: they are freed, and so are those waiting.
  bool CacheConnections() const;
  void SetCacheConnections(bool cache);
  // The lists in use and the lists waiting in the pool.
  int ActiveCount() const;
  int InactiveCount() const;

 private:
  std::unique_ptr<TWebModuleList> TakeModuleList();
  void GiveBack(std::unique_ptr<TWebModuleList> list);

  TWebModuleFactoryList factories_;  // outlives the lists below
  mutable std::mutex lock_;          // guards what follows
  std::vector<std::unique_ptr<TWebModuleList>> inactive_;
  int active_ = 0;
  int maxConnections_ = 32;
  bool cacheConnections_ = true;
};

// The process's request handler, or nullptr before InitWeb and after FinalizeWeb.
TWebRequestHandler* WebRequestHandler();

}  // namespace qs
