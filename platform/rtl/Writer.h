// TWriter: writes values and whole component trees in the binary component format.
//
//   TMemoryStream stream;
//   TWriter writer(stream);
//   writer.WriteRootComponent(module);   // "TPF0", the module, its properties and children
//
// Values are written in their shortest form: integers as 8, 16 or 32 bits (64 only when
// needed), strings of up to 255 bytes as vaString, longer ones as vaLString.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Filer.h"
#include "platform/rtl/FilerTypes.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TObject;
class Variant;
class TPersistent;
class TCollection;

class TWriter : public TFiler {
 public:
  // What is written is collected and goes to the stream in one piece when a root component is
  // complete or FlushBuffer is called; a writer used value by value must be flushed.
  explicit TWriter(TStream& stream) : stream_(stream) {}
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  // Writes the signature and the root component with everything it streams.
  void WriteRootComponent(TComponent* root);
  // Writes one component (prefix, class name, name, properties, children).
  void WriteComponent(TComponent* component);
  // Writes the stored, non-default published properties of the object, then its defined ones.
  void WriteProperties(TObject* instance);
  // The published properties alone (WriteProperties adds the defined ones).
  void WritePublished(TObject* instance);
  // Writes a collection value: vaCollection, each item as a list of properties, end marker.
  void WriteCollection(const TCollection& collection);

  // Value operations.
  void WriteSignature();
  void WriteValue(TValueType type);
  void WritePrefix(uint8_t flags, int32_t childPos);
  // A short string without type byte (length byte, bytes); longer than 255 raises EWriteError.
  void WriteStr(std::string_view text);
  void WriteInteger(int64_t value);
  void WriteBoolean(bool value);
  void WriteFloat(double value);
  void WriteSingle(float value);
  // A currency value: the amount times 10,000 as a 64-bit integer.
  void WriteCurrency(int64_t scaled);
  void WriteDate(double value);
  void WriteString(std::string_view text);
  // UTF-8 text written as UTF-16 (vaWString).
  void WriteWideString(std::string_view utf8);
  // An identifier; "False", "True", "nil" and "Null" (any letter case) become their own types.
  void WriteIdent(std::string_view ident);
  void WriteSet(const std::vector<std::string>& names);
  void WriteBinary(std::string_view bytes);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  void WriteBuffer(const void* data, size_t count);
  // Hands what was written so far to the stream.
  void FlushBuffer();

  void DefineProperty(const std::string& name, const ReaderProc& read, const WriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const StreamProc& read,
                            const StreamProc& write, bool hasData) override;

 private:
  void WritePropName(std::string_view name);
  void WriteProperty(const TPropInfo& prop, const TPropValue& value);
  void WriteClassProperty(TObject* instance, const TPropInfo& prop);
  void WriteVariant(const Variant& value);
  // The name under which a referenced component is written; empty when it has none.
  std::string ReferenceName(const TComponent* component) const;

  // A page module is written on every request, a few bytes at a time: the buffer takes them
  // without a call into the string library.
  void Put(const void* data, size_t count) {
    if (count == 0) return;
    if (count > capacity_ - length_) Grow(count);
    std::memcpy(buffer_.get() + length_, data, count);
    length_ += count;
  }
  void Put(std::string_view bytes) { Put(bytes.data(), bytes.size()); }
  void PutByte(uint8_t byte) {
    if (length_ == capacity_) Grow(1);
    buffer_[length_++] = static_cast<char>(byte);
  }
  // Makes room for count more bytes.
  void Grow(size_t count);
  template <class V>
  void PutLittleEndian(V value, size_t size);

  TStream& stream_;
  std::unique_ptr<char[]> buffer_;  // written, not yet in the stream
  size_t length_ = 0;
  size_t capacity_ = 0;
  std::string propPath_;  // prefix of nested property names, e.g. "Font."
};

}  // namespace qs
