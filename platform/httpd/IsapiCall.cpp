/*
 * Presents one HTTP exchange to an ISAPI extension: the constructor fills the control block with
 * pointers into the call's own strings and the request body, and static callbacks turn the
 * connection handle back into the object. Header and body output gathers in memory, and Finish
 * hands it over as one response. The phase, guarded by the mutex, settles who ends the call:
 * Returned for a synchronous one, DoneWithSession for a pending one, or Abandon when no answer
 * came. A pending call owns itself through self_ until one of the latter two lets it go.
 */
#include "platform/httpd/IsapiCall.h"

#include <cstring>

#include "platform/httpd/IsapiHeaders.h"
#include "platform/httpd/URLPaths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// The handle is the ConnID set in the constructor, the object's own address, so it is valid only
// while the call lives.
IsapiCall& CallOf(HCONN connection) {
  return *static_cast<IsapiCall*>(connection);
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Copies the text and its terminating zero, by the buffer protocol of the server variables.
BOOL CopyOut(std::string_view text, void* buffer, DWORD* size) {
  // The size counts the terminating zero and is reported on failure too, so a caller can ask first
  // and allocate then: "GET" needs 4, and a buffer of 3 fails with the size set to 4.
  DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.data(), text.size());
  static_cast<char*>(buffer)[text.size()] = '\0';
  *size = needed;
  return TRUE;
}

// A length of zero means the text is zero-terminated, and a null pointer gives an empty view.
std::string_view CountedText(LPCSTR text, DWORD length) {
  if (!text) return {};
  return length > 0 ? std::string_view(text, length) : std::string_view(text);
}

}  // namespace

// The control block keeps raw pointers into these member strings, so they must not be changed once
// it is filled. Holding the exchange keeps the request, and with it the body bytes behind lpbData,
// alive as long as the call.
IsapiCall::IsapiCall(std::shared_ptr<HttpExchange> exchange, const IsapiSite& site)
    : exchange_(std::move(exchange)), site_(site) {
  const HttpRequest& request = exchange_->Request();
  method_ = request.method;
  query_ = request.query;
  pathInfo_ = request.pathInfo;
  pathTranslated_ = TranslatePath(site_.documentRoot, request.pathInfo);
  const std::string* contentType = request.Header("Content-Type");
  contentType_ = contentType ? *contentType : "";

  ecb_.cbSize = sizeof ecb_;
  ecb_.dwVersion = HSE_VERSION;
  ecb_.ConnID = this;
  ecb_.dwHttpStatusCode = 200;
  ecb_.lpszMethod = method_.data();
  ecb_.lpszQueryString = query_.data();
  ecb_.lpszPathInfo = pathInfo_.data();
  ecb_.lpszPathTranslated = pathTranslated_.data();
  ecb_.lpszContentType = contentType_.data();
  std::string_view preRead = request.body.View();
  ecb_.cbTotalBytes = static_cast<DWORD>(request.body.Size());
  ecb_.cbAvailable = static_cast<DWORD>(preRead.size());
  // ReadClient goes on where the bytes already handed over end: with 300 of 1000 bytes in the
  // view, the first read starts at offset 300.
  readOffset_ = preRead.size();
  // The request's own bytes: in memory or a private mapping, both writable, so no copy.
  ecb_.lpbData =
      preRead.empty() ? noBody_ : reinterpret_cast<LPBYTE>(const_cast<char*>(preRead.data()));
  ecb_.GetServerVariable = &GetServerVariableCallback;
  ecb_.WriteClient = &WriteClientCallback;
  ecb_.ReadClient = &ReadClientCallback;
  ecb_.ServerSupportFunction = &ServerSupportCallback;
}

// Takes what HttpExtensionProc returned. True means the call stays open and is answered later;
// false means the response has been handed over. The object must already be owned by a shared_ptr,
// or shared_from_this throws.
bool IsapiCall::Returned(DWORD status) {
  std::lock_guard lock(mutex_);
  if (status == HSE_STATUS_PENDING) {
    // The session can be ended from another thread before the pending status gets here. The status
    // stored then is the one that counts, and the call never becomes pending.
    if (phase_ == Phase::kDoneEarly) {
      Finish(doneStatus_);
      return false;
    }
    phase_ = Phase::kPending;
    self_ = shared_from_this();
    return true;
  }
  Finish(status);
  return false;
}

