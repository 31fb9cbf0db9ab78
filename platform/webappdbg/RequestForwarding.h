// Passes one request from the HTTP front to an application server over a connected socket, as
// HTTP/1.1 with the target unchanged, and turns its answer back into a response. Headers that
// belong to one connection stay behind; the client's address goes along as X-Forwarded-For.
//
//   int fd = ConnectUnixSocket(socket);
//   HttpResponse response = ForwardRequest(fd, exchange->Request());  // closes fd
#pragma once

#include <string>
#include <string_view>

#include "platform/httpd/HttpMessage.h"

namespace qs {

// The request's head as sent to the application server.
std::string ForwardedRequestHead(const HttpRequest& request);
// The response in an HTTP answer read to its end (to a HEAD request when `toHead`, so without a
// body); raises EDebuggerError when it is not one.
HttpResponse ParseForwardedAnswer(std::string_view answer, bool toHead = false);
// Sends the request over the socket, reads the answer to its end and closes the socket. Raises
// EDebuggerError when the connection fails or the answer is not HTTP.
HttpResponse ForwardRequest(int socket, const HttpRequest& request);

}  // namespace qs
