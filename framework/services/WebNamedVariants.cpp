/*
 * Keeps pairs in insertion order and finds them by a linear, case-insensitive scan, on which both
 * reading and writing by name rely; access by position goes through one range check.
 */
#include "framework/services/WebNamedVariants.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

const TcxWebNamedVariants::Item& TcxWebNamedVariants::At(int index) const {
  CheckListIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

const std::string& TcxWebNamedVariants::Names(int index) const {
  return At(index).name;
}

const Variant& TcxWebNamedVariants::Values(int index) const {
  return At(index).value;
}

int TcxWebNamedVariants::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Variant TcxWebNamedVariants::GetValue(std::string_view name) const {
  int index = IndexOf(name);
  return index >= 0 ? items_[static_cast<size_t>(index)].value : Variant();
}

// Replacing keeps the pair's position and its first spelling: "User" set again as "USER" stays one
// pair named "User", so no two pairs match one name.
void TcxWebNamedVariants::SetValue(std::string_view name, Variant value) {
  int index = IndexOf(name);
  if (index >= 0)
    items_[static_cast<size_t>(index)].value = std::move(value);
  else
    items_.push_back(Item{std::string(name), std::move(value)});
}

}  // namespace qs