// Answers 503 in place of whatever was gathered, and does nothing for a finished call. Later
// writes, headers and session ends from the extension then fail with ERROR_INVALID_PARAMETER.
void IsapiCall::Abandon() {
  // Declared before the lock so that it is destroyed after it: dropping the last reference earlier
  // would destroy the mutex while it is held.
  std::shared_ptr<IsapiCall> released;
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kFinished) return;
  phase_ = Phase::kFinished;
  exchange_->Respond(HttpResponse::Error(503));
  released = std::move(self_);  // freed after the lock is let go
}

BOOL IsapiCall::GetServerVariableCallback(HCONN connection, LPSTR name, LPVOID buffer,
                                          LPDWORD size) {
  return CallOf(connection).GetVariable(name, buffer, size);
}

BOOL IsapiCall::WriteClientCallback(HCONN connection, LPVOID buffer, LPDWORD bytes, DWORD flags) {
  return CallOf(connection).Write(buffer, bytes, flags);
}

BOOL IsapiCall::ReadClientCallback(HCONN connection, LPVOID buffer, LPDWORD size) {
  return CallOf(connection).Read(buffer, size);
}

BOOL IsapiCall::ServerSupportCallback(HCONN connection, DWORD request, LPVOID buffer, LPDWORD size,
                                      LPDWORD dataType) {
  // Ending the session may drop the call's last reference of its own; this one outlives it.
  std::shared_ptr<IsapiCall> keep = CallOf(connection).shared_from_this();
  return keep->Support(request, buffer, size, dataType);
}

BOOL IsapiCall::GetVariable(const char* name, void* buffer, DWORD* size) const {
  if (!name || !size) return Fail(ERROR_INVALID_PARAMETER);
  // An unknown name fails with ERROR_INVALID_INDEX, while a known variable with an empty value
  // succeeds with a size of 1.
  std::optional<std::string> value = ServerVariable(exchange_->Request(), site_, name);
  if (!value) return Fail(ERROR_INVALID_INDEX);
  return CopyOut(*value, buffer, size);
}

BOOL IsapiCall::Write(const void* buffer, DWORD* bytes, DWORD flags) {
  if (!bytes || (!buffer && *bytes > 0)) return Fail(ERROR_INVALID_PARAMETER);
  // Only synchronous writes are taken. The bytes are copied into body_ before the return, so the
  // caller may reuse its buffer at once.
  if (flags & HSE_IO_ASYNC) return Fail(ERROR_NOT_SUPPORTED);
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kFinished) return Fail(ERROR_INVALID_PARAMETER);
  body_.append(static_cast<const char*>(buffer), *bytes);
  return TRUE;
}

// Reads on from readOffset_ and moves it by what was got, so successive calls walk through the
// body; the size comes back as the count actually read.
BOOL IsapiCall::Read(void* buffer, DWORD* size) {
  if (!size || (!buffer && *size > 0)) return Fail(ERROR_INVALID_PARAMETER);
  try {
    size_t got = exchange_->Request().body.Read(readOffset_, static_cast<char*>(buffer), *size);
    readOffset_ += got;
    *size = static_cast<DWORD>(got);
    return TRUE;
  } catch (const Exception& e) {
    WriteLogLine(e.Message());
    return Fail(ERROR_READ_FAULT);
  }
}

