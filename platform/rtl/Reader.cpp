#include "platform/rtl/Reader.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/GlobalLoading.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/PropertyAccess.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Sync.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Variant.h"

namespace qs {
namespace {

// Also the limit for buffered reads: a larger request takes what is buffered and gets the rest
// directly from the stream.
constexpr size_t kBufferSize = 4096;

// Being noreturn lets the value switches end in a default branch without returning anything.
[[noreturn]] void InvalidValue() {
  throw EReadError(msg::kInvalidPropertyValue);
}

// Walks up the ancestors, so a stream that names a base class still fits an instance of a derived
// class.
bool ClassNamed(const TClassInfo* cls, std::string_view name) {
  for (; cls != nullptr; cls = cls->ClassParent())
    if (SameText(cls->ClassName(), name)) return true;
  return false;
}

}  // namespace

// A component reference read before the component it names may exist.
struct TReader::Fixup {
  // The object that holds the property, which for a path with dots is a nested object and not the
  // component itself.
  TObject* instance;
  // Points at the class's own property description, not at a copy.
  const TPropInfo* prop;
  std::string componentName;  // of the component whose property it is, for messages
  // "Owner", a plain component name, or an owner's name and a component name joined by a dot;
  // ResolveFixups takes it apart.
  std::string reference;
};

// What one root read has touched, to finish or undo it.
struct TReader::State {
  // Holds a component once even if the stream names it twice, so Loaded runs once for it.
  std::vector<TComponent*> loaded;   // every component read, in reading order
  // Kept in order of creation, which Undo walks backwards.
  std::vector<TComponent*> created;  // the ones this read constructed
  std::vector<Fixup> fixups;
};

// Starts from the stream's current position, so the component data may sit in the middle of a
// larger stream.
TReader::TReader(TStream& stream) : stream_(stream), buffer_(kBufferSize) {
  bufStart_ = stream_.Position();
}

TReader::~TReader() {
  try {
    // The buffer reads ahead, so the stream is moved back to the first undelivered byte. With 4096
    // bytes fetched and 100 delivered, it ends up 100 bytes past the start.
    if (bufEnd_ != bufPos_) stream_.SetPosition(Position());
  } catch (...) {  // a destructor reports nothing; the position is then simply unchanged
  }
}

int64_t TReader::Position() const {
  return bufStart_ + static_cast<int64_t>(bufPos_);
}

// Makes at least `needed` bytes available if the stream has them and returns how many there are. A
// shortfall is not an error here, so callers must compare the result; `needed` must not exceed the
// buffer size.
size_t TReader::FillBuffer(size_t needed) {
  size_t available = bufEnd_ - bufPos_;
  if (available >= needed) return available;
  // Unread bytes move to the front to make room, and bufStart_ grows by the same amount, so
  // Position() does not change. With bufPos_ 4090, bufEnd_ 4096 and 8 bytes needed, six bytes move
  // and bufStart_ grows by 4090.
  if (bufPos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + bufPos_, available);
    bufStart_ += static_cast<int64_t>(bufPos_);
    bufPos_ = 0;
    bufEnd_ = available;
  }
  // A stream may deliver less than asked for, hence the loop. Each call asks for all the free
  // room, not just for what is needed, to save later calls.
  while (bufEnd_ < needed && bufEnd_ < buffer_.size()) {
    size_t n = stream_.Read(buffer_.data() + bufEnd_, buffer_.size() - bufEnd_);
    if (n == 0) break;
    bufEnd_ += n;
  }
  return bufEnd_ - bufPos_;
}

// Delivers exactly `count` bytes or throws; the other reading methods get their data through here.
void TReader::ReadBuffer(void* data, size_t count) {
  auto* out = static_cast<uint8_t*>(data);
  size_t available = bufEnd_ - bufPos_;
  if (count > available && count > buffer_.size()) {
    // What the buffer cannot hold goes straight from the stream.
    std::memcpy(out, buffer_.data() + bufPos_, available);
    // The stream itself stands at the end of the buffered bytes. With 1000 bytes buffered and
    // 10000 wanted, 1000 are copied, the buffer is emptied here, and the other 9000 come from this
    // position on.
    int64_t streamPos = bufStart_ + static_cast<int64_t>(bufEnd_);
    bufStart_ = streamPos;
    bufPos_ = bufEnd_ = 0;
    stream_.ReadBuffer(out + available, count - available);
    bufStart_ += static_cast<int64_t>(count - available);
    return;
  }
  // On a shortfall nothing is consumed, so Position() still names the first byte of the failed
  // read.
  if (FillBuffer(count) < count) throw EReadError(msg::kReadError);
  std::memcpy(out, buffer_.data() + bufPos_, count);
  bufPos_ += count;
}

