// A request as the HTTP front hands it to a handler, and the response the handler gives back.
//
//   const HttpRequest& request = exchange->Request();
//   if (const std::string* agent = request.Header("User-Agent")) ...;
//   HttpResponse response;
//   response.headers.push_back({"Content-Type", "text/plain"});
//   response.body = "hello";
//   exchange->Respond(std::move(response));
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/httpd/RequestBody.h"

namespace qs {

// One header line: name and value as sent.
struct HttpHeader {
  std::string name;
  std::string value;
  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
  std::string method;               // "GET", "POST", ...
  std::string version;              // "HTTP/1.1"
  std::string target;               // the request target as sent: "/quillstead/It?x=1"
  std::string path;                 // the target's path, percent-decoded
  std::string query;                // the target's query as sent, without "?"
  std::string scriptName;           // the path the handler serves under: "/quillstead"
  std::string pathInfo;             // the decoded path after the script name: "/It"
  std::vector<HttpHeader> headers;  // in the order received
  std::string remoteAddress;        // the client's address as text
  uint16_t remotePort = 0;          // the client's port
  std::string serverHost;           // the address the server listens on
  uint16_t serverPort = 0;          // the port the server listens on
  bool keepAlive = false;           // the client lets the connection stay open after the response
  RequestBody body;                 // complete when the handler gets the request

  // The value of the first header of that name (case-insensitive); nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

struct HttpResponse {
  unsigned status = 200;
  // Sent in order, but for those with an empty value; Content-Length is the server's.
  std::vector<HttpHeader> headers;
  std::string body;
  bool closeConnection = false;  // close the connection after this response
  std::string logNote;           // appended to the request's access-log line

  // A short HTML page for an error status, "<status> <reason phrase>".
  static HttpResponse Error(unsigned status);
};

}  // namespace qs
