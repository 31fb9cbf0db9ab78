// TcxURL: a link target of a component (an href and a frame or window name).
//
//   url->SetHref("next.html");
//   url->SetTarget("_blank");
//   url->WriteURLAttributes(builder);   // href="next.html" target="_blank"
#pragma once

#include <string>

#include "platform/rtl/Object.h"

namespace qs {

class TComponent;
class TcxHTMLTextBuilder;

class TcxURL : public TPersistent {
  QS_CLASS(TcxURL)
 public:
  // The URL of the component (not owned).
  explicit TcxURL(TComponent* component) : component_(component) {}

  const std::string& Href() const { return href_; }
  void SetHref(const std::string& href) { href_ = href; }
  const std::string& Target() const { return target_; }
  void SetTarget(const std::string& target) { target_ = target; }

  // Writes href when it is not empty, then target when that is not empty either.
  void WriteURLAttributes(TcxHTMLTextBuilder& builder) const;
  // Copies Href and Target of another TcxURL.
  void Assign(const TPersistent* source) override;
  // The component, for name paths.
  TPersistent* GetOwner() const override;

 private:
  TComponent* component_;
  std::string href_;
  std::string target_;
};

}  // namespace qs
