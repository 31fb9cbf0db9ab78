// The HTTP server on libmicrohttpd: listens, reads requests with their bodies (within the body
// limit, spooled beyond the memory threshold), serves the client files itself and hands every
// request under the script name to the handler on a worker pool of its own, so that a slow call
// does not hold up the connections polled by the same thread. Calls of a kind that has been quick
// (same method and path, no body) run on the polling thread itself, which saves two thread
// switches; a kind that turns slow goes back to the pool after that one call.
//
//   HttpServer server(settings, handler);
//   server.Start();                  // raises EHttpServerError, e.g. for a port in use
//   WriteLogLine(server.URL());      // "http://127.0.0.1:8080/quillstead"
//   ...
//   server.Stop();                   // refuse new connections, finish running requests, close
//
// Answers of its own: 413 for a body over the limit (before "100 Continue" when the
// Content-Length tells), 404 outside the script name and the client files, 400 for a path that
// does not decode, 400 or 501 for a framing a proxy could read otherwise (RequestFraming.h, the
// connection closed after it), 405 for client files asked with other methods than GET and HEAD,
// 304 for a client file not modified since If-Modified-Since, 503 for a request that begins
// on an open connection while stopping, 500 when a body cannot be stored or the handler fails.
// Connections that send their header or body too slowly are closed without an answer
// (SlowClients.h).
//
// Start first removes the files a killed process left under a temporary name (see
// TemporaryFiles.h) in the spool and storage directories, one log line each.
//
// The program ignores SIGPIPE: a client that goes away while a file is sent must not end it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/httpd/HttpHandler.h"
#include "platform/httpd/HttpSettings.h"

namespace qs {

class HttpServer {
 public:
  // A server for the settings (validated here, raising EHttpOptionError) and the handler,
  // which must outlive it. Nothing listens before Start.
  HttpServer(HttpSettings settings, HttpHandler& handler);
  // Stops the server if it runs.
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens and serves. Raises EHttpServerError when the spool directory cannot be made or
  // takes no file, or the address cannot be used or bound.
  void Start();
  // Stops listening (removing a Unix domain socket's file), so that the system refuses new
  // connections, and closes the connections without a request under way. Requests begun before go
  // on as usual until the shutdown grace is nearly over, the connection closed after each answer;
  // later ones on open connections get 503. Then it lets every handler call finish, answers 503 to
  // exchanges a handler left unanswered, and at the end of the grace cuts what is still in
  // transfer, logging each cut request with its method and path, and closes. Calling it again does
  // nothing.
  void Stop();
  // The port listened on (the kernel's choice when the settings asked for 0); 0 before Start.
  uint16_t Port() const;
  // The script's URL: "http://127.0.0.1:8080/quillstead"; on a Unix domain socket
  // "unix:/run/user/1000/app.sock:/quillstead".
  std::string URL() const;

  class Core;  // the implementation, in HttpServer.cpp

 private:
  std::unique_ptr<Core> core_;
};

}  // namespace qs
