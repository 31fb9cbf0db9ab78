/*
 * Supplies the abstract session's class info, built once on first use with TObject's as parent.
 */
#include "platform/web/WebSession.h"

#include "platform/rtl/PropertyTable.h"

namespace qs {

const TClassInfo& TAbstractWebSession::StaticClass() {
  static const TClass<TAbstractWebSession> info("TAbstractWebSession", "HTTPApp",
                                                &TObject::StaticClass());
  return info;
}

}  // namespace qs
