// TReader: reads values and whole component trees from the binary component format.
//
//   TReader reader(stream);
//   reader.ReadRootComponent(module);   // sets properties, finds or creates owned components,
//                                       // binds events and the module's published fields, then
//                                       // calls Loaded on each component
//
// Damaged input never reads past the end of the stream: it raises EReadError ("Stream read
// error", "Invalid stream format", "Error reading %s%s%s: %s") or EClassNotFound. A design
// without the component of a published field of its root, or with one of another class, raises
// EReadError naming the field and the root's class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/FilerTypes.h"

namespace qs {

class TObject;
class Variant;
class TPersistent;
class TCollection;
struct TPropInfo;

class TReader : public TFiler {
 public:
  explicit TReader(TStream& stream);
  // Leaves the stream positioned right after the last byte read.
  ~TReader() override;
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // Reads the signature and the root component into root. Components the stream names are
  // found among root's owned components by name or created through the class registry.
  void ReadRootComponent(TComponent* root);
  // Reads a root component of the class the stream names, created without owner.
  TComponentPtr<TComponent> ReadNewRootComponent();

  // Value operations.
  void ReadSignature();
  TValueType ReadValue();
  TValueType NextValue();
  // True when the end marker of a list (values, properties or components) comes next.
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  // A short string without type byte.
  std::string ReadStr();
  int64_t ReadInteger();
  bool ReadBoolean();
  double ReadFloat();
  float ReadSingle();
  int64_t ReadCurrency();
  double ReadDate();
  // Any string value (short, long, wide or UTF-8); wide text comes back as UTF-8.
  std::string ReadString();
  std::string ReadIdent();
  std::vector<std::string> ReadSet();
  std::string ReadBinary();
  // Skips one whole value of any type.
  void SkipValue();
  // Whether an integer value of any width comes next.
  bool NextIsInteger();
  // Reads a component's prefix byte when one comes next; returns its flags, 0 without one.
  uint8_t ReadPrefixFlags();
  // The data of a long, UTF-8 or wide string or of a binary value as stored (wide strings as
  // UTF-16LE bytes); its 32-bit count is unsigned, and one beyond the stream is a read error.
  std::string ReadRawBytes();
  void ReadBuffer(void* data, size_t count);
  // The position in the stream of the next byte the reader will deliver.
  int64_t Position() const;

  void DefineProperty(const std::string& name, const ReaderProc& read, const WriterProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const StreamProc& read,
                            const StreamProc& write, bool hasData) override;

 private:
  struct Fixup;
  struct State;

  TComponent* ReadRoot(TComponent* root);
  // The component's prefix flags; its child position goes to childPos when they say so.
  uint8_t ReadPrefix(int32_t& childPos);
  void ReadComponent(TComponent* parent, TComponent* owner);
  void ReadComponentData(TComponent* component);
  void StartReading(TComponent* component);
  // Frees what this read created and clears the reading state of the rest.
  void Undo();
  void ReadProperty(TComponent* component);
  void ReadPropertyPath(TObject* instance, const std::string& componentName,
                        const std::string& path);
  void ReadPropValue(TObject* instance, const TPropInfo& prop, const std::string& componentName);
  Variant ReadVariant();
  void ReadCollection(TCollection& collection);
  void ResolveFixups();
  // Points the root's published fields at its components of their names.
  void BindFields(TComponent* root);
  [[noreturn]] void InvalidImage() const;
  void EnterNesting();
  void LeaveNesting() { --depth_; }
  size_t FillBuffer(size_t needed);
  // The next byte, whatever it is.
  uint8_t PeekByte();
  // Raises "Stream read error" unless that many bytes are still to be read, so that nothing is
  // allocated for a count the stream cannot hold.
  void CheckLeft(uint64_t bytes);
  // A long value's 32-bit count of units of unitSize bytes; negative counts are invalid.
  size_t ReadCount(size_t unitSize);
  std::string ReadBytes(size_t count);

  TStream& stream_;
  std::vector<uint8_t> buffer_;
  size_t bufPos_ = 0;
  size_t bufEnd_ = 0;
  int64_t bufStart_ = 0;  // stream position of buffer_[0]
  int depth_ = 0;
  std::string propName_;  // the defined property being looked for, empty once handled
  bool propHandled_ = false;
  std::unique_ptr<State> state_;
};

}  // namespace qs
