// TFiler: what the component reader and writer share, among it the defined properties through
// which a persistent object streams data that is not a published property.
//
//   void TStrings::DefineProperties(TFiler& filer) {
//     filer.DefineProperty("Strings", [this](TReader& r) { ReadData(r); },
//                          [this](TWriter& w) { WriteData(w); }, Count() > 0);
//   }
#pragma once

#include <functional>
#include <string>

namespace qs {

class TComponent;
class TReader;
class TWriter;
class TStream;

class TFiler {
 public:
  using ReaderProc = std::function<void(TReader&)>;
  using WriterProc = std::function<void(TWriter&)>;
  using StreamProc = std::function<void(TStream&)>;

  virtual ~TFiler() = default;

  // A property streamed with the filer's value operations; written only when hasData is true.
  virtual void DefineProperty(const std::string& name, const ReaderProc& read,
                              const WriterProc& write, bool hasData) = 0;
  // A property streamed as binary data (type byte vaBinary, 32-bit count, bytes).
  virtual void DefineBinaryProperty(const std::string& name, const StreamProc& read,
                                    const StreamProc& write, bool hasData) = 0;

  // The root component being read or written: its published methods bind events, and
  // component references are names of components it owns.
  TComponent* Root() const { return root_; }

 protected:
  TComponent* root_ = nullptr;
};

}  // namespace qs
