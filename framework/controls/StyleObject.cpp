/*
 * Forwards the update brackets, change notices and loading query of a style part to its owning
 * style. Without an owner the calls do nothing.
 */
#include "framework/controls/StyleObject.h"

#include "framework/controls/Style.h"
#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TcxWebStyleObject::StaticClass() {
  static const TClass<TcxWebStyleObject> info("TcxWebStyleObject", "cxWebClasses",
                                              &TPersistent::StaticClass());
  return info;
}

void TcxWebStyleObject::BeginUpdate() {
  if (style_ != nullptr) style_->BeginUpdate();
}

void TcxWebStyleObject::EndUpdate() {
  if (style_ != nullptr) style_->EndUpdate();
}

TPersistent* TcxWebStyleObject::GetOwner() const {
  return style_;
}

void TcxWebStyleObject::Changed() {
  if (style_ != nullptr) style_->Changed();
}

bool TcxWebStyleObject::IsLoading() const {
  // A free-standing part is never loading, so its setters mark values as assigned at once.
  return style_ != nullptr && style_->IsLoading();
}

}  // namespace qs
