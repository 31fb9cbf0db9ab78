/*
 * Writes a component tree as a binary stream: a signature, then for each component an optional
 * prefix, its class name and name, its property list and its children, both lists closed by an end
 * mark. Values carry a type byte in front of their data. Output gathers in a growing buffer that
 * FlushBuffer hands to the stream. Two members steer the property code: root_ decides which
 * components and event handlers can be named, and propPath_ holds the dotted prefix for properties
 * of nested objects.
 */
#include "platform/rtl/Writer.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Variant.h"

namespace qs {
// Puts the low size bytes of value, lowest first, whatever the machine's byte order; size is at
// most 8. Widening a negative number extends its sign, so -2 in two bytes becomes FE FF.
template <class V>
void TWriter::PutLittleEndian(V value, size_t size) {
  uint8_t bytes[8];
  auto bits = static_cast<uint64_t>(value);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  Put(bytes, size);
}

void TWriter::FlushBuffer() {
  if (length_ == 0) return;
  stream_.WriteBuffer(buffer_.get(), length_);
  // Reset only after the stream has taken the bytes: if WriteBuffer throws, they stay in the
  // buffer.
  length_ = 0;
}

// Makes room for count more bytes behind the length_ bytes in use, which are carried over. With
// 4096 allocated, 4000 used and 10000 wanted, 8192 is still too small, so the capacity becomes
// 16384.
void TWriter::Grow(size_t count) {
  constexpr size_t kFirstCapacity = 4096;
  // The minimum also gets the doubling going: a capacity of 0 would stay 0 for ever.
  size_t capacity = std::max(capacity_ * 2, kFirstCapacity);
  while (capacity - length_ < count) capacity *= 2;
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  if (length_ > 0) std::memcpy(grown.get(), buffer_.get(), length_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void TWriter::WriteBuffer(const void* data, size_t count) {
  Put(data, count);
}

void TWriter::WriteSignature() {
  Put(kFilerSignature);
}

void TWriter::WriteValue(TValueType type) {
  PutByte(static_cast<uint8_t>(type));
}

// Without flags there is no prefix byte at all. Otherwise the upper half of the byte is F and the
// lower half holds the flags; the child position follows only when its flag is set.
void TWriter::WritePrefix(uint8_t flags, int32_t childPos) {
  if (flags == 0) return;
  PutByte(static_cast<uint8_t>(0xF0 | (flags & 0x0F)));
  if (flags & ffChildPos) WriteInteger(childPos);
}

// The length takes a single byte, hence the limit of 255 bytes. The check comes before any output,
// and the message quotes just the first 64 bytes.
void TWriter::WriteStr(std::string_view text) {
  if (text.size() > 255) throw EWriteError(Format(msg::kShortStringTooLong, {text.substr(0, 64)}));
  PutByte(static_cast<uint8_t>(text.size()));
  Put(text);
}

// Picks the narrowest type that holds the value: 100 takes one byte after the type byte, while 200
// exceeds 127 and is written as vaInt16 with C8 00.
void TWriter::WriteInteger(int64_t value) {
  if (value >= -128 && value <= 127) {
    WriteValue(TValueType::vaInt8);
    PutLittleEndian(value, 1);
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(TValueType::vaInt16);
    PutLittleEndian(value, 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(TValueType::vaInt32);
    PutLittleEndian(value, 4);
  } else {
    WriteValue(TValueType::vaInt64);
    PutLittleEndian(value, 8);
  }
}

void TWriter::WriteBoolean(bool value) {
  WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteFloat(double value) {
  WriteValue(TValueType::vaExtended);
  uint8_t bytes[10];
  DoubleToExtended(value, bytes);
  Put(bytes, 10);
}

void TWriter::WriteSingle(float value) {
  WriteValue(TValueType::vaSingle);
  uint32_t bits;
  // PutLittleEndian converts its argument to an integer, which would cut 1.5 down to 1. Copying
  // the bits first keeps the float's representation, here 0x3FC00000.
  std::memcpy(&bits, &value, 4);
  PutLittleEndian(bits, 4);
}

// Takes the amount already multiplied by 10000, so 1.25 arrives as 12500 and no rounding happens
// here.
void TWriter::WriteCurrency(int64_t scaled) {
  WriteValue(TValueType::vaCurrency);
  PutLittleEndian(scaled, 8);
}

void TWriter::WriteDate(double value) {
  WriteValue(TValueType::vaDate);
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  PutLittleEndian(bits, 8);
}

// Up to 255 bytes fit the form with a one-byte length; longer text needs vaLString with a
// four-byte length. The bytes go out as they are.
void TWriter::WriteString(std::string_view text) {
  if (text.size() <= 255) {
    WriteValue(TValueType::vaString);
    WriteStr(text);
  } else {
    WriteValue(TValueType::vaLString);
    PutLittleEndian(static_cast<uint32_t>(text.size()), 4);
    Put(text);
  }
}

void TWriter::WriteWideString(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  WriteValue(TValueType::vaWString);
  // The length counts UTF-16 units, not bytes or characters: U+1F600 counts as 2 and takes four
  // bytes.
  PutLittleEndian(static_cast<uint32_t>(wide.size()), 4);
  for (char16_t unit : wide) PutLittleEndian(unit, 2);
}

// False, True, nil and Null have type bytes of their own and are written as that byte alone, in
// any letter case. Other identifiers follow vaIdent as text.
void TWriter::WriteIdent(std::string_view ident) {
  // Only the names of three to five letters can be the special ones.
  if (ident.size() < 3 || ident.size() > 5) {
    WriteValue(TValueType::vaIdent);
    WriteStr(ident);
  } else if (SameText(ident, "False")) {
    WriteValue(TValueType::vaFalse);
  } else if (SameText(ident, "True")) {
    WriteValue(TValueType::vaTrue);
  } else if (SameText(ident, "nil")) {
    WriteValue(TValueType::vaNil);
  } else if (SameText(ident, "Null")) {
    WriteValue(TValueType::vaNull);
  } else {
    WriteValue(TValueType::vaIdent);
    WriteStr(ident);
  }
}

// The set carries no count; the closing entry marks its end, also when no name precedes it.
void TWriter::WriteSet(const std::vector<std::string>& names) {
  WriteValue(TValueType::vaSet);
  for (const std::string& name : names) WriteStr(name);
  WriteStr("");
}

void TWriter::WriteBinary(std::string_view bytes) {
  WriteValue(TValueType::vaBinary);
  PutLittleEndian(static_cast<uint32_t>(bytes.size()), 4);
  Put(bytes);
}

// Puts the name behind the current path under one common length byte: with the path "Font.", Size
// becomes "Font.Size" with length 9. The two parts are put separately to avoid building a joined
// string for each property.
void TWriter::WritePropName(std::string_view name) {
  if (propPath_.empty()) return WriteStr(name);
  const size_t length = propPath_.size() + name.size();
  // Too long a name fails with its text.
  if (length > 255) return WriteStr(propPath_ + std::string(name));
  PutByte(static_cast<uint8_t>(length));
  Put(propPath_);
  Put(name);
}

// Only the name is written here; the callback has to write the value with its type byte. Without
// data both are left out, so no name stands without a value.
void TWriter::DefineProperty(const std::string& name, const ReaderProc&, const WriterProc& write,
                             bool hasData) {
  if (!hasData) return;
  WritePropName(name);
  write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const StreamProc&,
                                   const StreamProc& write, bool hasData) {
  if (!hasData) return;
  WritePropName(name);
  // Collected in memory first, because WriteBinary puts the size ahead of the bytes.
  TMemoryStream data;
  write(data);
  WriteBinary(data.View());
}

void TWriter::WriteRootComponent(TComponent* root) {
  // Must be set before the tree is walked: ReferenceName and the event properties compare against
  // it.
  root_ = root;
  WriteSignature();
  WriteComponent(root);
  FlushBuffer();
}

// Writes one component and, through GetChildren, recursively those below it. csWriting is set
// meanwhile and goes back to its earlier state even when an exception passes through.
void TWriter::WriteComponent(TComponent* component) {
  bool wasWriting = component->InState(csWriting);
  component->SetStateFlag(csWriting, true);
  try {
    WritePrefix(component->InState(csInline) ? ffInline : 0, 0);
    WriteStr(component->ClassName());
    WriteStr(component->Name());
    WritePublished(component);
    component->DefineProperties(*this);
    // Ends the property list; the second end mark, after the children, closes the child list. Both
    // are written even if the lists are empty.
    WriteListEnd();
    component->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
    WriteListEnd();
  } catch (...) {
    component->SetStateFlag(csWriting, wasWriting);
    throw;
  }
  component->SetStateFlag(csWriting, wasWriting);
}

// Writes no end mark, as the properties of a nested object belong to the list of the component or
// item around it and differ only by their dotted names.
void TWriter::WriteProperties(TObject* instance) {
  WritePublished(instance);
  if (auto* persistent = As<TPersistent>(instance)) persistent->DefineProperties(*this);
}

// Class properties are handled even when read-only, since the object behind them may have
// properties to store. Others need a setter and a value that differs from the default. The value
// is read once and used for both the test and the output.
void TWriter::WritePublished(TObject* instance) {
  for (const TPropInfo* prop : instance->ClassType().Properties()) {
    if (!prop->IsStored(instance)) continue;
    if (prop->Kind == TTypeKind::tkClass) {
      WriteClassProperty(instance, *prop);
    } else if (prop->IsWritable()) {
      const TPropValue value = prop->Get(instance);
      if (!prop->IsDefaultValue(value)) WriteProperty(*prop, value);
    }
  }
}

// Each case writes the name itself instead of sharing one call up front, because an enumeration
// may be rejected and an event skipped, and neither may leave a name without a value. The value
// must hold the alternative that belongs to the kind, or std::get throws.
void TWriter::WriteProperty(const TPropInfo& prop, const TPropValue& value) {
  switch (prop.Kind) {
    case TTypeKind::tkInteger: {
      int64_t v = std::get<int64_t>(value);
      std::string ident;
      WritePropName(prop.Name);
      // A number without an identifier makes ToIdent return false and is written as a plain
      // integer.
      if (prop.Integer != nullptr && prop.Integer->ToIdent && prop.Integer->ToIdent(v, ident)) {
        WriteIdent(ident);
      } else {
        WriteInteger(v);
      }
      break;
    }
    case TTypeKind::tkInt64:
      WritePropName(prop.Name);
      WriteInteger(std::get<int64_t>(value));
      break;
    case TTypeKind::tkChar:
      WritePropName(prop.Name);
      WriteString(std::string(1, static_cast<char>(std::get<int64_t>(value))));
      break;
    case TTypeKind::tkWChar:
      WritePropName(prop.Name);
      WriteWideString(
          Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(std::get<int64_t>(value)))));
      break;
    case TTypeKind::tkEnumeration: {
      int64_t v = std::get<int64_t>(value);
      // Checked before the name goes out, and it also guards the index into Names below.
      if (v < 0 || v >= static_cast<int64_t>(prop.Enum->Names.size())) RaiseInvalidPropertyValue();
      WritePropName(prop.Name);
      // Boolean is recognised by the address of its type information, not by its name.
      if (prop.Enum == &BooleanTypeInfo()) {
        WriteBoolean(v != 0);
      } else {
        WriteIdent(prop.Enum->Names[static_cast<size_t>(v)]);
      }
      break;
    }
    case TTypeKind::tkSet: {
      auto bits = static_cast<uint64_t>(std::get<int64_t>(value));
      std::vector<std::string> names;
      // Bits without an element name are passed over: with three names, mask 5 writes the first
      // and the third. The bound of 64 keeps the shift within the mask's width.
      for (size_t i = 0; i < prop.Enum->Names.size() && i < 64; ++i)
        if (bits & (uint64_t{1} << i)) names.push_back(prop.Enum->Names[i]);
      WritePropName(prop.Name);
      WriteSet(names);
      break;
    }
    case TTypeKind::tkFloat: {
      double v = std::get<double>(value);
      WritePropName(prop.Name);
      switch (prop.Float) {
        case TFloatType::ftSingle:
          WriteSingle(static_cast<float>(v));
          break;
        case TFloatType::ftCurrency:
          // The cast cuts off towards zero, so adding half a unit with the value's sign rounds to
          // nearest: 1.23456 becomes 12346 and -1.23456 becomes -12346.
          WriteCurrency(static_cast<int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5)));
          break;
        case TFloatType::ftDateTime:
          WriteDate(v);
          break;
        default:
          WriteFloat(v);
      }
      break;
    }
    case TTypeKind::tkString:
      WritePropName(prop.Name);
      WriteString(std::get<std::string>(value));
      break;
    case TTypeKind::tkWString:
      WritePropName(prop.Name);
      WriteWideString(std::get<std::string>(value));
      break;
    case TTypeKind::tkVariant:
      WritePropName(prop.Name);
      WriteVariant(std::get<Variant>(value));
      break;
    case TTypeKind::tkMethod: {
      // Only handlers that are published methods of the root can be named in a stream.
      const TMethodValue& method = std::get<TMethodValue>(value);
      if (method.Data == root_ && root_ != nullptr && !method.Name.empty()) {
        WritePropName(prop.Name);
        WriteIdent(method.Name);
      }
      break;
    }
    // WritePublished passes these to WriteClassProperty instead.
    case TTypeKind::tkClass:
      break;
  }
}

// Chooses the form by the object's class: a collection is written item by item, a component as a
// reference by name, and another object as dotted properties of its own. A nil object writes
// nothing.
void TWriter::WriteClassProperty(TObject* instance, const TPropInfo& prop) {
  TObject* object = std::get<TObject*>(prop.Get(instance));
  if (object == nullptr) return;
  // The class references answer what dynamic_cast would, at a fraction of its cost for the
  // many interfaces web components implement; both classes derive from TObject non-virtually.
  if (object->InheritsFrom(TCollection::StaticClass())) {
    WritePropName(prop.Name);
    WriteCollection(*static_cast<TCollection*>(object));
  } else if (object->InheritsFrom(TComponent::StaticClass())) {
    auto* component = static_cast<TComponent*>(object);
    std::string name = ReferenceName(component);
    // A reference is stored only if the component can be named and the property can be set.
    if (!name.empty() && prop.IsWritable()) {
      WritePropName(prop.Name);
      WriteIdent(name);
    }
  } else {
    // Nested objects extend the path in turn, as in "Title.Font.Size". The old path comes back on
    // both ways out, so that later properties do not inherit this prefix.
    std::string saved = propPath_;
    propPath_ += prop.Name + ".";
    try {
      WriteProperties(object);
    } catch (...) {
      propPath_ = saved;
      throw;
    }
    propPath_ = saved;
  }
}

// Names a component as seen from the root: one the root owns by its plain name, the root itself as
// "Owner". One owned elsewhere becomes "Data.Query1", and Data itself, having no owner,
// "Data.Owner". An empty result makes WriteClassProperty leave the reference out.
std::string TWriter::ReferenceName(const TComponent* component) const {
  if (component->Owner() == root_) return component->Name();
  if (component == root_) return "Owner";
  if (component->Owner() != nullptr && !component->Owner()->Name().empty() &&
      !component->Name().empty())
    return component->Owner()->Name() + "." + component->Name();
  if (!component->Name().empty()) return component->Name() + ".Owner";
  return {};
}

void TWriter::WriteCollection(const TCollection& collection) {
  WriteValue(TValueType::vaCollection);
  std::string saved = propPath_;
  // Names inside an item are relative to that item: for a collection written as "Grid.Columns", an
  // item's Width is stored as "Width", not "Grid.Width".
  propPath_.clear();
  try {
    for (int i = 0; i < collection.Count(); ++i) {
      WriteListBegin();
      TCollectionItem* item = collection.Items(i);
      WritePublished(item);
      item->DefineProperties(*this);
      WriteListEnd();
    }
  } catch (...) {
    propPath_ = saved;
    throw;
  }
  propPath_ = saved;
  // Closes the collection after the end marks of its items; an empty collection is just its type
  // byte and this mark.
  WriteListEnd();
}

// Empty and Null stay distinct, as vaNil and vaNull. Integer and Int64 share WriteInteger, so the
// stored width follows the value and not the variant's type.
void TWriter::WriteVariant(const Variant& value) {
  switch (value.Type()) {
    case varEmpty:
      WriteValue(TValueType::vaNil);
      break;
    case varNull:
      WriteValue(TValueType::vaNull);
      break;
    case varBoolean:
      WriteBoolean(value.AsBoolean());
      break;
    case varInteger:
    case varInt64:
      WriteInteger(value.AsInt64());
      break;
    case varDouble:
      WriteFloat(value.AsDouble());
      break;
    case varCurrency:
      WriteCurrency(value.AsCurrency().scaled);
      break;
    case varDate:
      WriteDate(value.AsDateTime());
      break;
    case varString:
      WriteString(value.AsString());
      break;
  }
}

}  // namespace qs
