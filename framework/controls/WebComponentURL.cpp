/*
 * Holds a link target as two strings, publishes them as the properties Href and Target, and writes
 * them as attributes of the element being built.
 */
#include "framework/controls/WebComponentURL.h"

#include "framework/render/HTMLTextBuilder.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxURL::StaticClass() {
  static const TClass<TcxURL> info("TcxURL", "cxWebClasses", &TPersistent::StaticClass(),
                                   [](TPropertyTable<TcxURL>& p) {
                                     p.String("Href", &TcxURL::Href, &TcxURL::SetHref);
                                     p.String("Target", &TcxURL::Target, &TcxURL::SetTarget);
                                   });
  return info;
}

void TcxURL::WriteURLAttributes(TcxHTMLTextBuilder& builder) const {
  // The target depends on the href: with Href "" and Target "_blank" nothing is written.
  if (href_.empty()) return;
  builder.WriteAttribute(aHref, href_);
  if (!target_.empty()) builder.WriteAttribute(aTarget, target_);
}

void TcxURL::Assign(const TPersistent* source) {
  auto* url = As<const TcxURL>(source);
  // A source of another class, or null, is left to the inherited Assign.
  if (url == nullptr) return TPersistent::Assign(source);
  // Only the strings are copied; component_ stays, so the owner does not change.
  href_ = url->href_;
  target_ = url->target_;
}

TPersistent* TcxURL::GetOwner() const {
  return component_;
}

}  // namespace qs
