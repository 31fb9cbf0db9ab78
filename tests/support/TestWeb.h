// An in-process request and response for tests: set up a request, run it through the request
// handler (or any part of the cycle), read what was sent.
//
//   TTestWebRequest request;
//   request.SetMethod("POST");
//   request.SetScriptName("/app");
//   request.SetPathInfo("/It");
//   request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
//   request.SetCookie("VellSessionID", HTTPEncode(id));
//   request.SetBody("__FORMNAME=It");
//   TTestWebResponse response(request);
//   WebRequestHandler()->HandleRequest(request, response);
//   response.SentCount();               // 1
//   response.SentHeader("Set-Cookie");  // "VellSessionID=...; path=/app"
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResponse.h"

namespace qs {

class TTestWebRequest : public TWebRequest {
 public:
  // A GET with protocol version "HTTP/1.1", server port 80 and nothing else set.
  TTestWebRequest();

  // Sets any variable but rvContent (use SetBody).
  void SetVariable(int index, std::string value);
  void SetMethod(std::string method) { SetVariable(rvMethod, std::move(method)); }
  void SetScriptName(std::string scriptName) { SetVariable(rvScriptName, std::move(scriptName)); }
  void SetPathInfo(std::string pathInfo) { SetVariable(rvPathInfo, std::move(pathInfo)); }
  // The query without "?".
  void SetQuery(std::string query) { SetVariable(rvQuery, std::move(query)); }
  // Sets a header; the headers that are request variables (Host, User-Agent, Content-Type,
  // Cookie, Accept, Referer, ...) set their variable too.
  void SetHeader(std::string_view name, std::string value);
  // Appends "name=value" to the Cookie header (joined by "; "); the value goes as given.
  void SetCookie(std::string_view name, std::string_view value);
  // The body, owned by the request; sets the content length.
  void SetBody(std::string body);

  std::string GetFieldByName(std::string_view name) const override;
  std::string_view Content() const override { return body_; }

 protected:
  std::string GetVariable(int index) const override;

 private:
  std::vector<std::string> variables_;
  std::map<std::string, std::string, CaseInsensitiveLess> headers_;
  std::string body_;
};

class TTestWebResponse : public TWebResponse {
 public:
  explicit TTestWebResponse(TWebRequest& request) : TWebResponse(request) {}

  // How often the response was written (the sent flag stops more than one).
  int SentCount() const { return sentCount_; }
  // What the last send wrote: status, headers, body (the content stream's bytes when a stream
  // was set).
  int SentStatus() const { return sentStatus_; }
  const std::vector<THeaderField>& SentHeaders() const { return sentHeaders_; }
  // The value of the first sent header with that name (case-insensitive); "" when none.
  std::string SentHeader(std::string_view name) const;
  const std::string& SentContent() const { return sentContent_; }

 protected:
  void DoSendResponse() override;

 private:
  int sentCount_ = 0;
  int sentStatus_ = 0;
  std::vector<THeaderField> sentHeaders_;
  std::string sentContent_;
};

}  // namespace qs