void TReader::InvalidImage() const {
  throw EReadError(msg::kInvalidImage);
}

// One counter serves lists, collections and components alike, so mixed nesting is bounded too. It
// limits how deep the recursive methods can drive the call stack.
void TReader::EnterNesting() {
  if (++depth_ > kMaxValueNesting) InvalidImage();
}

namespace {

// Builds the number byte by byte, so the host's byte order does not matter; `size` may be at most
// 8. The cast to V restores the sign: bytes FE FF give 0xFFFE, which as int16_t is -2.
template <class V>
V GetLittleEndian(TReader& reader, size_t size) {
  uint8_t bytes[8] = {};
  reader.ReadBuffer(bytes, size);
  uint64_t bits = 0;
  for (size_t i = 0; i < size; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
  return static_cast<V>(bits);
}

}  // namespace

void TReader::ReadSignature() {
  char signature[4] = {};
  // Uses FillBuffer instead of ReadBuffer so that a stream shorter than the signature counts as an
  // invalid format, not as a read error.
  size_t got = FillBuffer(4);
  if (got < 4) InvalidImage();
  std::memcpy(signature, buffer_.data() + bufPos_, 4);
  if (std::string_view(signature, 4) != kFilerSignature) InvalidImage();
  bufPos_ += 4;
}

// Leaves the byte unread; end of stream is an error, so a list without its end marker cannot loop
// forever.
uint8_t TReader::PeekByte() {
  if (FillBuffer(1) < 1) throw EReadError(msg::kReadError);
  return buffer_[bufPos_];
}

// Rejects bytes above the last value type before the cast, so callers receive a type within the
// range.
TValueType TReader::NextValue() {
  uint8_t byte = PeekByte();
  if (byte > kLastValueType) InvalidImage();
  return static_cast<TValueType>(byte);
}

TValueType TReader::ReadValue() {
  TValueType type = NextValue();
  // Stepping without a check is right because NextValue has just made sure that this byte is in
  // the buffer.
  ++bufPos_;
  return type;
}

// Only the end marker is looked at: what follows may be a property or class name, whose
// length byte is no value type.
bool TReader::EndOfList() {
  return PeekByte() == 0;
}

// A missing list start means a value of the wrong type, while a missing end in ReadListEnd means a
// damaged structure; hence the two different errors.
void TReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) InvalidValue();
}

void TReader::ReadListEnd() {
  if (ReadValue() != TValueType::vaNull) InvalidImage();
}

// The length is one byte, so the text has at most 255 bytes. An empty result is valid and is what
// ends a set.
std::string TReader::ReadStr() {
  uint8_t length;
  ReadBuffer(&length, 1);
  std::string text(length, '\0');
  ReadBuffer(text.data(), length);
  return text;
}

// Narrow values are widened with their sign: a vaInt8 byte of FF gives -1.
int64_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case TValueType::vaInt8:
      return GetLittleEndian<int8_t>(*this, 1);
    case TValueType::vaInt16:
      return GetLittleEndian<int16_t>(*this, 2);
    case TValueType::vaInt32:
      return GetLittleEndian<int32_t>(*this, 4);
    case TValueType::vaInt64:
      return GetLittleEndian<int64_t>(*this, 8);
    default:
      InvalidValue();
  }
}

bool TReader::ReadBoolean() {
  TValueType type = ReadValue();
  if (type != TValueType::vaTrue && type != TValueType::vaFalse) InvalidValue();
  return type == TValueType::vaTrue;
}

