#include "framework/pages/Comparator.h"

#include <algorithm>
#include <array>
#include <limits>

#include "framework/intf/WebModuleComponentPersistent.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/ListIndex.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Streams.h"

namespace qs {
namespace {

constexpr size_t kMaxRecordData = 0xFFFF;

enum TcxPatchKind : uint8_t { pkInsert = 0, pkDelete = 1, pkReplace = 2 };

[[noreturn]] void ReadError() {
  throw EReadError(msg::kReadError);
}

[[noreturn]] void InvalidImage() {
  throw EReadError(msg::kInvalidImage);
}

void Nest(int depth) {
  if (depth > kMaxValueNesting) InvalidImage();
}

bool IsBoolean(uint8_t type) {
  return type == static_cast<uint8_t>(TValueType::vaFalse) ||
         type == static_cast<uint8_t>(TValueType::vaTrue);
}

bool IsIntegerType(uint8_t type) {
  return IsIntegerType(static_cast<TValueType>(type));
}

// A position in a block of stream bytes. Every read checks the end first.
class Cursor {
 public:
  explicit Cursor(std::string_view data, size_t pos = 0) : data_(data), pos_(pos) {
    if (pos > data.size()) ReadError();
  }

  int64_t Pos() const { return static_cast<int64_t>(pos_); }
  bool AtEnd() const { return pos_ == data_.size(); }
  // A cursor over the same bytes at another position.
  Cursor At(int64_t pos) const {
    if (pos < 0) ReadError();
    return Cursor(data_, static_cast<size_t>(pos));
  }
  uint8_t Peek() const {
    if (AtEnd()) ReadError();
    return static_cast<uint8_t>(data_[pos_]);
  }
  uint8_t Byte() {
    uint8_t byte = Peek();
    ++pos_;
    return byte;
  }
  std::string_view Take(uint64_t count) {
    if (count > data_.size() - pos_) ReadError();
    std::string_view bytes = data_.substr(pos_, static_cast<size_t>(count));
    pos_ += static_cast<size_t>(count);
    return bytes;
  }
  uint64_t Unsigned(size_t size) {
    std::string_view bytes = Take(size);
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    return value;
  }
  // A short string: its length byte, then that many bytes.
  std::string_view Str() { return Take(Byte()); }

  void Signature() {
    if (data_.size() - pos_ < kFilerSignature.size() ||
        data_.substr(pos_, kFilerSignature.size()) != kFilerSignature)
      InvalidImage();
    pos_ += kFilerSignature.size();
  }

  // A component's prefix, class name and name, as the key of its item.
  std::string ComponentKey() {
    if ((Peek() & 0xF0) == 0xF0 && (Byte() & ffChildPos) != 0) {
      if (!IsIntegerType(Peek())) InvalidImage();
      SkipValue(0);
    }
    std::string_view className = Str();
    std::string_view name = Str();
    if (name.empty()) return std::string(className);
    std::string key(name);
    key += ':';
    key += className;
    return key;
  }

  // One value of any type; the type is taken from the low seven bits of its type byte.
  void SkipValue(int depth) {
    Nest(depth);
    const std::optional<TValueShape> shape = ValueShape(static_cast<TValueType>(Byte() & 0x7F));
    if (!shape) InvalidImage();
    switch (shape->layout) {
      case TValueLayout::vlEmpty:
        return;
      case TValueLayout::vlFixed:
        Take(shape->unit);
        return;
      case TValueLayout::vlShortString:
        Str();
        return;
      case TValueLayout::vlCounted:
        Take(shape->unit * Unsigned(4));
        return;
      case TValueLayout::vlList:
        while (Peek() != 0) SkipValue(depth + 1);
        Byte();
        return;
      case TValueLayout::vlSet:
        while (!Str().empty()) {
        }
        return;
      case TValueLayout::vlCollection:
        SkipCollectionBody(depth + 1);
        return;
    }
  }

  // A collection after its type byte: items (each an optional order value and a property
  // list), then the end marker.
  void SkipCollectionBody(int depth) {
    Nest(depth);
    while (Peek() != 0) {
      if (IsIntegerType(Peek())) SkipValue(depth + 1);
      if (Byte() != static_cast<uint8_t>(TValueType::vaList)) InvalidImage();
      SkipProperties(depth + 1);
    }
    Byte();
  }

