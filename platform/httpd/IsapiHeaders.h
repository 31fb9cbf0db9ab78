// The status text and header block an extension sends with HSE_REQ_SEND_RESPONSE_HEADER.
//
//   ParseStatusText("500 Maximum number of ...");     // 500
//   ParseHeaderBlock("Content-Type: text/html\r\nContent:\r\n\r\n<html>");
//   // headers {"Content-Type", "text/html"}, {"Content", ""}; body "<html>"
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/httpd/HttpMessage.h"

namespace qs {

// The status code of a status text: three digits at its start, then a blank or the end;
// nothing for anything else.
std::optional<unsigned> ParseStatusText(std::string_view text);

// A header block cut into its lines.
struct HeaderBlock {
  std::vector<HttpHeader> headers;  // name and value of each "Name: value" line, trimmed
  std::string_view body;            // what follows the empty line that ends the block
};

// Reads "Name: value" lines ended by CR LF (or a bare LF) up to an empty line. A line without
// ":" or with an empty name is dropped.
HeaderBlock ParseHeaderBlock(std::string_view text);

}  // namespace qs
