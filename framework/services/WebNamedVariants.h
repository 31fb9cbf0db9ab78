// TcxWebNamedVariants: the values of one session, an ordered list of (name, value) pairs.
//
//   TcxWebNamedVariants values;
//   values.SetValue("User", "ann");
//   values.GetValue("USER").AsString();   // "ann": names compare case-insensitively
//   values.GetValue("missing").IsEmpty(); // true
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Variant.h"

namespace qs {

class TcxWebNamedVariants {
 public:
  // The number of pairs.
  int Count() const { return static_cast<int>(items_.size()); }
  // The name of the pair at the index (0-based); raises EListError out of range.
  const std::string& Names(int index) const;
  // The value of the pair at the index; raises EListError out of range.
  const Variant& Values(int index) const;
  // The value of the first pair with that name; unassigned when there is none.
  Variant GetValue(std::string_view name) const;
  // Replaces the value of the first pair with that name, or appends a pair.
  void SetValue(std::string_view name, Variant value);
  // Removes every pair.
  void Clear() { items_.clear(); }

 private:
  struct Item {
    std::string name;
    Variant value;
  };

  const Item& At(int index) const;
  // The index of the first pair with that name, or -1.
  int IndexOf(std::string_view name) const;

  std::vector<Item> items_;
};

}  // namespace qs
