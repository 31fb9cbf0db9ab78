// How a request's header frames its body, and the framings refused because a proxy in front
// could read them otherwise (request smuggling): Content-Length given twice with different
// values or not as digits, Content-Length together with Transfer-Encoding, Transfer-Encoding in
// HTTP/1.0 or without chunked last, several Hosts, none in HTTP/1.1.
//
//   RequestFraming framing = ReadRequestFraming(request);
//   if (framing.refusal) ...;                          // answer it and close the connection
//   if (framing.length > limit) ...;                   // 413, however large it was
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/httpd/HttpMessage.h"

namespace qs {

struct RequestFraming {
  // 400 for a framing that cannot be read for sure, 501 for a transfer coding other than
  // chunked; 0 when the request can be taken.
  unsigned refusal = 0;
  // Why, for the access log ("content-length-and-transfer-encoding"); empty when taken.
  std::string_view reason;
  // The Content-Length; UINT64_MAX for one beyond it, 0 when none is given or the body is
  // chunked.
  uint64_t length = 0;
  bool chunked = false;  // the body comes in chunks
};

// The framing of the request's header (its method, version and headers).
RequestFraming ReadRequestFraming(const HttpRequest& request);

}  // namespace qs
