/*
 * Answers a server variable by upper-casing its name and searching a fixed table of getters, then
 * the request's headers if the name starts with HTTP_. Each getter builds its string from the
 * request and the site on every call, so nothing is cached between requests. An empty string is a
 * known variable without a value; an empty optional is an unknown name or an absent header.
 */
#include "platform/httpd/ServerVariables.h"

#include <array>
#include <utility>

#include "platform/httpd/URLPaths.h"
#include "platform/isapi/Isapi.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

using Getter = std::string (*)(const HttpRequest&, const IsapiSite&);

// The Host header without its port: "example.com:8080" gives "example.com". An IPv6 literal holds
// colons itself, so it is cut after its bracket instead: "[::1]:8080" gives "[::1]".
std::string ServerName(const HttpRequest& request) {
  const std::string* host = request.Header("Host");
  if (!host || host->empty()) return request.serverHost;
  if (host->front() == '[') return host->substr(0, host->find(']') + 1);
  return host->substr(0, host->find(':'));
}

std::string AllHeaders(const HttpRequest& request, bool raw) {
  std::string text;
  for (const HttpHeader& header : request.headers) {
    if (raw) {
      text += header.name + ": " + header.value + "\r\n";
    } else {
      text += HeaderVariableName(header.name) + ":" + header.value + "\n";
    }
  }
  return text;
}

// Compares in variable form, so name must already be upper case. The first match sets the value
// and later ones are appended in request order: "a" and "b" give "a, b".
std::optional<std::string> HeaderVariable(const HttpRequest& request, std::string_view name) {
  std::optional<std::string> value;
  for (const HttpHeader& header : request.headers) {
    if (HeaderVariableName(header.name) != name) continue;
    value = value ? *value + ", " + header.value : header.value;
  }
  return value;
}

// Getter is a plain function pointer, so these lambdas cannot capture. Names must be upper case to
// match the key, and the size must equal the number of entries: a surplus pair would have an empty
// name and a null getter, which a lookup of "" would call.
constexpr std::array<std::pair<std::string_view, Getter>, 21> kVariables = {{
    {"REQUEST_METHOD", [](const HttpRequest& r, const IsapiSite&) { return r.method; }},
    {"SERVER_PROTOCOL", [](const HttpRequest& r, const IsapiSite&) { return r.version; }},
    {"URL", [](const HttpRequest& r, const IsapiSite&) { return r.path; }},
    {"UNENCODED_URL", [](const HttpRequest& r, const IsapiSite&) { return r.target; }},
    {"QUERY_STRING", [](const HttpRequest& r, const IsapiSite&) { return r.query; }},
    {"PATH_INFO", [](const HttpRequest& r, const IsapiSite&) { return r.pathInfo; }},
    {"PATH_TRANSLATED",
     [](const HttpRequest& r, const IsapiSite& s) {
       return TranslatePath(s.documentRoot, r.pathInfo);
     }},
    {"SCRIPT_NAME", [](const HttpRequest& r, const IsapiSite&) { return r.scriptName; }},
    {"SERVER_NAME", [](const HttpRequest& r, const IsapiSite&) { return ServerName(r); }},
    {"SERVER_PORT", [](const HttpRequest& r, const IsapiSite&) { return IntToStr(r.serverPort); }},
    {"SERVER_PORT_SECURE", [](const HttpRequest&, const IsapiSite&) { return std::string("0"); }},
    {"SERVER_SOFTWARE", [](const HttpRequest&, const IsapiSite& s) { return s.serverSoftware; }},
    {"GATEWAY_INTERFACE",
     [](const HttpRequest&, const IsapiSite&) { return std::string("CGI/1.1"); }},
    {"HTTPS", [](const HttpRequest&, const IsapiSite&) { return std::string("off"); }},
    {"REMOTE_ADDR", [](const HttpRequest& r, const IsapiSite&) { return r.remoteAddress; }},
    {"REMOTE_HOST", [](const HttpRequest& r, const IsapiSite&) { return r.remoteAddress; }},
    {"REMOTE_PORT", [](const HttpRequest& r, const IsapiSite&) { return IntToStr(r.remotePort); }},
    {"CONTENT_TYPE",
     [](const HttpRequest& r, const IsapiSite&) {
       const std::string* type = r.Header("Content-Type");
       return type ? *type : std::string();
     }},
    {"CONTENT_LENGTH",
     [](const HttpRequest& r, const IsapiSite&) {
       return IntToStr(static_cast<int64_t>(r.body.Size()));
     }},
    {"ALL_HTTP", [](const HttpRequest& r, const IsapiSite&) { return AllHeaders(r, false); }},
    {"ALL_RAW", [](const HttpRequest& r, const IsapiSite&) { return AllHeaders(r, true); }},
}};

}  // namespace

std::optional<std::string> ServerVariable(const HttpRequest& request, const IsapiSite& site,
                                          std::string_view name) {
  std::string key = UpperCase(name);
  for (const auto& [variable, get] : kVariables) {
    if (variable == key) return get(request, site);
  }
  if (key.starts_with("HTTP_")) return HeaderVariable(request, key);
  return std::nullopt;
}

// Joins with exactly one slash: "/srv/www/" and "//It" give "/srv/www/It", "/" and "/It" give
// "/It", and an empty URL path gives the root itself. The ".." test reads plain text, so urlPath
// must be decoded first.
std::string TranslatePath(const std::filesystem::path& root, std::string_view urlPath) {
  if (HasDotDotSegment(urlPath)) return {};
  std::string path = root.string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  while (urlPath.starts_with('/')) urlPath.remove_prefix(1);
  if (!urlPath.empty()) path += (path == "/" ? "" : "/") + std::string(urlPath);
  return path;
}

}  // namespace qs
