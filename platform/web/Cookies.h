// TCookie and TCookieCollection: the cookies a response sets, one Set-Cookie header each.
//
//   TCookie* c = response.Cookies().Add();
//   c->SetName("VellSessionID");
//   c->SetValue("{...}");
//   c->SetPath("/app");
//   c->SetHttpOnly(true);
//   c->SetSameSite("Lax");
//   c->HeaderValue();   // "VellSessionID=%7b...%7d; path=/app; HttpOnly; SameSite=Lax"
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/Collection.h"
#include "platform/rtl/DateTime.h"

namespace qs {

class TCookie : public TCollectionItem {
  QS_CLASS(TCookie)
 public:
  // Adds the cookie to the collection, which owns it.
  explicit TCookie(TCollection* collection);

  // Name and value as they are; HeaderValue encodes them.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  // Empty: no domain attribute.
  const std::string& Domain() const { return domain_; }
  void SetDomain(std::string domain) { domain_ = std::move(domain); }
  // Empty: no path attribute.
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  // The expiry as a UTC date-time; -1 (the default) makes a browser-session cookie.
  TDateTime Expires() const { return expires_; }
  void SetExpires(TDateTime expires) { expires_ = expires; }
  // The secure and HttpOnly flags.
  bool Secure() const { return secure_; }
  void SetSecure(bool secure) { secure_ = secure; }
  bool HttpOnly() const { return httpOnly_; }
  void SetHttpOnly(bool httpOnly) { httpOnly_ = httpOnly; }
  // "Lax", "Strict" or "None"; empty: no SameSite attribute.
  const std::string& SameSite() const { return sameSite_; }
  void SetSameSite(std::string sameSite) { sameSite_ = std::move(sameSite); }

  // The Set-Cookie value: the URL-encoded name "=" the URL-encoded value, then "; domain=",
  // "; path=", "; expires=", "; secure", "; HttpOnly" and "; SameSite=" for what is set.
  std::string HeaderValue() const;
  std::string DisplayName() const override { return name_; }

 private:
  std::string name_;
  std::string value_;
  std::string domain_;
  std::string path_;
  TDateTime expires_ = -1;
  bool secure_ = false;
  bool httpOnly_ = false;
  std::string sameSite_;
};

class TCookieCollection : public TCollection {
  QS_CLASS(TCookieCollection)
 public:
  // An empty collection of TCookie items.
  TCookieCollection();

  // Appends a cookie with no name and value.
  TCookie* Add() { return static_cast<TCookie*>(TCollection::Add()); }
  // Raises EListError for an index out of range.
  TCookie* Items(int index) const { return static_cast<TCookie*>(TCollection::Items(index)); }
  // The first cookie with that name (case-insensitive), or nullptr.
  TCookie* Find(std::string_view name) const;
};

}  // namespace qs
