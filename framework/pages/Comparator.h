// TcxComparator: the difference between two serialisations of a page module in the binary
// component format, written as patch records, and the rebuilding of a stream from a design and
// such a patch.
//
// A patch is a sequence of records, each a kind byte, a 32-bit signed position and a 16-bit
// length (all little-endian):
//   insert  (0): position in the rebuilt stream, length; then length bytes of data
//   delete  (1): position in the design stream, length
//   replace (2): position in the rebuilt stream, length; then the 32-bit design position and
//                length bytes of data
// One record carries at most 65,535 bytes; a longer difference becomes several records.
//
//   TcxComparator comparator(module);      // the module offers IcxWebModuleComponentPersistent
//   comparator.Compare(current, design, patch);
//   TcxComparator(module).Apply(patch, design, rebuilt);   // rebuilt == current, for the
//                                                          // components that keep their state
//
// Both operations walk the raw bytes with bounds checks: damaged input raises EReadError
// ("Stream read error" past an end, "Invalid stream format" for bytes that are no stream).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class TComponent;
class TStream;
class IcxWebModuleComponentPersistent;
class TcxCompItems;

// One design component, property or set element found while the design is indexed.
class TcxCompItem {
 public:
  TcxCompItem(TcxCompItems& list, std::string key, int64_t position);
  TcxCompItem(const TcxCompItem&) = delete;
  TcxCompItem& operator=(const TcxCompItem&) = delete;

  // A component's "Name:Class" (the class alone when it has no name); a property's or set
  // element's name.
  const std::string& Key() const { return key_; }
  // A component's first byte; a property's value type byte; a set element's length byte.
  int64_t Position() const { return position_; }
  // A component's bytes from its first byte through the end marker of its property list.
  int64_t Length() const { return length_; }
  void SetLength(int64_t length) { length_ = length; }
  // A component's end: the position after the end marker of its child list.
  int64_t End() const { return end_; }
  void SetEnd(int64_t end) { end_ = end; }
  // The property items of a component; nullptr until the first is added.
  TcxCompItems* Children() const { return children_.get(); }
  // Adds a property item, creating the child list on first use.
  TcxCompItem* AddChild(std::string key, int64_t position);
  // The list the item belongs to.
  TcxCompItems& List() const { return list_; }
  // Removes the item from its list and destroys it.
  void Free();

 private:
  TcxCompItems& list_;
  std::string key_;
  int64_t position_;
  int64_t length_ = 0;
  int64_t end_ = 0;
  std::unique_ptr<TcxCompItems> children_;
};

// An ordered list of items that owns them; it holds storage only while it has items.
class TcxCompItems {
 public:
  TcxCompItems() = default;
  TcxCompItems(const TcxCompItems&) = delete;
  TcxCompItems& operator=(const TcxCompItems&) = delete;

  TcxCompItem* Add(std::string key, int64_t position);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  // The first item, or nullptr when the list is empty.
  TcxCompItem* First() const;
  // The first item with exactly that key (case-sensitive), or nullptr.
  TcxCompItem* Find(std::string_view key) const;
  // The index of the first item with exactly that key, or -1.
  int IndexOfKey(std::string_view key) const;
  // The index of the item, or -1.
  int IndexOf(const TcxCompItem* item) const;
  // Destroys the item at the index; raises EListError "List index out of bounds (%d)" for an
  // index outside the list.
  void Delete(int index);
  // Raises EListError like Delete.
  TcxCompItem* Items(int index) const;

 private:
  void CheckIndex(int index) const;

  std::vector<std::unique_ptr<TcxCompItem>> items_;
};

// One save or load: compares a current stream with the design, or applies a patch to the
// design. Make one per operation.
class TcxComparator {
 public:
  // Raises EAssertionFailed when the module does not offer IcxWebModuleComponentPersistent.
  explicit TcxComparator(TComponent& module);
  TcxComparator(const TcxComparator&) = delete;
  TcxComparator& operator=(const TcxComparator&) = delete;

  // Writes into output the records that turn the design into the current stream, leaving out
  // the properties of the components that do not keep their state. Both streams are read from
  // their positions, which count as position 0.
  void Compare(TStream& current, TStream& design, TStream& output);
  // Writes into output the design with the patch's records applied. Raises EReadError for a
  // patch that ends inside a record, has an unknown record kind or reaches past the design.
  void Apply(TStream& patch, TStream& design, TStream& output);

 private:
  class Walk;

  TComponent& module_;
  const IcxWebModuleComponentPersistent& persistent_;
  // One item per design component, in document order; Compare fills and empties it.
  TcxCompItems items_;
};

}  // namespace qs