double TReader::ReadFloat() {
  TValueType type = NextValue();
  // Whole numbers are accepted for floating-point values. The type is only peeked at above because
  // ReadInteger reads the type byte itself.
  if (IsIntegerType(type)) return static_cast<double>(ReadInteger());
  ReadValue();
  switch (type) {
    case TValueType::vaExtended: {
      uint8_t bytes[10];
      ReadBuffer(bytes, 10);
      return ExtendedToDouble(bytes);
    }
    case TValueType::vaSingle: {
      auto bits = GetLittleEndian<uint32_t>(*this, 4);
      float f;
      // Copying the bits reinterprets them as a float; a cast would convert the integer's value
      // instead.
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case TValueType::vaDate: {
      auto bits = GetLittleEndian<uint64_t>(*this, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    // Stored as a whole number of ten-thousandths: 12500 gives 1.25.
    case TValueType::vaCurrency:
      return static_cast<double>(GetLittleEndian<int64_t>(*this, 8)) / 10000.0;
    default:
      InvalidValue();
  }
}

float TReader::ReadSingle() {
  return static_cast<float>(ReadFloat());
}

// Returns ten-thousandths, not whole units. A stored currency value comes back exactly, without a
// detour through double.
int64_t TReader::ReadCurrency() {
  if (NextValue() != TValueType::vaCurrency) {
    double v = ReadFloat();
    // Truncation after adding half away from zero rounds to the nearest unit for both signs:
    // -0.00006 becomes -0.6, then -1.1, then -1.
    return static_cast<int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5));
  }
  ReadValue();
  return GetLittleEndian<int64_t>(*this, 8);
}

double TReader::ReadDate() {
  return ReadFloat();
}

void TReader::CheckLeft(uint64_t bytes) {
  // Measured now, not before the count was read: reading it may have refilled the buffer.
  int64_t left = static_cast<int64_t>(bufEnd_ - bufPos_) + stream_.Remaining();
  // A negative remainder is raised to 0 first; converted to unsigned as it is, it would look like
  // a huge amount and let any count pass.
  if (bytes > static_cast<uint64_t>(std::max<int64_t>(left, 0))) throw EReadError(msg::kReadError);
}

size_t TReader::ReadCount(size_t unitSize) {
  auto count = GetLittleEndian<int32_t>(*this, 4);
  if (count < 0) InvalidImage();
  // The product is formed in 64 bits, so a large count times the unit size cannot wrap around and
  // slip past the check.
  CheckLeft(static_cast<uint64_t>(count) * unitSize);
  return static_cast<size_t>(count);
}

// Allocates before it reads, so callers check the count against the stream first.
std::string TReader::ReadBytes(size_t count) {
  std::string bytes(count, '\0');
  ReadBuffer(bytes.data(), count);
  return bytes;
}

std::string TReader::ReadString() {
  TValueType type = ReadValue();
  switch (type) {
    case TValueType::vaString:
      return ReadStr();
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      // Bytes are returned as stored, without conversion, for both types.
      return ReadBytes(ReadCount(1));
    case TValueType::vaWString: {
      // The count is in UTF-16 units, not bytes: a count of 3 stands for 6 bytes.
      size_t count = ReadCount(2);
      std::u16string wide(count, u'\0');
      for (size_t i = 0; i < count; ++i) wide[i] = GetLittleEndian<char16_t>(*this, 2);
      return Utf16ToUtf8(wide);
    }
    default:
      InvalidValue();
  }
}

// Some identifiers are stored as a bare value type without text. They are turned back into names
// so that callers can look them up or compare them like the others.
std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent:
      return ReadStr();
    case TValueType::vaFalse:
      return "False";
    case TValueType::vaTrue:
      return "True";
    case TValueType::vaNil:
      return "nil";
    case TValueType::vaNull:
      return "Null";
    default:
      InvalidValue();
  }
}

// Names follow one another without type bytes, and an empty name ends the set.
std::vector<std::string> TReader::ReadSet() {
  if (ReadValue() != TValueType::vaSet) InvalidValue();
  std::vector<std::string> names;
  for (;;) {
    std::string name = ReadStr();
    if (name.empty()) return names;
    names.push_back(std::move(name));
  }
}

std::string TReader::ReadBinary() {
  if (ReadValue() != TValueType::vaBinary) InvalidValue();
  return ReadBytes(ReadCount(1));
}

