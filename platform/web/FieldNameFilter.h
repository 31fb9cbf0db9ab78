// TFieldNameFilter: which names the fields of a text may have, as a Bloom filter built in one
// pass. Looking a name up in a large request body is then a full scan only when the name may
// be there: a name the filter never saw is answered at once.
//
//   TFieldNameFilter names(scanner, fieldCount, true);
//   if (!names.MayHold("__FORMNAME")) ...;   // no field of the text has that name
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/web/HTTPFieldScanner.h"

namespace qs {

class TFieldNameFilter {
 public:
  // Reads the names of all fields of the scanner's text (fieldCount of them), URL-decoded when
  // decode is set; names compare as CompareText. Memory: about a byte per field, at most 8 MiB.
  TFieldNameFilter(const THTTPFieldScanner& scanner, size_t fieldCount, bool decode);

  // False when no field has that name; true when one may have it.
  bool MayHold(std::string_view name) const;

 private:
  void Add(uint64_t hash);

  std::vector<uint64_t> bits_;
  uint64_t mask_ = 0;  // of a bit number
};

}  // namespace qs
