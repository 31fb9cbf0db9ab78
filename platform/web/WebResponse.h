// TWebResponse: what goes back for a request. The state lives here; hosts subclass it and
// write the answer in DoSendResponse.
//
//   response.SetContent("<html>...</html>");       // status 200, "text/html" by default
//   response.SetCustomHeader("Cache-Control", "no-cache");
//   response.SendResponse();                       // once; Sent() is true afterwards
//   response.SendRedirect("/app/It");              // or: 302 with Location, sent
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"
#include "platform/web/Cookies.h"
#include "platform/web/HandedStream.h"

namespace qs {

class TWebRequest;

// One response header line, as hosts write it: name ": " value.
struct THeaderField {
  std::string Name;
  std::string Value;
  friend bool operator==(const THeaderField&, const THeaderField&) = default;
};

class TWebResponse : public TObject {
  QS_CLASS(TWebResponse)
 public:
  // The response to the request, which must outlive it.
  explicit TWebResponse(TWebRequest& request);
  TWebResponse(const TWebResponse&) = delete;
  TWebResponse& operator=(const TWebResponse&) = delete;

  TWebRequest& HTTPRequest() const { return request_; }

  // The body text. Setting it drops a content stream.
  const std::string& Content() const { return content_; }
  void SetContent(std::string content);
  // The body as a stream, sent from its start in place of Content(); nullptr when none. A
  // stream handed over owned is freed with the response or when it is replaced.
  TStream* ContentStream() const { return contentStream_.Get(); }
  void SetContentStream(THandedStream stream);
  // The body length: the stream's size when there is a stream, else the content's.
  int64_t ContentLength() const;
  // "text/html" unless set.
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
  // 200 unless set.
  int StatusCode() const { return statusCode_; }
  void SetStatusCode(int statusCode) { statusCode_ = statusCode; }
  // The reason phrase of the status code ("OK", "Found", "Not Found", ...; "" when unknown).
  std::string ReasonString() const;

  // Cookies to set, one Set-Cookie header each, in order.
  TCookieCollection& Cookies() { return cookies_; }
  const TCookieCollection& Cookies() const { return cookies_; }
  // Extra headers as name=value lines.
  TStrings& CustomHeaders() { return customHeaders_; }
  // Sets (or with an empty value removes) one extra header.
  void SetCustomHeader(std::string_view name, std::string_view value);
  // The headers to write, in this order: Content-Type (when not empty), the custom headers,
  // one Set-Cookie per cookie. Status line and Content-Length are the host's. CR, LF and NUL
  // in a value go out as %0D, %0A and %00, so no text can start a header of its own.
  std::vector<THeaderField> HeaderFields() const;

  // True once the response went out.
  bool Sent() const { return sent_; }
  // Writes the response through the host; a response already sent is not sent again.
  void SendResponse();
  // Sends the server's redirect to the URI (by default status 302 with a Location header and
  // no body); a response already sent is not sent again.
  void SendRedirect(const std::string& uri);

 protected:
  // Writes status, HeaderFields() and the body to the client.
  virtual void DoSendResponse() = 0;
  // The host's redirect; the default sets 302 and Location and calls DoSendResponse.
  virtual void DoSendRedirect(const std::string& uri);

 private:
  TWebRequest& request_;
  std::string content_;
  THandedStream contentStream_;
  std::string contentType_ = "text/html";
  int statusCode_ = 200;
  TCookieCollection cookies_;
  TStringList customHeaders_;
  bool sent_ = false;
};

}  // namespace qs
