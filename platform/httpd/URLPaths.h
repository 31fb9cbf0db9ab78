// Request targets: their parts, the decoding of their path and the matching of a path against
// the prefix that a part of the server serves.
//
//   SplitRequestTarget("/quillstead/It?x=1");            // {"/quillstead/It", "x=1"}
//   DecodeURLPath("/Loomwork%20Framework/js/a.js");      // "/Loomwork Framework/js/a.js"
//   PathBelow("/quillstead/It", "/quillstead");          // "/It"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qs {

// The path and the query of a request target, both as sent.
struct RequestTargetParts {
  std::string_view path;
  std::string_view query;
};

// Splits at the first "?"; an absolute target ("http://host/x") loses its scheme and authority.
RequestTargetParts SplitRequestTarget(std::string_view target);
// The path with every "%" and two hexadecimal digits turned into the byte ("+" stays); nothing
// for a "%" without two digits after it or for an encoded NUL.
std::optional<std::string> DecodeURLPath(std::string_view path);
// For a script name: "" when path is the script name, the rest ("/It") when path lies below it,
// nothing otherwise. The match is exact, so "/quillsteadX" is not below "/quillstead".
std::optional<std::string_view> PathBelow(std::string_view path, std::string_view scriptName);
// True when a "/"-separated segment of the path is "..".
bool HasDotDotSegment(std::string_view path);
// The path percent-encoded for a log line: bytes other than visible ASCII, and "%", '"' and "\"
// (which would escape the quote after it), become "%XX".
std::string EncodeLogPath(std::string_view path);

}  // namespace qs
