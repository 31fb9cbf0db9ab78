// The server variables an extension reads with GetServerVariable (the names are listed in
// platform/isapi/Isapi.h).
//
//   ServerVariable(request, site, "QUERY_STRING");      // "x=1"
//   ServerVariable(request, site, "HTTP_USER_AGENT");   // the User-Agent header
//   ServerVariable(request, site, "NO_SUCH_THING");     // nothing
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/httpd/HttpMessage.h"

namespace qs {

// What the server tells an extension beyond the request itself.
struct IsapiSite {
  std::filesystem::path documentRoot;  // absolute; PATH_TRANSLATED lies below it
  std::string serverSoftware;          // SERVER_SOFTWARE
};

// The value of the variable (its name in any case); nothing for a name the server does not know
// and for a header the request does not carry.
std::optional<std::string> ServerVariable(const HttpRequest& request, const IsapiSite& site,
                                          std::string_view name);
// The URL path below the root, "/srv/www" + "/It" = "/srv/www/It"; "" for a path with a ".."
// segment, which must not lead out of the root.
std::string TranslatePath(const std::filesystem::path& root, std::string_view urlPath);

}  // namespace qs
