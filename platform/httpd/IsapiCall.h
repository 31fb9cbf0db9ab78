// One request handed to an ISAPI extension: its control block, the server callbacks behind it
// and the response they build, which goes to the client once HttpExtensionProc has returned
// (or, after HSE_STATUS_PENDING, once the extension sends HSE_REQ_DONE_WITH_SESSION).
//
//   auto call = std::make_shared<IsapiCall>(exchange, site);
//   DWORD status = extension.HttpExtensionProc(call->ControlBlock());
//   if (call->Returned(status)) KeepUntilShutdown(call);   // pending
//
// The body's bytes that lie in memory are handed over as pre-read data: lpbData points at the
// request's bytes (in memory or mapped, writable, never copied), all of the body but for a
// multipart form, whose file data wait in unnamed files; ReadClient gives the rest, rebuilt
// byte for byte, so cbTotalBytes is always the body as sent. HSE_REQ_GET_MULTIPART_FORM hands
// such a form's parts over without reading it again. Without HSE_REQ_SEND_RESPONSE_HEADER the
// response has the control block's dwHttpStatusCode and no headers. HSE_STATUS_ERROR (or an unknown
// status) closes the connection after what the extension sent, or answers 500 if it sent nothing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/httpd/HttpHandler.h"
#include "platform/httpd/ServerVariables.h"
#include "platform/isapi/Isapi.h"

namespace qs {

class IsapiCall : public std::enable_shared_from_this<IsapiCall> {
 public:
  // A call for the exchange's request; `site` must outlive the call.
  IsapiCall(std::shared_ptr<HttpExchange> exchange, const IsapiSite& site);
  IsapiCall(const IsapiCall&) = delete;
  IsapiCall& operator=(const IsapiCall&) = delete;

  // The control block to hand to HttpExtensionProc.
  EXTENSION_CONTROL_BLOCK* ControlBlock() { return &ecb_; }
  // Takes what HttpExtensionProc returned and answers the client, unless the status is
  // HSE_STATUS_PENDING and the session has not ended yet; then the call keeps itself alive until
  // HSE_REQ_DONE_WITH_SESSION or Abandon, and true is returned.
  bool Returned(DWORD status);
  // Ends a pending session the extension never ended: 503 unless answered, and the call lets go
  // of itself. Later callbacks fail.
  void Abandon();

 private:
  enum class Phase { kRunning, kDoneEarly, kPending, kFinished };

  static BOOL GetServerVariableCallback(HCONN connection, LPSTR name, LPVOID buffer, LPDWORD size);
  static BOOL WriteClientCallback(HCONN connection, LPVOID buffer, LPDWORD bytes, DWORD flags);
  static BOOL ReadClientCallback(HCONN connection, LPVOID buffer, LPDWORD size);
  static BOOL ServerSupportCallback(HCONN connection, DWORD request, LPVOID buffer, LPDWORD size,
                                    LPDWORD dataType);

  BOOL GetVariable(const char* name, void* buffer, DWORD* size) const;
  BOOL Write(const void* buffer, DWORD* bytes, DWORD flags);
  BOOL Read(void* buffer, DWORD* size);
  BOOL Support(DWORD request, void* buffer, DWORD* size, DWORD* dataType);
  BOOL DescribeMultipartForm(HSE_MULTIPART_FORM* form);
  BOOL SendHeader(std::string_view statusText, std::string_view header, bool keepConnection);
  BOOL Redirect(const char* url, bool localOnly);
  BOOL MapURLToPath(char* buffer, DWORD* size) const;
  BOOL DoneWithSession(DWORD status);
  void Finish(DWORD status);  // with mutex_ held
  void AddHeader(HttpHeader header);

  std::shared_ptr<HttpExchange> exchange_;
  const IsapiSite& site_;
  // What the control block's text fields point at.
  std::string method_, query_, pathInfo_, pathTranslated_, contentType_;
  uint8_t noBody_[1] = {0};
  EXTENSION_CONTROL_BLOCK ecb_{};
  uint64_t readOffset_ = 0;                    // of ReadClient in the body
  std::vector<HSE_MULTIPART_PART> partTable_;  // made on the first ask
  std::once_flag partTableMade_;

  std::mutex mutex_;
  Phase phase_ = Phase::kRunning;
  DWORD doneStatus_ = HSE_STATUS_SUCCESS;
  bool headerSent_ = false;
  unsigned status_ = 200;
  std::vector<HttpHeader> headers_;
  std::string body_;
  bool closeConnection_ = false;
  std::shared_ptr<IsapiCall> self_;  // while pending
};

}  // namespace qs
