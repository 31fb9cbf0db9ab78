// TAbstractWebSession: the session of one request as the platform sees it; the application's
// session store supplies the implementation.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Object.h"
#include "platform/rtl/Variant.h"

namespace qs {

class TWebResponse;

class TAbstractWebSession : public TObject {
  QS_CLASS(TAbstractWebSession)
 public:
  // The session's value of that name; unassigned when it has none.
  virtual Variant GetValue(std::string_view name) = 0;
  // Sets the session's value of that name.
  virtual void SetValue(std::string_view name, const Variant& value) = 0;
  // Minutes of inactivity after which the session ends.
  virtual int GetTimeout() = 0;
  virtual void SetTimeout(int minutes) = 0;
  // The session id; "" when the request has no session.
  virtual std::string GetSessionID() = 0;
  // Ends the session.
  virtual void Terminate() = 0;
  // Writes what the client must keep (the session cookie) into the response.
  virtual void UpdateResponse(TWebResponse& response) = 0;
};

}  // namespace qs
