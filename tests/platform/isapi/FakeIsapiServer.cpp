#include "tests/platform/isapi/FakeIsapiServer.h"

#include <algorithm>
#include <cstring>

namespace qs::test {

FakeIsapiServer::FakeIsapiServer() {
  variables_ = {{"SERVER_PROTOCOL", "HTTP/1.1"}, {"SCRIPT_NAME", "/quillstead"},
                {"URL", "/quillstead/"},         {"SERVER_PORT", "80"},
                {"REMOTE_ADDR", "127.0.0.1"},    {"HTTP_HOST", "127.0.0.1"}};
  ecb_.cbSize = sizeof ecb_;
  ecb_.dwVersion = HSE_VERSION;
  // The handle is this object's own address, so the object must stay in place for as long as the
  // block is in use.
  ecb_.ConnID = this;
  ecb_.dwHttpStatusCode = 200;
  ecb_.GetServerVariable = &GetServerVariable;
  ecb_.WriteClient = &WriteClient;
  ecb_.ReadClient = &ReadClient;
  ecb_.ServerSupportFunction = &ServerSupportFunction;
}

// Sets the pointers and sizes anew on each call, since changing a string may move its storage.
// Call it after the request is set up; a block taken earlier can point to old data.
EXTENSION_CONTROL_BLOCK& FakeIsapiServer::Block() {
  ecb_.lpszMethod = method_.data();
  ecb_.lpszQueryString = query_.data();
  ecb_.lpszPathInfo = pathInfo_.data();
  ecb_.lpszPathTranslated = pathTranslated_.data();
  ecb_.lpszContentType = contentType_.data();
  ecb_.cbTotalBytes = static_cast<DWORD>(body_.size());
  ecb_.cbAvailable = static_cast<DWORD>(preRead_);
  ecb_.lpbData = reinterpret_cast<LPBYTE>(body_.data());
  return ecb_;
}

void FakeIsapiServer::SetBody(std::string body, size_t preRead, size_t readPiece) {
  body_ = std::move(body);
  // The pre-read part cannot exceed the body, and ReadClient continues right after it: with 10
  // bytes, 4 pre-read and pieces of 3, the reads give 3, 3 and then 0.
  preRead_ = std::min(preRead, body_.size());
  readAt_ = preRead_;
  readPiece_ = readPiece;
}

void FakeIsapiServer::CutBodyAfter(size_t bytes, bool failRead) {
  // Counts from the current read position, so it belongs after SetBody: with 4 bytes pre-read, a
  // cut after 2 stops the reads at offset 6.
  readLimit_ = readAt_ + bytes;
  failRead_ = failRead;
}

BOOL FakeIsapiServer::GetServerVariable(HCONN connection, LPSTR name, LPVOID buffer, LPDWORD size) {
  FakeIsapiServer& server = Of(connection);
  ++server.variableCalls_;
  if (server.variableError_ != 0) {
    SetLastError(server.variableError_);
    return FALSE;
  }
  auto found = server.variables_.find(name);
  if (found == server.variables_.end()) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  // Includes the terminating NUL, so "80" needs 3 bytes. A smaller buffer is left untouched and
  // the needed size is reported back.
  DWORD needed = static_cast<DWORD>(found->second.size() + 1);
  if (*size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, found->second.c_str(), needed);
  *size = needed;
  return TRUE;
}

BOOL FakeIsapiServer::WriteClient(HCONN connection, LPVOID buffer, LPDWORD bytes, DWORD) {
  FakeIsapiServer& server = Of(connection);
  ++server.writeCount_;
  if (server.refuseWrites_) return FALSE;
  // Takes at most one piece and reports that count as a success, so a caller has to send the
  // remainder itself.
  size_t taken = std::min<size_t>(*bytes, server.writePiece_);
  server.written_.append(static_cast<const char*>(buffer), taken);
  *bytes = static_cast<DWORD>(taken);
  return TRUE;
}

BOOL FakeIsapiServer::ReadClient(HCONN connection, LPVOID buffer, LPDWORD size) {
  FakeIsapiServer& server = Of(connection);
  ++server.readCalls_;
  size_t end = std::min(server.body_.size(), server.readLimit_);
  // At the cut, a failing read returns FALSE; without the flag the call succeeds with 0 bytes, as
  // at a normal end of the body.
  if (server.readAt_ >= end && server.failRead_) return FALSE;
  size_t count = std::min({static_cast<size_t>(*size), server.readPiece_, end - server.readAt_});
  std::memcpy(buffer, server.body_.data() + server.readAt_, count);
  server.readAt_ += count;
  *size = static_cast<DWORD>(count);
  return TRUE;
}

BOOL FakeIsapiServer::ServerSupportFunction(HCONN connection, DWORD request, LPVOID buffer, LPDWORD,
                                            LPDWORD dataType) {
  FakeIsapiServer& server = Of(connection);
  if (request == HSE_REQ_RELEASE_PRE_READ) {
    // Recorded even when the release is then refused, so tests can see the attempt.
    server.releases_.push_back(*static_cast<const HSE_PRE_READ_RANGE*>(buffer));
    if (!server.acceptReleases_) SetLastError(ERROR_NOT_SUPPORTED);
    return server.acceptReleases_ ? TRUE : FALSE;
  }
  if (request == HSE_REQ_GET_MULTIPART_FORM) {
    if (!server.hasParts_) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return FALSE;
    }
    auto& form = *static_cast<HSE_MULTIPART_FORM*>(buffer);
    // Points into the fake's own list, so the parts remain its property and must not change while
    // the caller uses the form.
    form.pParts = server.parts_.data();
    form.cParts = static_cast<DWORD>(server.parts_.size());
    form.fComplete = server.partsComplete_ ? TRUE : FALSE;
    return TRUE;
  }
  if (request != HSE_REQ_SEND_RESPONSE_HEADER || server.refuseHeader_) return FALSE;
  ++server.headerCount_;
  server.status_ = static_cast<const char*>(buffer);
  // The header text arrives in the data type argument, as this request defines it.
  server.header_ = reinterpret_cast<const char*>(dataType);
  return TRUE;
}

}  // namespace qs::test
