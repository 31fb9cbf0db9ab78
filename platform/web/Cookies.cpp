/*
 * Keeps cookies in a collection, finds them by name and builds their Set-Cookie values from the
 * fields as they stand at the time of the call.
 */
#include "platform/web/Cookies.h"

#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/HTTPDates.h"
#include "platform/web/HTTPEncoding.h"

namespace qs {

// The local static is built on the first call, after the parent's class info, so initialisation
// order between source files does not matter.
const TClassInfo& TCookie::StaticClass() {
  static const TClass<TCookie> info("TCookie", "HTTPApp", &TCollectionItem::StaticClass());
  return info;
}

TCookie::TCookie(TCollection* collection) : TCollectionItem(collection) {}

// Attributes are appended only when set: name "a" and value "b" alone give "a=b".
std::string TCookie::HeaderValue() const {
  std::string result = HTTPEncode(name_) + "=" + HTTPEncode(value_);
  if (!domain_.empty()) result += "; domain=" + domain_;
  if (!path_.empty()) result += "; path=" + path_;
  if (expires_ > -1) result += "; expires=" + CookieExpiresText(expires_);
  if (secure_) result += "; secure";
  if (httpOnly_) result += "; HttpOnly";
  if (!sameSite_.empty()) result += "; SameSite=" + sameSite_;
  return result;
}

const TClassInfo& TCookieCollection::StaticClass() {
  static const TClass<TCookieCollection> info("TCookieCollection", "HTTPApp",
                                              &TCollection::StaticClass());
  return info;
}

TCookieCollection::TCookieCollection() : TCollection(TCookie::StaticClass()) {}

TCookie* TCookieCollection::Find(std::string_view name) const {
  // Names need not be unique; of two matches the lower index wins.
  for (int i = 0; i < Count(); ++i)
    if (SameText(Items(i)->Name(), name)) return Items(i);
  return nullptr;
}

}  // namespace qs
