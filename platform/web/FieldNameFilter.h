// TFieldNameFilter: which names the fields of a text may have, as a Bloom filter filled while
// the fields are first cut. Looking a name up in a large request body is then a full scan only
// when the name may be there: a name the filter never saw is answered at once.
//
//   TFieldNameFilter names(text.size(), true);
//   for (...each field...) names.Add(field);
//   if (!names.MayHold("__FORMNAME")) ...;   // no field of the text has that name
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qs {

class TFieldNameFilter {
 public:
  // A filter for the fields of a text of that size, whose names are URL-decoded when decode is
  // set; names compare as CompareText. Memory: a bit per 8 bytes of text, at most 8 MiB.
  TFieldNameFilter(size_t textSize, bool decode);

  // Notes the name of the field, if it has one. Reads at most the field's first
  // kNameScanBytes: a name that runs on beyond them is only noted as long.
  void Add(std::string_view field);
  // False when no field added has that name; true when one may have it.
  bool MayHold(std::string_view name) const;

  // The bytes of a field read for its name, so that a field of a hundred megabytes, whose
  // memory the cutting gave back, is not read again whole.
  static constexpr size_t kNameScanBytes = 1024;

 private:
  // The word of the filter that a name's hash falls into.
  size_t Word(uint64_t hash) const;

  bool decode_;
  bool longNames_ = false;       // whether a field's name ran on beyond kNameScanBytes
  std::vector<uint64_t> words_;  // a power of two of them
};

}  // namespace qs
