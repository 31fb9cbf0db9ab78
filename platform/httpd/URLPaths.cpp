/*
 * Takes request targets apart and checks paths as plain text, without looking at the file system.
 * The order matters to callers: split first, as a decoded "%3F" would pass for the start of the
 * query, and look for ".." after decoding, as "%2E%2E" is no such segment until then. The views
 * returned can point into the caller's text, which must outlive them.
 */
#include "platform/httpd/URLPaths.h"

#include "platform/rtl/SysUtils.h"

namespace qs {

RequestTargetParts SplitRequestTarget(std::string_view target) {
  if (size_t scheme = target.find("://");
      scheme != std::string_view::npos && target.find_first_of("/?") == scheme + 1) {
    size_t pathStart = target.find_first_of("/?", scheme + 3);
    target = pathStart == std::string_view::npos ? "/" : target.substr(pathStart);
  }
  size_t question = target.find('?');
  if (question == std::string_view::npos) return {target, {}};
  return {target.substr(0, question), target.substr(question + 1)};
}

std::optional<std::string> DecodeURLPath(std::string_view path) {
  std::string decoded;
  decoded.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded += path[i];
      continue;
    }
    if (i + 2 >= path.size()) return std::nullopt;
    int high = HexDigitValue(path[i + 1]);
    int low = HexDigitValue(path[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    decoded += byte;
    i += 2;
  }
  return decoded;
}

std::optional<std::string_view> PathBelow(std::string_view path, std::string_view scriptName) {
  if (!path.starts_with(scriptName)) return std::nullopt;
  std::string_view rest = path.substr(scriptName.size());
  // A script name ending in "/" matches nothing longer than itself, unless another "/" follows:
  // "/a/" leaves "b" of "/a/b".
  if (!rest.empty() && rest.front() != '/') return std::nullopt;
  return rest;
}

bool HasDotDotSegment(std::string_view path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

std::string EncodeLogPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  for (char c : path) {
    // As a signed char, 0xC3 would be negative and its shifted value would miss the table.
    auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7F && c != '%' && c != '"' && c != '\\') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

}  // namespace qs
