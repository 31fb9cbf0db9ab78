/*
 * Keeps a request's state in two places, an array of variables by index and a map of headers by
 * name, and records a response in memory. SetBody and SetCookie go through SetHeader, which fills
 * both places, so lookups by index and by name agree. SetVariable writes the array alone, so a
 * header set that way is not found by name. Each send replaces the recorded status, headers and
 * content, while the count grows.
 */
#include "tests/support/TestWeb.h"

#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Streams.h"

namespace qs {
namespace {

// The headers that are request variables.
constexpr std::pair<const char*, int> kHeaderVariables[] = {
    {"Cache-Control", rvCacheControl},
    {"Date", rvDate},
    {"Accept", rvAccept},
    {"From", rvFrom},
    {"Host", rvHost},
    {"If-Modified-Since", rvIfModifiedSince},
    {"Referer", rvReferer},
    {"User-Agent", rvUserAgent},
    {"Content-Encoding", rvContentEncoding},
    {"Content-Type", rvContentType},
    {"Content-Length", rvContentLength},
    {"Content-Version", rvContentVersion},
    {"Derived-From", rvDerivedFrom},
    {"Expires", rvExpires},
    {"Title", rvTitle},
    {"Connection", rvConnection},
    {"Cookie", rvCookie},
    {"Authorization", rvAuthorization},
};

}  // namespace

TTestWebRequest::TTestWebRequest() : variables_(kWebRequestVariableCount) {
  variables_[rvMethod] = "GET";
  variables_[rvProtocolVersion] = "HTTP/1.1";
  variables_[rvServerPort] = "80";
}

void TTestWebRequest::SetVariable(int index, std::string value) {
  if (index < 0 || index >= kWebRequestVariableCount || index == rvContent) ListIndexError(index);
  variables_[static_cast<size_t>(index)] = std::move(value);
}

void TTestWebRequest::SetHeader(std::string_view name, std::string value) {
  for (const auto& [header, index] : kHeaderVariables)
    if (SameText(header, name)) variables_[static_cast<size_t>(index)] = value;
  // Moved only here, after the loop has copied it; a header set again, in whatever case, replaces
  // its old value.
  headers_[std::string(name)] = std::move(value);
}

// Builds on the current cookie variable: "a=1" followed by b and 2 gives "a=1; b=2". A repeated
// name is appended, not replaced.
void TTestWebRequest::SetCookie(std::string_view name, std::string_view value) {
  std::string cookie = GetVariable(rvCookie);
  if (!cookie.empty()) cookie += "; ";
  cookie += std::string(name) + "=" + std::string(value);
  SetHeader("Cookie", std::move(cookie));
}

void TTestWebRequest::SetBody(std::string body) {
  body_ = std::move(body);
  // The size is read from body_, since the parameter has been moved from.
  SetHeader("Content-Length", std::to_string(body_.size()));
}

std::string TTestWebRequest::GetFieldByName(std::string_view name) const {
  auto found = headers_.find(name);
  return found != headers_.end() ? found->second : std::string();
}

std::string TTestWebRequest::GetVariable(int index) const {
  return variables_[static_cast<size_t>(index)];
}

// With repeated headers, such as two Set-Cookie fields, only the first is returned.
std::string TTestWebResponse::SentHeader(std::string_view name) const {
  for (const THeaderField& field : sentHeaders_)
    if (SameText(field.Name, name)) return field.Value;
  return {};
}

void TTestWebResponse::DoSendResponse() {
  ++sentCount_;
  sentStatus_ = StatusCode();
  sentHeaders_ = HeaderFields();
  if (TStream* stream = ContentStream()) {
    // Rewinds first, so the record holds the whole stream wherever its position was left.
    stream->SetPosition(0);
    sentContent_ = ReadRemaining(*stream);
  } else {
    sentContent_ = Content();
  }
}

}  // namespace qs
