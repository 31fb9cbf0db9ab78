// The index check of every list: "List index out of bounds (%d)" as EListError.
//
//   CheckListIndex(index, Count());   // raises unless 0 <= index < Count()
#pragma once

namespace qs {

// Raises EListError "List index out of bounds (index)".
[[noreturn]] void ListIndexError(int index);

// Raises that error unless the index lies in [0, count).
inline void CheckListIndex(int index, int count) {
  if (index < 0 || index >= count) ListIndexError(index);
}

}  // namespace qs
