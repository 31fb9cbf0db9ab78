// The interfaces through which the request handler hands a request to the application, and
// the event types that go with them. A module offers one by deriving from it; the handler and
// the services ask with dynamic_cast (As<IWebAppServices>(module)).
//
//   class THome : public TDataModule, public IGetWebAppServices {
//     IWebAppServices* GetWebAppServices() override { return services_; }
//   };
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TComponent;
class TObject;
class TWebRequest;
class TWebResponse;
class TAbstractWebModuleList;

// Sender, request, response, var Handled.
using THTTPMethodEvent =
    TEvent<void(TObject* Sender, TWebRequest* Request, TWebResponse* Response, bool& Handled)>;
// Sender, the exception, var Handled.
using TWebExceptionEvent = TEvent<void(TObject* Sender, const Exception& E, bool& Handled)>;

// Turns an exception of a request into an answer.
class IWebExceptionHandler {
 public:
  virtual ~IWebExceptionHandler() = default;
  // Sets handled when the exception is dealt with; otherwise it goes on to the host.
  virtual void HandleException(const Exception& e, bool& handled) = 0;
};

// The application's side of the request cycle; see TWebRequestHandler::HandleRequest.
class IWebAppServices {
 public:
  virtual ~IWebAppServices() = default;
  // Starts the request: the list is the request's modules, request and response its pair.
  virtual void BeginRequest(TAbstractWebModuleList& modules, TWebRequest& request,
                            TWebResponse& response) = 0;
  // Serves the request; true when something handled it.
  virtual bool HandleRequest() = 0;
  // Ends the request; runs also after HandleRequest raised.
  virtual void EndRequest() = 0;
  // The handler of exceptions that HandleRequest raises; nullptr lets them go to the host.
  virtual IWebExceptionHandler* GetExceptionHandler() = 0;
};

// Offered by the module that supplies the application services (the home module). The
// services stay valid while the module lives.
class IGetWebAppServices {
 public:
  virtual ~IGetWebAppServices() = default;
  // The module's services.
  virtual IWebAppServices* GetWebAppServices() = 0;
};

// Something that may handle a request by itself (the dispatch actions, a page dispatcher).
class IWebRequestHandler {
 public:
  virtual ~IWebRequestHandler() = default;
  // True when it handled the request.
  virtual bool HandleRequest(TWebRequest& request, TWebResponse& response) = 0;
};

// Marks the dispatch-actions component, so that a home module can pick it up.
class IWebDispatchActions {
 public:
  virtual ~IWebDispatchActions() = default;
};

// The dispatch-actions component's view of a request: told when it starts, which modules
// take part and when it ends.
class IWebRequestContext {
 public:
  virtual ~IWebRequestContext() = default;
  // Before anything of the request runs.
  virtual void StartRequest(TWebRequest& request, TWebResponse& response) = 0;
  // For each module of the request, also those made during it.
  virtual void AddModule(TComponent* module) = 0;
  // After the request was served.
  virtual void FinishRequest() = 0;
};

// Offered by content producers: the application services become their dispatcher, through
// which they find the locate-file service (IGetLocateFileService).
class ISetAppDispatcher {
 public:
  virtual ~ISetAppDispatcher() = default;
  // The component (the application services) that serves the producer's requests.
  virtual void SetAppDispatcher(TComponent* dispatcher) = 0;
};

}  // namespace qs