  // Properties up to and including the end marker of the list.
  void SkipProperties(int depth) {
    while (Peek() != 0) {
      Str();
      SkipValue(depth);
    }
    Byte();
  }

  // A component from its first byte through the end marker of its child list.
  void SkipComponent(int depth) {
    Nest(depth);
    ComponentKey();
    SkipProperties(depth + 1);
    while (Peek() != 0) SkipComponent(depth + 1);
    Byte();
  }

 private:
  std::string_view data_;
  size_t pos_;
};

void PutLittleEndian(std::string& out, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A position field of a record: 32 bits, signed.
uint64_t PositionField(int64_t position) {
  if (position < 0 || position > std::numeric_limits<int32_t>::max())
    throw EWriteError(msg::kWriteError);
  return static_cast<uint64_t>(position);
}

}  // namespace

TcxCompItem::TcxCompItem(TcxCompItems& list, std::string key, int64_t position)
    : list_(list), key_(std::move(key)), position_(position) {}

TcxCompItem* TcxCompItem::AddChild(std::string key, int64_t position) {
  if (!children_) children_ = std::make_unique<TcxCompItems>();
  return children_->Add(std::move(key), position);
}

void TcxCompItem::Free() {
  list_.Delete(list_.IndexOf(this));
}

TcxCompItem* TcxCompItems::Add(std::string key, int64_t position) {
  items_.push_back(std::make_unique<TcxCompItem>(*this, std::move(key), position));
  return items_.back().get();
}

void TcxCompItems::Clear() {
  std::vector<std::unique_ptr<TcxCompItem>>().swap(items_);
}

TcxCompItem* TcxCompItems::First() const {
  return items_.empty() ? nullptr : items_.front().get();
}

TcxCompItem* TcxCompItems::Find(std::string_view key) const {
  int index = IndexOfKey(key);
  return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

int TcxCompItems::IndexOfKey(std::string_view key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->Key() == key) return static_cast<int>(i);
  return -1;
}

int TcxCompItems::IndexOf(const TcxCompItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

void TcxCompItems::CheckIndex(int index) const {
  CheckListIndex(index, Count());
}

void TcxCompItems::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  if (items_.empty()) Clear();
}

TcxCompItem* TcxCompItems::Items(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].get();
}

// The state of one Compare: both streams' bytes, the current position, the accumulated length
// difference between rebuilt and current stream, and the records written so far.
class TcxComparator::Walk {
 public:
  Walk(TcxComparator& owner, std::string_view current, std::string_view design)
      : owner_(owner), items_(owner.items_), current_(current), design_(design), cur_(current) {}

  std::string Run() {
    Cursor design(design_);
    design.Signature();
    IndexComponent(design, 0);
    cur_.Signature();
    WalkComponent(0, 0, static_cast<int64_t>(design_.size()));
    while (TcxCompItem* left = items_.First()) DeleteComponent(*left);
    return std::move(records_);
  }

 private:
  // Whether the component with that key keeps its state: unnamed ones do; the module and its
  // owned components say so themselves; a name the module does not own does not.
  bool IsPersistent(std::string_view key) const {
    size_t colon = key.find(':');
    if (colon == std::string_view::npos) return true;
    std::string_view name = key.substr(0, colon);
    TComponent& module = owner_.module_;
    if (name == module.Name()) return owner_.persistent_.IsPersistent(&module);
    TComponent* component = module.FindComponent(name);
    return component != nullptr && owner_.persistent_.IsPersistent(component);
  }

  void IndexComponent(Cursor& design, int depth) {
    Nest(depth);
    int64_t start = design.Pos();
    std::string key = design.ComponentKey();
    TcxCompItem* item = items_.Add(key, start);
    bool persistent = IsPersistent(key);
    while (design.Peek() != 0) {
      std::string_view name = design.Str();
      if (persistent) item->AddChild(std::string(name), design.Pos());
      design.SkipValue(depth + 1);
    }
    design.Byte();
    item->SetLength(design.Pos() - start);
    while (design.Peek() != 0) IndexComponent(design, depth + 1);
    design.Byte();
    item->SetEnd(design.Pos());
  }