BOOL IsapiCall::DescribeMultipartForm(HSE_MULTIPART_FORM* form) {
  if (!form) return Fail(ERROR_INVALID_PARAMETER);
  const RequestBody& body = exchange_->Request().body;
  const MultipartSpool* spool = body.Multipart();
  if (!spool) return Fail(ERROR_NOT_SUPPORTED);
  // The table is built once and then handed out again, so pointers from an earlier call stay good.
  // Its entries point into the spool's own parts and copy no names or data.
  std::call_once(partTableMade_, [&] {
    for (const SpooledPart& part : spool->Parts()) {
      HSE_MULTIPART_PART& entry = partTable_.emplace_back();
      entry.pszName = part.name.data();
      entry.cchName = static_cast<DWORD>(part.name.size());
      entry.pszFileName = part.fileName ? part.fileName->data() : nullptr;
      entry.cchFileName = part.fileName ? static_cast<DWORD>(part.fileName->size()) : 0;
      entry.pszContentType = part.contentType.data();
      entry.cchContentType = static_cast<DWORD>(part.contentType.size());
      entry.hFile = part.file.Handle();
      // A part's data is reached in one of two ways: through hFile when it has a file, otherwise
      // through pbData, which points into the body held outside the part files.
      entry.pbData =
          part.file
              ? nullptr
              : reinterpret_cast<const uint8_t*>(MultipartSpool::Data(part, body.Rest()).data());
      entry.cbData = part.size;
    }
  });
  form->pParts = partTable_.data();
  form->cParts = static_cast<DWORD>(partTable_.size());
  form->fComplete = spool->Complete() ? TRUE : FALSE;
  return TRUE;
}

BOOL IsapiCall::Support(DWORD request, void* buffer, DWORD* size, DWORD* dataType) {
  switch (request) {
    case HSE_REQ_SEND_RESPONSE_HEADER:
      // For this request the data type argument carries the header text, not a number, hence the
      // cast. This form cannot ask for the connection to be closed except by a Connection line in
      // that text.
      return SendHeader(buffer ? static_cast<const char*>(buffer) : "200 OK",
                        dataType ? reinterpret_cast<const char*>(dataType) : "", true);
    case HSE_REQ_SEND_RESPONSE_HEADER_EX: {
      if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
      const auto& info = *static_cast<const HSE_SEND_HEADER_EX_INFO*>(buffer);
      std::string_view status = CountedText(info.pszStatus, info.cchStatus);
      return SendHeader(status.empty() ? "200 OK" : status,
                        CountedText(info.pszHeader, info.cchHeader), info.fKeepConn != FALSE);
    }
    case HSE_REQ_SEND_URL_REDIRECT_RESP:
      return Redirect(static_cast<const char*>(buffer), false);
    case HSE_REQ_SEND_URL:
      return Redirect(static_cast<const char*>(buffer), true);
    case HSE_REQ_DONE_WITH_SESSION:
      return DoneWithSession(buffer ? *static_cast<const DWORD*>(buffer) : HSE_STATUS_SUCCESS);
    case HSE_REQ_IS_KEEP_CONN: {
      if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
      // SendHeader can set closeConnection_ from another thread, so even this query takes the
      // lock.
      std::lock_guard lock(mutex_);
      *static_cast<BOOL*>(buffer) = exchange_->Request().keepAlive && !closeConnection_;
      return TRUE;
    }
    case HSE_REQ_MAP_URL_TO_PATH:
      if (!buffer || !size) return Fail(ERROR_INVALID_PARAMETER);
      return MapURLToPath(static_cast<char*>(buffer), size);
    case HSE_REQ_GET_MULTIPART_FORM:
      return DescribeMultipartForm(static_cast<HSE_MULTIPART_FORM*>(buffer));
    case HSE_REQ_RELEASE_PRE_READ: {
      if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
      const auto& range = *static_cast<const HSE_PRE_READ_RANGE*>(buffer);
      const RequestBody& body = exchange_->Request().body;
      // Only a spooled body has mapped pages to give back; one held in memory is refused.
      if (!body.Spooled()) return Fail(ERROR_NOT_SUPPORTED);
      return body.ReleasePages(range.offset, range.length) ? TRUE : Fail(ERROR_INVALID_PARAMETER);
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
}

BOOL IsapiCall::SendHeader(std::string_view statusText, std::string_view header,
                           bool keepConnection) {
  // The status is parsed before anything is changed, so a malformed one leaves the call free to
  // send a proper header afterwards.
  std::optional<unsigned> status = ParseStatusText(statusText);
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kFinished || headerSent_) return Fail(ERROR_INVALID_PARAMETER);
  HeaderBlock block = ParseHeaderBlock(header);
  for (HttpHeader& line : block.headers) AddHeader(std::move(line));
  // What follows the header block is the start of the body, as the block came before it.
  body_.insert(0, block.body);
  headerSent_ = true;
  status_ = *status;
  ecb_.dwHttpStatusCode = *status;
  // The flag is only ever set here, never cleared, so asking to keep the connection does not undo
  // a "Connection: close" line in the block.
  if (!keepConnection) closeConnection_ = true;
  return TRUE;
}

// Runs with mutex_ held by SendHeader, since it changes headers_ and closeConnection_.
void IsapiCall::AddHeader(HttpHeader header) {
  // The server frames the body itself and decides about the connection.
  if (SameText(header.name, "Content-Length") || SameText(header.name, "Transfer-Encoding")) {
    return;
  }
  if (SameText(header.name, "Connection")) {
    if (ContainsText(header.value, "close")) closeConnection_ = true;
    return;
  }
  headers_.push_back(std::move(header));
}

// Serves both redirect requests with a 302, the local one only for a URL starting with "/". It
// counts as the call's header, so neither a second redirect nor SendHeader can follow.
BOOL IsapiCall::Redirect(const char* url, bool localOnly) {
  // A line break in the URL would end the Location line and let the rest pass as further headers.
  if (!url || !*url || std::strpbrk(url, "\r\n")) return Fail(ERROR_INVALID_PARAMETER);
  if (localOnly && url[0] != '/') return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kFinished || headerSent_) return Fail(ERROR_INVALID_PARAMETER);
  HttpResponse moved = HttpResponse::Error(302);
  // Replaces the body written so far, so that the redirect's own text stands alone at this point.
  headers_ = std::move(moved.headers);
  headers_.push_back({"Location", url});
  body_ = std::move(moved.body);
  headerSent_ = true;
  status_ = 302;
  ecb_.dwHttpStatusCode = 302;
  return TRUE;
}

