// What the HTTP front hands requests to: a handler called on one of the server's threads with the
// exchange of one request, which it answers once, at once or later from any thread.
//
//   class Hello : public HttpHandler {
//     void Handle(std::shared_ptr<HttpExchange> exchange) override {
//       HttpResponse response;
//       response.body = "hello " + exchange->Request().pathInfo;
//       exchange->Respond(std::move(response));
//     }
//   };
#pragma once

#include <memory>

#include "platform/httpd/HttpMessage.h"

namespace qs {

// One request in flight and the way back to its client.
class HttpExchange {
 public:
  virtual ~HttpExchange() = default;
  // The request; valid as long as the exchange.
  virtual const HttpRequest& Request() const = 0;
  // Sends the response; only the first call counts. An exchange given up without a response
  // answers 500.
  virtual void Respond(HttpResponse response) = 0;
};

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // Serves a request under the script name. Runs on one of the server's threads, a worker or the
  // one polling the connection, several at a time; the handler may keep the exchange and respond
  // later. Exceptions become a 500 answer.
  virtual void Handle(std::shared_ptr<HttpExchange> exchange) = 0;
};

}  // namespace qs
