/*
 * Decides from the headers alone where a request's body ends, or refuses the request. One pass
 * gathers the hosts, the length and whether a coding is given, and a malformed length ends it at
 * once. The checks after it run in a fixed order, and the first that fails names the refusal. The
 * codings are split into a list only once no length stands beside them.
 */
#include "platform/httpd/RequestFraming.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr unsigned kBadRequest = 400;
constexpr unsigned kNotImplemented = 501;

RequestFraming Refused(unsigned status, std::string_view reason) {
  RequestFraming framing;
  framing.refusal = status;
  framing.reason = reason;
  return framing;
}

// 1*DIGIT, saturating at UINT64_MAX; nothing for anything else (signs, blanks, hexadecimal).
std::optional<uint64_t> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    unsigned digit = static_cast<unsigned>(c - '0');
    // Tests before multiplying, so nothing wraps: for digit 5, (kMax - 5) / 10 is
    // 1844674407370955161, and any larger value becomes kMax. Once there it stays there, whatever
    // digits follow.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

// The elements of the comma-separated lists of every header of that name, in order, trimmed,
// empty ones left out.
std::vector<std::string> ListElements(const HttpRequest& request, std::string_view name) {
  std::vector<std::string> elements;
  for (const HttpHeader& header : request.headers) {
    if (!SameText(header.name, name)) continue;
    std::string_view rest = header.value;
    for (;;) {
      size_t comma = rest.find(',');
      std::string element = Trim(rest.substr(0, comma));
      if (!element.empty()) elements.push_back(std::move(element));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return elements;
}

}  // namespace

RequestFraming ReadRequestFraming(const HttpRequest& request) {
  const bool http11 = request.version == "HTTP/1.1";
  unsigned hosts = 0;
  bool hasLength = false;
  bool hasCoding = false;
  std::optional<uint64_t> length;
  for (const HttpHeader& header : request.headers) {
    if (SameText(header.name, "Host")) {
      ++hosts;
    } else if (SameText(header.name, "Transfer-Encoding")) {
      hasCoding = true;
    } else if (SameText(header.name, "Content-Length")) {
      std::optional<uint64_t> value = Digits(Trim(header.value));
      // Numbers are compared, not text, so "5" and "05" agree, while "5, 5" in one header fails
      // because a comma is no digit.
      if (!value || (hasLength && value != length)) {
        return Refused(kBadRequest, "bad-content-length");
      }
      hasLength = true;
      length = value;
    }
  }
  if (hosts > 1) return Refused(kBadRequest, "several-hosts");
  if (http11 && hosts == 0) return Refused(kBadRequest, "no-host");
  RequestFraming framing;
  if (!hasCoding) {
    framing.length = length.value_or(0);
    return framing;
  }
  if (hasLength) return Refused(kBadRequest, "content-length-and-transfer-encoding");
  if (!http11) return Refused(kBadRequest, "transfer-encoding-before-http-1.1");
  // Without chunked last the body's end cannot be told; chunked twice is never sent.
  std::vector<std::string> codings = ListElements(request, "Transfer-Encoding");
  // A header of nothing but commas gives no elements, and back() on an empty vector is undefined,
  // so emptiness is tested first.
  if (codings.empty() || !SameText(codings.back(), "chunked")) {
    return Refused(kBadRequest, "transfer-encoding-without-chunked");
  }
  for (size_t i = 0; i + 1 < codings.size(); ++i) {
    if (SameText(codings[i], "chunked")) return Refused(kBadRequest, "chunked-twice");
  }
  // Chunked is last and appears once by now, so a further element is another coding: "gzip,
  // chunked" gets 501, while "chunked, gzip" already got 400.
  if (codings.size() > 1) return Refused(kNotImplemented, "unknown-transfer-coding");
  framing.chunked = true;
  return framing;
}

}  // namespace qs
