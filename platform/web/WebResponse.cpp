/*
 * Holds the answer to one request and turns it into header fields for the host to write. The
 * setters only change members; nothing goes out until SendResponse or SendRedirect calls the
 * host's virtual methods, and sent_ then turns later send calls into no-ops. Escaping happens
 * while HeaderFields builds its list, so the stored values stay as they were given.
 */
#include "platform/web/WebResponse.h"

#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

// Request-derived text (a redirect to the request's path) must not split the header.
std::string HeaderSafe(std::string_view value) {
  // "/a\r\nX: 1" becomes "/a%0D%0AX: 1", which stays on one line. A '%' already in the text is
  // left alone, so an encoded URI is not encoded twice.
  std::string result;
  result.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\r':
        result += "%0D";
        break;
      case '\n':
        result += "%0A";
        break;
      case '\0':
        result += "%00";
        break;
      default:
        result += c;
    }
  }
  return result;
}

}  // namespace

const TClassInfo& TWebResponse::StaticClass() {
  static const TClass<TWebResponse> info("TWebResponse", "HTTPApp", &TObject::StaticClass());
  return info;
}

TWebResponse::TWebResponse(TWebRequest& request) : request_(request) {}

void TWebResponse::SetContent(std::string content) {
  content_ = std::move(content);
  contentStream_ = THandedStream();
}

void TWebResponse::SetContentStream(THandedStream stream) {
  // content_ is kept: the stream takes precedence while there is one, and the text counts again
  // once an empty stream is set.
  contentStream_ = std::move(stream);
}

int64_t TWebResponse::ContentLength() const {
  if (contentStream_) return contentStream_->Size();
  return static_cast<int64_t>(content_.size());
}

std::string TWebResponse::ReasonString() const {
  switch (statusCode_) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "";
  }
}

void TWebResponse::SetCustomHeader(std::string_view name, std::string_view value) {
  customHeaders_.SetValue(name, value);
}

std::vector<THeaderField> TWebResponse::HeaderFields() const {
  std::vector<THeaderField> fields;
  if (!contentType_.empty()) fields.push_back({"Content-Type", HeaderSafe(contentType_)});
  for (int i = 0; i < customHeaders_.Count(); ++i)
    fields.push_back(
        {HeaderSafe(customHeaders_.Names(i)), HeaderSafe(customHeaders_.ValueFromIndex(i))});
  for (int i = 0; i < cookies_.Count(); ++i)
    fields.push_back({"Set-Cookie", HeaderSafe(cookies_.Items(i)->HeaderValue())});
  return fields;
}

void TWebResponse::SendResponse() {
  if (sent_) return;
  DoSendResponse();
  // Set only after the host returned, so a send that throws leaves the response unsent.
  sent_ = true;
}

void TWebResponse::SendRedirect(const std::string& uri) {
  if (sent_) return;
  DoSendRedirect(uri);
  sent_ = true;
}

void TWebResponse::DoSendRedirect(const std::string& uri) {
  SetStatusCode(302);
  SetCustomHeader("Location", uri);
  // Also drops a content stream, which would otherwise be sent as the redirect's body.
  SetContent("");
  // Not SendResponse: the caller, SendRedirect, checks and sets sent_.
  DoSendResponse();
}

}  // namespace qs