  // The design item that a current component with that key is compared with: the first one of
  // that key, if it lies inside the design component matched with the current parent and no
  // unmatched design component encloses it (a component moved to another parent is new where
  // it is now, and deleted where it was).
  TcxCompItem* Counterpart(const std::string& key, int64_t parentStart, int64_t parentEnd) const {
    int index = items_.IndexOfKey(key);
    if (index < 0) return nullptr;
    TcxCompItem* item = items_.Items(index);
    if (item->Position() < parentStart || item->Position() >= parentEnd) return nullptr;
    for (int i = 0; i < index; ++i) {
      const TcxCompItem* earlier = items_.Items(i);
      if (earlier->Position() <= item->Position() && item->Position() < earlier->End())
        return nullptr;
    }
    return item;
  }

  void WalkComponent(int depth, int64_t parentStart, int64_t parentEnd) {
    Nest(depth);
    int64_t start = cur_.Pos();
    std::string key = cur_.ComponentKey();
    int64_t headerLength = cur_.Pos() - start;
    TcxCompItem* counterpart = Counterpart(key, parentStart, parentEnd);
    if (counterpart == nullptr) {
      cur_ = cur_.At(start);
      cur_.SkipComponent(depth);
      Insert(start, cur_.Pos() - start);
      return;
    }
    TcxCompItem& d = *counterpart;
    while (items_.First() != &d) DeleteComponent(*items_.First());
    bool persistent = IsPersistent(key);
    // The rebuilt stream keeps the design's header; it may differ in its prefix.
    Cursor designHeader = Cursor(design_).At(d.Position());
    designHeader.ComponentKey();
    int64_t designHeaderLength = designHeader.Pos() - d.Position();
    if (persistent) adjust_ += designHeaderLength - headerLength;
    int64_t propertiesStart = cur_.Pos();
    while (cur_.Peek() != 0) {
      if (persistent) {
        CompareProperty(d, depth + 1);
      } else {
        cur_.Str();
        cur_.SkipValue(depth + 1);
      }
    }
    cur_.Byte();
    // The rebuilt stream keeps the design's properties of a component that does not keep its
    // state; later positions must allow for their different length.
    if (!persistent) adjust_ += d.Length() + propertiesStart - cur_.Pos() - headerLength;
    while (TcxCompItems* properties = d.Children()) {
      if (properties->Count() == 0) break;
      DeleteProperty(*properties->First());
    }
    int64_t designStart = d.Position();
    int64_t designEnd = d.End();
    d.Free();
    while (cur_.Peek() != 0) WalkComponent(depth + 1, designStart, designEnd);
    cur_.Byte();
    // Design children that no current child matched go before anything after this component.
    while (TcxCompItem* first = items_.First()) {
      if (first->Position() >= designEnd) break;
      DeleteComponent(*first);
    }
  }

  void CompareProperty(TcxCompItem& d, int depth) {
    int64_t start = cur_.Pos();
    std::string_view name = cur_.Str();
    TcxCompItem* property = d.Children() != nullptr ? d.Children()->Find(name) : nullptr;
    if (property == nullptr) {
      cur_.SkipValue(depth);
      Insert(start, cur_.Pos() - start);
      return;
    }
    while (d.Children()->First() != property) DeleteProperty(*d.Children()->First());
    CompareValue(property->Position(), depth);
    property->Free();
  }

  int64_t DesignValueEnd(int64_t pos, int depth) const {
    Cursor value = Cursor(design_).At(pos);
    value.SkipValue(depth);
    return value.Pos();
  }

  // The current value at the reader against the design value whose type byte is at designPos.
  void CompareValue(int64_t designPos, int depth) {
    Nest(depth);
    int64_t typePos = cur_.Pos();
    uint8_t type = cur_.Peek();
    uint8_t designType = Cursor(design_).At(designPos).Peek();
    // True and false replace each other in place; any other change of type (also between a
    // boolean and a value of another type, whose data bytes would otherwise stay behind)
    // replaces the whole value.
    if (type != designType && !(IsBoolean(type) && IsBoolean(designType))) {
      Delete(designPos, DesignValueEnd(designPos, depth) - designPos);
      cur_.SkipValue(depth);
      Insert(typePos, cur_.Pos() - typePos);
      return;
    }
    cur_.Byte();
    int64_t data = designPos + 1;
    const std::optional<TValueShape> shape = ValueShape(static_cast<TValueType>(type & 0x7F));
    if (!shape) return;  // codes above 20 are not compared
    switch (shape->layout) {
      case TValueLayout::vlFixed:
        return CompareBytes(data, shape->unit);
      case TValueLayout::vlShortString:
        return CompareCounted(data, 1, 1);
      case TValueLayout::vlCounted:
        return CompareCounted(data, 4, shape->unit);
      case TValueLayout::vlList:
        return CompareList(data, depth);
      case TValueLayout::vlSet:
        return CompareSet(data);
      case TValueLayout::vlCollection:
        return CompareCollection(data, depth);
      case TValueLayout::vlEmpty:
        cur_ = cur_.At(typePos);
        return CompareBytes(designPos, 1);
    }
  }

