// A server for one extension control block, in process: it answers the block's callbacks from
// the request set up by the test and records what the extension sends back.
//
//   FakeIsapiServer server;
//   server.SetPathInfo("/It");
//   server.SetVariable("HTTP_USER_AGENT", "Mozilla/4.0");
//   server.SetBody("a=1&b=2", 3);          // 3 bytes pre-read, the rest through ReadClient
//   DWORD status = HttpExtensionProc(&server.Block());
//   server.Status();                        // "200 OK"
//   server.Header();                        // "Content-Type: text/html\r\n..."
//   server.Written();                       // the body
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/isapi/Isapi.h"

namespace qs::test {

class FakeIsapiServer {
 public:
  // A GET of "/" under the script name "/quillstead" over HTTP/1.1, without body.
  FakeIsapiServer();
  FakeIsapiServer(const FakeIsapiServer&) = delete;
  FakeIsapiServer& operator=(const FakeIsapiServer&) = delete;

  // The control block, its text fields and body pointing at what was set.
  EXTENSION_CONTROL_BLOCK& Block();

  void SetMethod(std::string method) { method_ = std::move(method); }
  void SetQuery(std::string query) { query_ = std::move(query); }
  void SetPathInfo(std::string pathInfo) { pathInfo_ = std::move(pathInfo); }
  void SetPathTranslated(std::string path) { pathTranslated_ = std::move(path); }
  void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
  // A server variable (URL, SCRIPT_NAME, HTTP_<NAME>, ...); the others are unknown.
  void SetVariable(const std::string& name, std::string value) {
    variables_[name] = std::move(value);
  }
  // The body: its first preRead bytes at lpbData, the rest through ReadClient, at most
  // readPiece bytes a call.
  void SetBody(std::string body, size_t preRead, size_t readPiece = 4096);
  // ReadClient ends the body (0 bytes) after this many more bytes, or fails when failRead.
  void CutBodyAfter(size_t bytes, bool failRead = false);
  // GetServerVariable fails with this error for every variable.
  void FailVariables(DWORD error) { variableError_ = error; }
  // WriteClient takes at most this many bytes a call.
  void LimitWrites(size_t bytes) { writePiece_ = bytes; }
  // HSE_REQ_RELEASE_PRE_READ succeeds, as for a mapped body, and its ranges are recorded;
  // otherwise it fails with ERROR_NOT_SUPPORTED.
  void AcceptReleases() { acceptReleases_ = true; }
  // HSE_REQ_GET_MULTIPART_FORM answers this table; without one it fails with
  // ERROR_NOT_SUPPORTED, as another server does.
  void SetMultipartForm(std::vector<HSE_MULTIPART_PART> parts, bool complete) {
    parts_ = std::move(parts);
    partsComplete_ = complete;
    hasParts_ = true;
  }
  // The ranges asked to be released, with the zero-length question whether it can be.
  const std::vector<HSE_PRE_READ_RANGE>& Releases() const { return releases_; }
  // The support function or WriteClient answer FALSE.
  void RefuseHeader() { refuseHeader_ = true; }
  void RefuseWrites() { refuseWrites_ = true; }

  // What was sent: the status line text and header block of the last send-response-header
  // call, how many there were, and the body bytes written.
  const std::string& Status() const { return status_; }
  const std::string& Header() const { return header_; }
  int HeaderCount() const { return headerCount_; }
  const std::string& Written() const { return written_; }
  int WriteCount() const { return writeCount_; }
  // How often the extension called GetServerVariable and ReadClient.
  int VariableCalls() const { return variableCalls_; }
  int ReadCalls() const { return readCalls_; }

 private:
  static FakeIsapiServer& Of(HCONN connection) {
    return *static_cast<FakeIsapiServer*>(connection);
  }
  static BOOL GetServerVariable(HCONN connection, LPSTR name, LPVOID buffer, LPDWORD size);
  static BOOL WriteClient(HCONN connection, LPVOID buffer, LPDWORD bytes, DWORD flags);
  static BOOL ReadClient(HCONN connection, LPVOID buffer, LPDWORD size);
  static BOOL ServerSupportFunction(HCONN connection, DWORD request, LPVOID buffer, LPDWORD size,
                                    LPDWORD dataType);

  EXTENSION_CONTROL_BLOCK ecb_{};
  std::string method_ = "GET", query_, pathInfo_ = "/", pathTranslated_, contentType_;
  std::map<std::string, std::string> variables_;
  std::string body_;
  size_t preRead_ = 0;
  size_t readAt_ = 0;
  size_t readPiece_ = 4096;
  size_t readLimit_ = SIZE_MAX;
  bool failRead_ = false;
  DWORD variableError_ = 0;
  size_t writePiece_ = SIZE_MAX;
  bool acceptReleases_ = false;
  std::vector<HSE_PRE_READ_RANGE> releases_;
  std::vector<HSE_MULTIPART_PART> parts_;
  bool partsComplete_ = false;
  bool hasParts_ = false;
  bool refuseHeader_ = false;
  bool refuseWrites_ = false;
  std::string status_, header_, written_;
  int headerCount_ = 0, writeCount_ = 0, variableCalls_ = 0, readCalls_ = 0;
};

}  // namespace qs::test
