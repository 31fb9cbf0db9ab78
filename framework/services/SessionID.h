// Session ids: GUIDs in their 38-character braced text form, e.g.
// "{6E39CB2C-D67E-47D4-8829-BBC45982CB91}".
//
//   std::string id = NewSessionID();   // upper case, from a cryptographic random source
//   IsSessionIDString(id);             // true; lower-case digits are accepted too
#pragma once

#include <string>
#include <string_view>

namespace qs {

// True for "{", 8, "-", 4, "-", 4, "-", 4, "-", 12 hexadecimal digits (either case), "}".
bool IsSessionIDString(std::string_view text);

// The first segment of a path info ("/{...}/It" gives "{...}") when it is a session id text,
// else "".
std::string SessionIDOfPathInfo(std::string_view pathInfo);

// A new random (version 4) GUID in upper-case braced form. The id is a bearer credential, so
// its bits come from OpenSSL's RAND_bytes (fetched a few hundred bytes at a time per thread);
// raises EOSError when that source fails.
std::string NewSessionID();

}  // namespace qs
