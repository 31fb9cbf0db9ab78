// TISAPIResponse: the response of an ISAPI request, written back through its control block:
// the status line text and the header block through HSE_REQ_SEND_RESPONSE_HEADER, then the
// body through WriteClient. The block's dwHttpStatusCode gets the status, for the server's log.
//
//   TISAPIRequest request(*ecb);
//   TISAPIResponse response(request);
//   response.SetContent("<p>hi</p>");
//   response.SendResponse();
//   // "200 OK" with "Content-Type: text/html\r\nContent-Length: 9\r\n\r\n", then "<p>hi</p>"
//
// A redirect is a 302 with its Location header, written the same way, so the response's
// cookies and custom headers go with it.
#pragma once

#include <string>
#include <string_view>

#include "platform/isapi/Isapi.h"
#include "platform/isapi/IsapiRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {

class TISAPIResponse : public TWebResponse {
 public:
  // The response to the request, which must outlive it; status 200, "text/html".
  explicit TISAPIResponse(TISAPIRequest& request);

 protected:
  // The status line "<code> <reason>", HeaderFields() and Content-Length, then the content or
  // the content stream from its start. Raises EWriteError when the server refuses.
  void DoSendResponse() override;

 private:
  EXTENSION_CONTROL_BLOCK& ecb_;
};

// Sends the status line text ("200 OK") and the header block (lines ending in CR LF, the last
// followed by an empty line) through HSE_REQ_SEND_RESPONSE_HEADER. Raises EWriteError "Stream
// write error" when the server refuses.
void IsapiSendResponseHeader(EXTENSION_CONTROL_BLOCK& ecb, const std::string& status,
                             const std::string& header);
// Writes all the bytes to the client synchronously; raises EWriteError "Stream write error"
// when the server refuses or writes nothing.
void IsapiWriteClient(EXTENSION_CONTROL_BLOCK& ecb, std::string_view bytes);

}  // namespace qs
