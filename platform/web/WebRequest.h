// TWebRequest: the request as the host delivers it. Hosts subclass it and answer the
// variables; the field lists are built here, once per request, on first use.
//
//   class TMyRequest : public TWebRequest {
//     std::string GetVariable(int index) const override;              // every variable but
//     std::string_view Content() const override { return body_; }    // the body, a view
//     std::string GetFieldByName(std::string_view name) const override;
//   };
//   request.QueryFields().Values("page");    // from "?page=It&x=1"
//   request.ContentFields().Values("__FORMNAME");
//
// The body is never copied by the request: Content() is a view over bytes the host keeps (in
// memory or memory-mapped) until the request is destroyed. Only GetStringVariable(rvContent)
// copies it; the content fields point into it and decode a field only when it is read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"
#include "platform/web/MultipartForm.h"

namespace qs {

// The request variables by index, as scripts number them.
QS_ENUM(TWebRequestVariable, rvMethod, rvProtocolVersion, rvURL, rvQuery, rvPathInfo,
        rvPathTranslated, rvCacheControl, rvDate, rvAccept, rvFrom, rvHost, rvIfModifiedSince,
        rvReferer, rvUserAgent, rvContentEncoding, rvContentType, rvContentLength, rvContentVersion,
        rvDerivedFrom, rvExpires, rvTitle, rvRemoteAddr, rvRemoteHost, rvScriptName, rvServerPort,
        rvContent, rvConnection, rvCookie, rvAuthorization);
// The number of request variables.
inline constexpr int kWebRequestVariableCount = rvAuthorization + 1;

// The request method; anything but GET, PUT, POST and HEAD is mtAny.
QS_ENUM(TMethodType, mtAny, mtGet, mtPut, mtPost, mtHead);

class TWebRequest : public TObject {
  QS_CLASS(TWebRequest)
 public:
  TWebRequest();
  ~TWebRequest() override;
  TWebRequest(const TWebRequest&) = delete;
  TWebRequest& operator=(const TWebRequest&) = delete;

  // The text of a variable (TWebRequestVariable); rvContent is a copy of Content(). Raises
  // EListError for an index outside 0..28.
  std::string GetStringVariable(int index) const;
  // A date variable (rvDate, rvIfModifiedSince, rvExpires) read as an HTTP date in UTC; -1
  // when the request does not carry it or it is no HTTP date.
  virtual TDateTime GetDateVariable(int index) const;
  // An integer variable (rvContentLength, rvServerPort); -1 when absent or not a number.
  virtual int64_t GetIntegerVariable(int index) const;
  // A header as the client sent it, by name (case-insensitive); "" when absent.
  virtual std::string GetFieldByName(std::string_view name) const = 0;
  // The whole body: a view over bytes the host keeps for the request's lifetime.
  virtual std::string_view Content() const = 0;

  // The variables by name; dates and integers as GetDateVariable and GetIntegerVariable.
  std::string Method() const { return GetStringVariable(rvMethod); }
  TMethodType MethodType() const;
  std::string ProtocolVersion() const { return GetStringVariable(rvProtocolVersion); }
  std::string URL() const { return GetStringVariable(rvURL); }
  // The query string without its "?".
  std::string Query() const { return GetStringVariable(rvQuery); }
  // The CGI PATH_INFO: the path after the script name.
  std::string PathInfo() const { return GetStringVariable(rvPathInfo); }
  std::string PathTranslated() const { return GetStringVariable(rvPathTranslated); }
  std::string CacheControl() const { return GetStringVariable(rvCacheControl); }
  TDateTime Date() const { return GetDateVariable(rvDate); }
  std::string Accept() const { return GetStringVariable(rvAccept); }
  std::string From() const { return GetStringVariable(rvFrom); }
  std::string Host() const { return GetStringVariable(rvHost); }
  TDateTime IfModifiedSince() const { return GetDateVariable(rvIfModifiedSince); }
  std::string Referer() const { return GetStringVariable(rvReferer); }
  std::string UserAgent() const { return GetStringVariable(rvUserAgent); }
  std::string ContentEncoding() const { return GetStringVariable(rvContentEncoding); }
  std::string ContentType() const { return GetStringVariable(rvContentType); }
  int64_t ContentLength() const { return GetIntegerVariable(rvContentLength); }
  std::string ContentVersion() const { return GetStringVariable(rvContentVersion); }
  std::string DerivedFrom() const { return GetStringVariable(rvDerivedFrom); }
  TDateTime Expires() const { return GetDateVariable(rvExpires); }
  std::string Title() const { return GetStringVariable(rvTitle); }
  std::string RemoteAddr() const { return GetStringVariable(rvRemoteAddr); }
  std::string RemoteHost() const { return GetStringVariable(rvRemoteHost); }
  // The CGI SCRIPT_NAME: the path under which the application is reached.
  std::string ScriptName() const { return GetStringVariable(rvScriptName); }
  int64_t ServerPort() const { return GetIntegerVariable(rvServerPort); }
  std::string Connection() const { return GetStringVariable(rvConnection); }
  // The Cookie header as sent.
  std::string Cookie() const { return GetStringVariable(rvCookie); }
  std::string Authorization() const { return GetStringVariable(rvAuthorization); }
  // The path info and script name as the host resolved them (the same as PathInfo and
  // ScriptName unless a host maps them).
  virtual std::string InternalPathInfo() const { return PathInfo(); }
  virtual std::string InternalScriptName() const { return ScriptName(); }

  // The query split at "&", each field URL-decoded.
  TStrings& QueryFields();
  // The Cookie header split at ";", blanks before each cookie skipped, each URL-decoded.
  TStrings& CookieFields();
  // The body split as a url-encoded form: at CR, LF, "&" and double quotes, each piece
  // URL-decoded. Of a non-empty multipart form body only its delimiter line is listed ("--" and
  // the boundary, or the body's first piece when the Content-Type gives no valid boundary):
  // nothing a part carries (a file's bytes, a file name, a field's text) may pass for a posted
  // field. Callers may delete the fields they consume. A line of the body read through
  // Strings() stays valid only until a few other lines have been read (see THTTPFieldList).
  TStrings& ContentFields();
  // True when the Content-Type is multipart/form-data (in any letter case).
  bool HasMultipartFormBody() const;
  // The parts of a multipart/form-data body whose Content-Type gives a valid boundary, read
  // from Content() on the first call and kept for the request; nullptr for any other body.
  // Hosts that parsed the body as it arrived override it with their own table.
  virtual const TMultipartForm* MultipartForm();

 protected:
  // The host's text of a variable other than rvContent; "" for what it does not have.
  virtual std::string GetVariable(int index) const = 0;

 private:
  std::unique_ptr<TStringList> queryFields_;
  std::unique_ptr<TStringList> cookieFields_;
  std::unique_ptr<TStrings> contentFields_;
  std::optional<TMultipartForm> multipartForm_;
  bool multipartFormRead_ = false;
};

}  // namespace qs