// Consumes exactly as many bytes as reading the value would, guided by the layout of its type, and
// recurses for nested values.
void TReader::SkipValue() {
  auto skip = [this](size_t count) {
    uint8_t scratch[256];
    while (count > 0) {
      // Works in pieces so that a long value needs no memory of its own: 600 bytes go as 256, 256
      // and 88.
      size_t n = std::min(count, sizeof scratch);
      ReadBuffer(scratch, n);
      count -= n;
    }
  };
  const TValueShape shape = *ValueShape(ReadValue());  // ReadValue admits value types only
  switch (shape.layout) {
    case TValueLayout::vlEmpty:
      return;
    case TValueLayout::vlFixed:
      return skip(shape.unit);
    case TValueLayout::vlShortString: {
      uint8_t length;
      ReadBuffer(&length, 1);
      return skip(length);
    }
    case TValueLayout::vlCounted:
      return skip(shape.unit * ReadCount(shape.unit));
    case TValueLayout::vlList:
      EnterNesting();
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      LeaveNesting();
      return;
    case TValueLayout::vlSet:
      while (!ReadStr().empty()) {
      }
      return;
    case TValueLayout::vlCollection:
      EnterNesting();
      // An item is an optional integer followed by a list of name and value pairs, the same layout
      // that ReadCollection reads.
      while (!EndOfList()) {
        if (IsIntegerType(NextValue())) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      LeaveNesting();
      return;
  }
}

bool TReader::NextIsInteger() {
  return IsIntegerType(NextValue());
}

uint8_t TReader::ReadPrefixFlags() {
  uint8_t byte = PeekByte();
  // A prefix has its upper four bits set and carries the flags in the lower four: F2 gives 2. A
  // byte such as 07 is the length of the class name that follows, so it stays unread.
  if ((byte & 0xF0) != 0xF0) return 0;
  ++bufPos_;
  return byte & 0x0F;
}

std::string TReader::ReadRawBytes() {
  const TValueShape shape = *ValueShape(ReadValue());  // ReadValue admits value types only
  if (shape.layout != TValueLayout::vlCounted) InvalidValue();
  const size_t unitSize = shape.unit;
  auto count = GetLittleEndian<uint32_t>(*this, 4);
  // Checked against the stream before ReadBytes allocates anything.
  CheckLeft(uint64_t{count} * unitSize);
  return ReadBytes(count * unitSize);
}

// Called back from an object's DefineProperties, once for each name it offers. Only the name being
// looked for is read, and once it is handled further matches are ignored.
void TReader::DefineProperty(const std::string& name, const ReaderProc& read, const WriterProc&,
                             bool) {
  if (propHandled_ || !SameText(name, propName_)) return;
  propHandled_ = true;
  read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const StreamProc& read,
                                   const StreamProc&, bool) {
  if (propHandled_ || !SameText(name, propName_)) return;
  propHandled_ = true;
  // The value is taken from the stream whole, so the callback cannot run into the data behind it,
  // and leaving some of it unread does no harm.
  TStringStream data(ReadBinary());
  read(data);
}

void TReader::ReadRootComponent(TComponent* root) {
  if (root == nullptr) throw EInvalidOperation("ReadRootComponent needs a root component");
  ReadRoot(root);
}

TComponentPtr<TComponent> TReader::ReadNewRootComponent() {
  // The caller becomes the owner of the new root, which has no owning component.
  return TComponentPtr<TComponent>(ReadRoot(nullptr));
}

namespace {

// The root's name, made unique among the components the global lookup knows.
std::string UniqueRootName(const std::string& name, const TComponent* root) {
  // A name already held by the root itself counts as free; otherwise the root would collide with
  // itself.
  auto isFree = [root](const std::string& candidate) {
    TComponent* found = FindGlobalComponent(candidate);
    return found == nullptr || found == root;
  };
  if (name.empty() || isFree(name)) return name;
  // If "Main" is taken, this tries "Main_1", then "Main_2", until one is free.
  for (int i = 1;; ++i) {
    std::string candidate = Format("%s_%d", {name, i});
    if (isFree(candidate)) return candidate;
  }
}

}  // namespace

TComponent* TReader::ReadRoot(TComponent* root) {
  WriteGuard names(GlobalNameSpace());
  state_ = std::make_unique<State>();
  depth_ = 0;
  try {
    ReadSignature();
    int32_t childPos = 0;
    ReadPrefix(childPos);
    std::string className = ReadStr();
    std::string name = ReadStr();
    if (root == nullptr) {
      const TClassInfo& cls = FindClass(className);
      if (!cls.IsComponentClass()) throw EClassNotFound(Format(msg::kClassNotFound, {className}));
      root = cls.CreateComponent(nullptr);
      state_->created.push_back(root);
    } else if (!ClassNamed(&root->ClassType(), className)) {
      InvalidImage();
    }
    root_ = root;
    StartReading(root);
    if (root->Name() != name) root->SetName(UniqueRootName(name, root));
    ReadComponentData(root);
    ResolveFixups();
    BindFields(root);
  } catch (...) {
    Undo();
    throw;
  }
  std::unique_ptr<State> state = std::move(state_);
  for (TComponent* c : state->loaded) c->SetStateFlag(csReading, false);
  if (!DeferLoaded(state->loaded))
    for (TComponent* c : state->loaded) c->Loaded();
  return root;
}

void TReader::StartReading(TComponent* component) {
  component->SetStateFlag(csLoading, true);
  component->SetStateFlag(csReading, true);
  // An existing component can turn up more than once in the stream, so it is searched for before
  // it is added.
  if (std::find(state_->loaded.begin(), state_->loaded.end(), component) == state_->loaded.end())
    state_->loaded.push_back(component);
}

void TReader::Undo() {
  std::unique_ptr<State> state = std::move(state_);
  if (!state) return;
  // Goes from last to first, so owned components are freed before the owner that was created ahead
  // of them.
  for (auto it = state->created.rbegin(); it != state->created.rend(); ++it) {
    // Taken out before it is freed; the loop below would otherwise touch a dead component.
    std::erase(state->loaded, *it);
    (*it)->Free();
  }
  for (TComponent* c : state->loaded) {
    c->SetStateFlag(csReading, false);
    c->SetStateFlag(csLoading, false);
  }
}

// Leaves childPos as it was when the flag is absent, so callers set it beforehand.
uint8_t TReader::ReadPrefix(int32_t& childPos) {
  const uint8_t flags = ReadPrefixFlags();
  if (flags & ffChildPos) childPos = static_cast<int32_t>(ReadInteger());
  return flags;
}

// The data is two lists in a row, properties and then child components, each closed by its own end
// marker.
void TReader::ReadComponentData(TComponent* component) {
  EnterNesting();
  while (!EndOfList()) ReadProperty(component);
  ReadListEnd();
  // Asked only after the properties are set, so the answers can depend on them.
  TComponent* parent = component->GetChildParent();
  TComponent* owner = component->GetChildOwner();
  if (owner == nullptr) owner = root_;
  while (!EndOfList()) ReadComponent(parent, owner);
  ReadListEnd();
  LeaveNesting();
}

void TReader::ReadComponent(TComponent* parent, TComponent* owner) {
  int32_t childPos = 0;
  const uint8_t flags = ReadPrefix(childPos);
  std::string className = ReadStr();
  std::string name = ReadStr();
  // A component that already exists under this owner is updated in place instead of being created
  // a second time.
  TComponent* component = owner->FindComponent(name);
  if (component != nullptr) {
    if (!ClassNamed(&component->ClassType(), className))
      throw EComponentError(Format(msg::kDuplicateName, {name}));
    StartReading(component);
  } else {
    const TClassInfo& cls = FindClass(className);
    if (!cls.IsComponentClass()) throw EClassNotFound(Format(msg::kClassNotFound, {className}));
    component = cls.CreateComponent(owner);
    // Recorded before it is named, so that it is freed if SetName throws.
    state_->created.push_back(component);
    StartReading(component);  // named while it reads
    component->SetName(name);
  }
  if (flags & ffInline) component->SetStateFlag(csInline, true);
  if (parent != nullptr) component->SetParentComponent(parent);
  // Comes after the parent is set, because the order concerns the parent's own children.
  if ((flags & ffChildPos) && parent != nullptr) parent->SetChildOrder(component, childPos);
  ReadComponentData(component);
}

void TReader::ReadProperty(TComponent* component) {
  std::string path = ReadStr();
  try {
    ReadPropertyPath(component, component->Name(), path);
  } catch (const Exception& e) {
    const std::string& name = component->Name();
    std::string message =
        Format(msg::kPropertyException, {name, name.empty() ? "" : ".", path, e.Message()});
    if (!component->HandleReadError(*this, message)) throw EReadError(message);
  }
}

// A path such as "Font.Size" is followed to the object that holds the last part, leaving "Size" in
// `rest`. That part is tried as a declared property first, then offered to the object's
// DefineProperties.
void TReader::ReadPropertyPath(TObject* instance, const std::string& componentName,
                               const std::string& path) {
  std::string_view rest;
  TObject* target = ResolvePropOwner(instance, path, rest);
  if (target == nullptr) throw EReadError(Format(msg::kUnknownProperty, {path}));
  if (const TPropInfo* prop = target->ClassType().FindProperty(rest)) {
    ReadPropValue(target, *prop, componentName);
    return;
  }
  auto* persistent = dynamic_cast<TPersistent*>(target);
  propName_ = std::string(rest);
  propHandled_ = false;
  if (persistent != nullptr) persistent->DefineProperties(*this);
  // Kept aside because the search state is cleared before the result is judged.
  bool handled = propHandled_;
  propName_.clear();
  propHandled_ = false;
  if (!handled) throw EReadError(Format(msg::kUnknownProperty, {path}));
}

void TReader::ReadPropValue(TObject* instance, const TPropInfo& prop,
                            const std::string& componentName) {
  if (!prop.IsWritable() && prop.Kind != TTypeKind::tkClass)
    throw EReadError(msg::kPropertyReadOnly);
  switch (prop.Kind) {
    case TTypeKind::tkInteger: {
      int64_t value = 0;
      if (NextValue() == TValueType::vaIdent) {
        std::string ident = ReadIdent();
        if (prop.Integer == nullptr || !prop.Integer->FromIdent ||
            !prop.Integer->FromIdent(ident, value))
          InvalidValue();
      } else {
        value = ReadInteger();
      }
      prop.Set(instance, value);
      return;
    }
    case TTypeKind::tkInt64:
      prop.Set(instance, ReadInteger());
      return;
    case TTypeKind::tkChar: {
      if (NextValue() != TValueType::vaString) InvalidValue();
      std::string text = ReadString();
      if (text.size() != 1) InvalidValue();
      prop.Set(instance, static_cast<int64_t>(static_cast<unsigned char>(text[0])));
      return;
    }
    case TTypeKind::tkWChar: {
      const std::u16string text = Utf8ToUtf16(ReadString());
      if (text.size() != 1) InvalidValue();
      prop.Set(instance, static_cast<int64_t>(text[0]));
      return;
    }
    case TTypeKind::tkEnumeration: {
      int index = prop.Enum->IndexOf(ReadIdent());
      if (index < 0) InvalidValue();
      prop.Set(instance, static_cast<int64_t>(index));
      return;
    }
    case TTypeKind::tkSet: {
      uint64_t bits = 0;
      for (const std::string& name : ReadSet()) {
        int index = prop.Enum->IndexOf(name);
        if (index < 0 || index >= 64) InvalidValue();
        bits |= uint64_t{1} << index;
      }
      prop.Set(instance, static_cast<int64_t>(bits));
      return;
    }
    case TTypeKind::tkFloat:
      prop.Set(instance, ReadFloat());
      return;
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      prop.Set(instance, ReadString());
      return;
    case TTypeKind::tkVariant:
      prop.Set(instance, ReadVariant());
      return;
    case TTypeKind::tkMethod: {
      if (NextValue() == TValueType::vaNil) {
        ReadValue();
        prop.Set(instance, TMethodValue{});
        return;
      }
      std::string name = ReadIdent();
      const TMethodInfo* method = root_->ClassType().FindMethod(name);
      if (method == nullptr || !prop.EventType || method->Signature != *prop.EventType)
        InvalidValue();
      std::any code = method->Bind(root_);
      if (!code.has_value()) InvalidValue();
      prop.Set(instance, TMethodValue{root_, method->Name, std::move(code)});
      return;
    }
    case TTypeKind::tkClass: {
      TObject* object = std::get<TObject*>(prop.Get(instance));
      if (NextValue() == TValueType::vaCollection) {
        auto* collection = dynamic_cast<TCollection*>(object);
        if (collection == nullptr) InvalidValue();
        ReadCollection(*collection);
        return;
      }
      bool isReference =
          prop.PropClass != nullptr && prop.PropClass().InheritsFrom(&TComponent::StaticClass());
      if (!isReference || !prop.IsWritable()) InvalidValue();
      std::string reference = ReadIdent();
      if (reference == "nil") {
        prop.Set(instance, static_cast<TObject*>(nullptr));
      } else {
        state_->fixups.push_back(Fixup{instance, &prop, componentName, reference});
      }
      return;
    }
  }
}

Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case TValueType::vaNil:
      ReadValue();
      // An empty variant and a Null one are distinct values, so vaNil and vaNull are kept apart.
      return Variant();
    case TValueType::vaNull:
      ReadValue();
      return Variant::Null();
    case TValueType::vaFalse:
    case TValueType::vaTrue:
      return Variant(ReadBoolean());
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      // Widths up to 32 bits become the same variant type, so how compactly a number was stored
      // does not show in the result.
      return Variant(static_cast<int32_t>(ReadInteger()));
    case TValueType::vaInt64:
      return Variant(ReadInteger());
    case TValueType::vaExtended:
    case TValueType::vaSingle:
      return Variant(ReadFloat());
    case TValueType::vaCurrency:
      return Variant(Currency{ReadCurrency()});
    case TValueType::vaDate:
      return Variant::FromDateTime(ReadDate());
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
      return Variant(ReadString());
    default:
      InvalidValue();
  }
}

