/*
 * Finds request headers by name regardless of case, and builds the HTML page for an error status,
 * in which 404 gives "404 Not Found" as both title and heading.
 */
#include "platform/httpd/HttpMessage.h"

#include <microhttpd.h>

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

const std::string* HttpRequest::Header(std::string_view name) const {
  for (const HttpHeader& header : headers) {
    if (SameText(header.name, name)) return &header.value;
  }
  return nullptr;
}

HttpResponse HttpResponse::Error(unsigned status) {
  HttpResponse response;
  response.status = status;
  std::string title = Format("%d %s", {status, MHD_get_reason_phrase_for(status)});
  response.headers.push_back({"Content-Type", "text/html"});
  response.body = Format("<html><head><title>%s</title></head><body><h1>%s</h1></body></html>\r\n",
                         {title, title});
  return response;
}

}  // namespace qs
