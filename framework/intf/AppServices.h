// IcxWebAppServices: the session-aware paths of the application services, for the parts of
// the framework that build links (page infos, page modules, scripts).
#pragma once

#include <string>

namespace qs {

class TWebRequest;
class TAbstractWebSession;

class IcxWebAppServices {
 public:
  virtual ~IcxWebAppServices() = default;
  // The request's path info as the session mode needs it: unchanged with cookies; in
  // cookieless mode "/" + the session's id + the page path (the page path alone when the
  // session has no id).
  virtual std::string GetSessionPathInfo(TWebRequest& request, TAbstractWebSession& session) = 0;
  // In cookieless mode the session id that the first path segment carries; "" otherwise.
  virtual std::string GetURLSessionID(TWebRequest& request) = 0;
  // The path info without the leading "/" and session id of cookieless mode.
  virtual std::string GetPagePathInfo(TWebRequest& request) = 0;
};

}  // namespace qs