void TReader::ReadCollection(TCollection& collection) {
  // The caller has only peeked at the collection's type byte; this consumes it.
  ReadValue();
  EnterNesting();
  collection.BeginUpdate();
  try {
    // The stream's items replace those already there; they are not appended.
    collection.Clear();
    while (!EndOfList()) {
      if (IsIntegerType(NextValue())) ReadInteger();  // the item order, used only with ancestors
      ReadListBegin();
      TCollectionItem* item = collection.Add();
      while (!EndOfList()) ReadPropertyPath(item, std::string(), ReadStr());
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    // Balances BeginUpdate on failure as well, so the collection does not stay locked in an
    // update.
    collection.EndUpdate();
    throw;
  }
  collection.EndUpdate();
  LeaveNesting();
}

// Every field is checked before any is set: a read that fails frees what it created, and no
// field may be left pointing at it.
void TReader::BindFields(TComponent* root) {
  const std::vector<const TFieldInfo*>& fields = root->ClassType().Fields();
  std::vector<TComponent*> components;
  components.reserve(fields.size());
  for (const TFieldInfo* field : fields) {
    TComponent* component = root->FindComponent(field->Name);
    if (component == nullptr)
      throw EReadError(Format(msg::kFieldWithoutComponent, {root->ClassName(), field->Name}));
    const TClassInfo& fieldClass = field->FieldClass();
    if (!component->InheritsFrom(fieldClass))
      throw EReadError(
          Format(msg::kFieldClassMismatch,
                 {root->ClassName(), field->Name, fieldClass.ClassName(), component->ClassName()}));
    components.push_back(component);
  }
  for (size_t i = 0; i < fields.size(); ++i) fields[i]->Set(root, components[i]);
}

void TReader::ResolveFixups() {
  for (const Fixup& fixup : state_->fixups) {
    TComponent* target = nullptr;
    const std::string& ref = fixup.reference;
    size_t dot = ref.find('.');
    // A bare "Owner" means the root itself.
    if (SameText(ref, "Owner")) {
      target = root_;
    } else if (dot == std::string::npos) {
      target = root_->FindComponent(ref);
    } else {
      std::string ownerName = ref.substr(0, dot);
      // "Other.Edit1" searches the global component named Other, while "Owner.Edit1" stays within
      // the root. Only the first dot separates; the rest is looked up as one name.
      TComponent* owner = SameText(ownerName, "Owner") ? root_ : FindGlobalComponent(ownerName);
      target = owner != nullptr ? owner->FindComponent(ref.substr(dot + 1)) : nullptr;
    }
    try {
      // An unresolved name takes the same path as a failing setter, so both errors name the
      // component and property.
      if (target == nullptr) InvalidValue();
      fixup.prop->Set(fixup.instance, static_cast<TObject*>(target));
    } catch (const Exception& e) {
      const std::string& name = fixup.componentName;
      throw EReadError(Format(msg::kPropertyException,
                              {name, name.empty() ? "" : ".", fixup.prop->Name, e.Message()}));
    }
  }
}

}  // namespace qs
