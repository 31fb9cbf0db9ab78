/*
 * Turns the raw variables of a request into text, dates, numbers, a method type and field lists.
 * The typed getters go through GetStringVariable, which checks the index. The field lists and the
 * multipart form are built on first use and then kept, so later calls return the same object
 * without parsing again.
 */
#include "platform/web/WebRequest.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/HTTPDates.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/HTTPFieldList.h"
#include "platform/web/HTTPFieldScanner.h"

namespace qs {

const TClassInfo& TWebRequest::StaticClass() {
  static const TClass<TWebRequest> info("TWebRequest", "HTTPApp", &TObject::StaticClass());
  return info;
}

TWebRequest::TWebRequest() = default;
TWebRequest::~TWebRequest() = default;

std::string TWebRequest::GetStringVariable(int index) const {
  CheckListIndex(index, kWebRequestVariableCount);
  if (index == rvContent) return std::string(Content());
  return GetVariable(index);
}

TDateTime TWebRequest::GetDateVariable(int index) const {
  // A missing or unreadable date becomes -1 instead of an exception.
  return ParseHTTPDate(GetStringVariable(index)).value_or(-1);
}

int64_t TWebRequest::GetIntegerVariable(int index) const {
  // Trimmed first, so " 42 " gives 42; empty or non-numeric text gives -1.
  return StrToInt64Def(Trim(GetStringVariable(index)), -1);
}

TMethodType TWebRequest::MethodType() const {
  std::string method = Method();
  if (SameText(method, "GET")) return mtGet;
  if (SameText(method, "PUT")) return mtPut;
  if (SameText(method, "POST")) return mtPost;
  if (SameText(method, "HEAD")) return mtHead;
  // Also the answer for methods outside these four, such as DELETE.
  return mtAny;
}

TStrings& TWebRequest::QueryFields() {
  if (!queryFields_) {
    queryFields_ = std::make_unique<TStringList>();
    ExtractHTTPFields(Query(), "&", "", *queryFields_);
  }
  return *queryFields_;
}

TStrings& TWebRequest::CookieFields() {
  if (!cookieFields_) {
    cookieFields_ = std::make_unique<TStringList>();
    // Cookie pairs come as "a=1; b=2", hence the semicolon and the extra blank.
    ExtractHTTPFields(Cookie(), ";", " ", *cookieFields_);
  }
  return *cookieFields_;
}

TStrings& TWebRequest::ContentFields() {
  if (!contentFields_) {
    const bool multipart = HasMultipartFormBody();
    if (multipart) {
      // Taken from the boundary, without reading the body: a host may hold it elsewhere.
      if (std::optional<std::string> boundary = MultipartBoundary(ContentType());
          boundary && ContentLength() > 0) {
        // The list then holds a single entry, for example "--X1" for the boundary X1; the parts
        // themselves come from MultipartForm.
        auto delimiter = std::make_unique<TStringList>();
        delimiter->Add("--" + *boundary);
        contentFields_ = std::move(delimiter);
        return *contentFields_;
      }
    }
    std::string_view listed = Content();
    // Reached by a multipart body without a boundary or a positive length; it is cut at the end of
    // its first field, so later ampersands do not split it into more entries.
    if (multipart) {
      size_t end = 0;
      THTTPFieldScanner(listed, "&", "").Next(end);
      listed = listed.substr(0, end);
    }
    contentFields_ = std::make_unique<THTTPFieldList>(listed, "&", "");
  }
  return *contentFields_;
}

bool TWebRequest::HasMultipartFormBody() const {
  const std::string type = ContentType();
  // Drops parameters: "multipart/form-data; boundary=X1" leaves "multipart/form-data". Without a
  // semicolon, find returns npos and the whole text stays.
  const std::string_view mediaType = std::string_view(type).substr(0, type.find(';'));
  return SameText(Trim(mediaType), "multipart/form-data");
}

const TMultipartForm* TWebRequest::MultipartForm() {
  if (!multipartFormRead_) {
    // Set before parsing, so a missing boundary or a failed parse is not tried again; later calls
    // return nullptr. A returned form belongs to the request.
    multipartFormRead_ = true;
    if (std::optional<std::string> boundary = MultipartBoundary(ContentType()))
      multipartForm_ = ParseMultipartForm(Content(), *boundary);
  }
  return multipartForm_ ? &*multipartForm_ : nullptr;
}

}  // namespace qs
