/*
 * Parses the status text and header block an extension sends, without raising: malformed status
 * text gives nothing, malformed header lines are skipped.
 */
#include "platform/httpd/IsapiHeaders.h"

#include <cctype>

#include "platform/rtl/SysUtils.h"

namespace qs {

std::optional<unsigned> ParseStatusText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.size() < 3) return std::nullopt;
  unsigned status = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    status = status * 10 + static_cast<unsigned>(text[i] - '0');
  }
  // "404" and "404 Not Found" give 404, while "4040" and "404x" are refused.
  if (text.size() > 3 && text[3] != ' ') return std::nullopt;
  return status;
}

HeaderBlock ParseHeaderBlock(std::string_view text) {
  HeaderBlock block;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) {
      // The body is a view into the caller's text, so that text must outlive the block. Without an
      // empty line the body stays empty.
      block.body = text;
      break;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name = Trim(line.substr(0, colon));
    if (name.empty()) continue;
    block.headers.push_back({std::move(name), Trim(line.substr(colon + 1))});
  }
  return block;
}

}  // namespace qs