  // A value with a count of countSize bytes and count × unit bytes of data.
  void CompareCounted(int64_t designPos, size_t countSize, uint64_t unit) {
    int64_t start = cur_.Pos();
    uint64_t count = cur_.Unsigned(countSize);
    Cursor design = Cursor(design_).At(designPos);
    uint64_t designCount = design.Unsigned(countSize);
    if (count == designCount) return CompareBytes(design.Pos(), count * unit);
    design.Take(designCount * unit);
    Delete(designPos, design.Pos() - designPos);
    cur_.Take(count * unit);
    Insert(start, cur_.Pos() - start);
  }

  void CompareList(int64_t designPos, int depth) {
    while (cur_.Peek() != 0) {
      if (Cursor(design_).At(designPos).Peek() != 0) {
        CompareValue(designPos, depth + 1);
        designPos = DesignValueEnd(designPos, depth + 1);
      } else {
        int64_t start = cur_.Pos();
        cur_.SkipValue(depth + 1);
        Insert(start, cur_.Pos() - start);
      }
    }
    cur_.Byte();
    Cursor left = Cursor(design_).At(designPos);
    while (left.Peek() != 0) left.SkipValue(depth + 1);
    if (left.Pos() > designPos) Delete(designPos, left.Pos() - designPos);
  }

  void CompareSet(int64_t designPos) {
    struct Name {
      std::string_view text;
      int64_t pos;
    };
    std::vector<Name> names;
    Cursor design = Cursor(design_).At(designPos);
    do {
      int64_t pos = design.Pos();
      names.push_back({design.Str(), pos});
    } while (!names.back().text.empty());
    size_t next = 0;  // the first design name not yet consumed
    auto deleteName = [this](const Name& name) {
      Delete(name.pos, static_cast<int64_t>(name.text.size()) + 1);
    };
    for (;;) {
      int64_t pos = cur_.Pos();
      std::string_view text = cur_.Str();
      auto found = std::find_if(names.begin() + static_cast<std::ptrdiff_t>(next), names.end(),
                                [text](const Name& name) { return name.text == text; });
      if (found != names.end()) {
        auto index = static_cast<size_t>(found - names.begin());
        for (; next < index; ++next) deleteName(names[next]);
        next = index + 1;
      } else {
        Insert(pos, cur_.Pos() - pos);
      }
      if (text.empty()) break;
    }
    for (; next < names.size(); ++next) deleteName(names[next]);
  }

  void CompareCollection(int64_t designPos, int depth) {
    int64_t start = cur_.Pos();
    cur_.SkipCollectionBody(depth + 1);
    Cursor design = Cursor(design_).At(designPos);
    design.SkipCollectionBody(depth + 1);
    int64_t length = cur_.Pos() - start;
    int64_t designLength = design.Pos() - designPos;
    if (length == designLength) {
      cur_ = cur_.At(start);
      return CompareBytes(designPos, static_cast<uint64_t>(length));
    }
    Delete(designPos, designLength);
    Insert(start, length);
  }

  // The next count current bytes against the design bytes at designPos: one replace record
  // when any of them differs.
  void CompareBytes(int64_t designPos, uint64_t count) {
    int64_t start = cur_.Pos();
    std::string_view bytes = cur_.Take(count);
    if (Cursor(design_).At(designPos).Take(count) != bytes) Replace(start, designPos, bytes);
  }

  // From the length byte of the property's name through the end of its value.
  void DeleteProperty(TcxCompItem& property) {
    int64_t start = property.Position() - static_cast<int64_t>(property.Key().size()) - 1;
    Delete(start, DesignValueEnd(property.Position(), 1) - start);
    property.Free();
  }

  // The whole component with its children; their items go with it.
  void DeleteComponent(TcxCompItem& component) {
    int64_t start = component.Position();
    int64_t end = component.End();
    Delete(start, end - start);
    component.Free();
    for (int i = 0; i < items_.Count();) {
      int64_t pos = items_.Items(i)->Position();
      if (pos >= start && pos < end) {
        items_.Delete(i);
      } else {
        ++i;
      }
    }
  }