BOOL IsapiCall::MapURLToPath(char* buffer, DWORD* size) const {
  // The buffer is both input and output: the URL is read from it, within its size, into a separate
  // path before CopyOut overwrites it.
  std::string path =
      TranslatePath(site_.documentRoot, std::string_view(buffer, ::strnlen(buffer, *size)));
  if (path.empty()) return Fail(ERROR_INVALID_PARAMETER);
  return CopyOut(path, buffer, size);
}

// Ends the session once. While the extension function is still running, the status is only noted
// for Returned; a pending call is answered here and gives up its hold on itself; a second end
// fails.
BOOL IsapiCall::DoneWithSession(DWORD status) {
  std::shared_ptr<IsapiCall> released;
  std::lock_guard lock(mutex_);
  switch (phase_) {
    case Phase::kRunning:
      // Ended before HttpExtensionProc returned HSE_STATUS_PENDING: answered when it does.
      phase_ = Phase::kDoneEarly;
      doneStatus_ = status;
      return TRUE;
    case Phase::kPending:
      Finish(status);
      released = std::move(self_);
      return TRUE;
    case Phase::kDoneEarly:
    case Phase::kFinished:
      break;
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

// The caller holds mutex_. The gathered headers and body are moved out, so nothing may be added
// afterwards, which the finished phase ensures.
void IsapiCall::Finish(DWORD status) {
  phase_ = Phase::kFinished;
  bool succeeded = status == HSE_STATUS_SUCCESS || status == HSE_STATUS_SUCCESS_AND_KEEP_CONN;
  HttpResponse response;
  // A failed call gets the 500 page only if it produced no output; otherwise what it wrote is
  // sent.
  if (!succeeded && !headerSent_ && body_.empty()) {
    response = HttpResponse::Error(500);
  } else {
    // Without a header sent, the status is whatever the extension left in the control block, 200
    // unless it changed it.
    response.status = headerSent_ ? status_ : ecb_.dwHttpStatusCode;
    response.headers = std::move(headers_);
    response.body = std::move(body_);
  }
  // A failure status closes the connection even if the extension asked to keep it.
  response.closeConnection = closeConnection_ || !succeeded;
  response.logNote = Format("hse=%d", {status});
  // The log text is a fixed array that the extension may fill to the last byte, so the search for
  // its end is bounded.
  size_t logLength = ::strnlen(ecb_.lpszLogData, sizeof ecb_.lpszLogData);
  if (logLength > 0) {
    response.logNote += " log=" + EncodeLogPath({ecb_.lpszLogData, logLength});
  }
  exchange_->Respond(std::move(response));
}

}  // namespace qs
