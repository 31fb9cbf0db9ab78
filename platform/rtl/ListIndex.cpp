/*
 * Formats the offending index into the list error text and throws EListError.
 */
#include "platform/rtl/ListIndex.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

void ListIndexError(int index) {
  throw EListError(Format(msg::kListIndexError, {index}));
}

}  // namespace qs
