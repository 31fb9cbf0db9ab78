// TcxWebFiler: saves a page module's component state as a text the page carries in its
// __FORMSTATE field, and restores a module from such a text. The text is the difference between
// the module's design (the form resource of its class) and the module as it is now, encoded in
// the framework's base64 variant and sealed with a code of this server (StateSignature.h).
//
// The filer is a class used as a value: its operations are class-level and virtual, called on
// its metaclass.
//
//   const TcxWebFilerMeta& filer = TcxWebFiler::StaticClass();
//   std::string state = filer.SaveState(module);   // empty while the module equals its design
//   filer.LoadState(state, otherModule);           // a module of the same class, now alike
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/Object.h"

namespace qs {

class TComponent;
class TStream;

// The metaclass of the filer: its class-level operations, in slot order.
class TcxWebFilerMeta : public TClassInfo {
 public:
  using TClassInfo::TClassInfo;

  // The state text of a patch read from its position: no code, empty for an empty patch.
  virtual std::string Encode(TStream& patch) const;
  // A new stream over the design of the module's class. Raises EResNotFound with the class
  // name as its message when the class has no form resource.
  virtual std::unique_ptr<TStream> GetDesignStream(const TComponent& module) const;
  // Writes the patch of a state text (without code) into the stream at its position.
  virtual void Decode(std::string_view text, TStream& patch) const;
  // The sealed state text of the module: its difference from the design and this server's
  // code, or empty text when there is no difference. The module must offer
  // IcxWebModuleComponentPersistent.
  virtual std::string SaveState(TComponent& module) const;
  // SaveState from an image of the module that the component writer made (its signature, then
  // the module with its components).
  std::string SaveWrittenState(TComponent& module, std::string_view written) const;
  // Gives the module its design with the state applied; empty text gives the design alone.
  // Raises EcxWebStateException, before anything is read, for a text whose code does not
  // verify; damaged content fails with the component reader's EReadError.
  virtual void LoadState(std::string_view text, TComponent& module) const;
};

// The filer class; it has no instances.
class TcxWebFiler : public TObject {
  QS_CLASS_META(TcxWebFiler, TcxWebFilerMeta)
 public:
  TcxWebFiler() = delete;
};

}  // namespace qs