  void Header(TcxPatchKind kind, int64_t position, size_t length) {
    records_ += static_cast<char>(kind);
    PutLittleEndian(records_, PositionField(position), 4);
    PutLittleEndian(records_, length, 2);
  }

  // The current bytes [pos, pos + count) go into the rebuilt stream.
  void Insert(int64_t pos, int64_t count) {
    std::string_view bytes = current_.substr(static_cast<size_t>(pos), static_cast<size_t>(count));
    for (size_t done = 0; done < bytes.size(); done += kMaxRecordData) {
      std::string_view part = bytes.substr(done, kMaxRecordData);
      Header(pkInsert, pos + adjust_ + static_cast<int64_t>(done), part.size());
      records_ += part;
    }
  }

  // The design bytes [pos, pos + count) are left out.
  void Delete(int64_t pos, int64_t count) {
    Cursor(design_).At(pos).Take(static_cast<uint64_t>(count));
    for (int64_t done = 0; done < count; done += static_cast<int64_t>(kMaxRecordData)) {
      Header(pkDelete, pos + done,
             static_cast<size_t>(std::min<int64_t>(count - done, kMaxRecordData)));
    }
  }

  // The current bytes at pos take the place of as many design bytes at designPos.
  void Replace(int64_t pos, int64_t designPos, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size(); done += kMaxRecordData) {
      std::string_view part = bytes.substr(done, kMaxRecordData);
      auto offset = static_cast<int64_t>(done);
      Header(pkReplace, pos + adjust_ + offset, part.size());
      PutLittleEndian(records_, PositionField(designPos + offset), 4);
      records_ += part;
    }
  }

  TcxComparator& owner_;
  TcxCompItems& items_;
  std::string_view current_;
  std::string_view design_;
  Cursor cur_;
  int64_t adjust_ = 0;
  std::string records_;
};

TcxComparator::TcxComparator(TComponent& module)
    : module_(module), persistent_([&module]() -> const IcxWebModuleComponentPersistent& {
        auto* persistent = As<IcxWebModuleComponentPersistent>(&module);
        Assert(persistent != nullptr, "Module without IcxWebModuleComponentPersistent");
        return *persistent;
      }()) {}

void TcxComparator::Compare(TStream& current, TStream& design, TStream& output) {
  std::string currentBytes = ReadRemaining(current);
  std::string designBytes = ReadRemaining(design);
  items_.Clear();
  output.WriteBuffer(Walk(*this, currentBytes, designBytes).Run());
}

void TcxComparator::Apply(TStream& patch, TStream& design, TStream& output) {
  std::string patchBytes = ReadRemaining(patch);
  std::string designBytes = ReadRemaining(design);
  Cursor records(patchBytes);
  Cursor source(designBytes);
  int64_t written = 0;
  auto copy = [&](uint64_t count) {
    output.WriteBuffer(source.Take(count));
    written += static_cast<int64_t>(count);
  };
  auto copyUntilOutput = [&](int64_t pos) {
    if (pos > written) copy(static_cast<uint64_t>(pos - written));
  };
  auto copyUntilDesign = [&](int64_t pos) {
    if (pos > source.Pos()) copy(static_cast<uint64_t>(pos - source.Pos()));
  };
  auto position = [&records] { return static_cast<int32_t>(records.Unsigned(4)); };
  while (!records.AtEnd()) {
    uint8_t kind = records.Byte();
    int32_t pos = position();
    auto length = static_cast<size_t>(records.Unsigned(2));
    switch (kind) {
      case pkInsert:
        copyUntilOutput(pos);
        output.WriteBuffer(records.Take(length));
        written += static_cast<int64_t>(length);
        break;
      case pkDelete:
        copyUntilDesign(pos);
        source.Take(length);
        break;
      case pkReplace: {
        int32_t designPos = position();
        copyUntilOutput(pos);
        copyUntilDesign(designPos);
        output.WriteBuffer(records.Take(length));
        written += static_cast<int64_t>(length);
        source.Take(length);
        break;
      }
      default:
        InvalidImage();
    }
  }
  copy(static_cast<uint64_t>(static_cast<int64_t>(designBytes.size()) - source.Pos()));
}

}  // namespace qs
