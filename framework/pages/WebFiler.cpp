/*
 * Saves a module as the sealed difference between its design and its current component image, and
 * restores it by applying such a difference to the same design. Saving writes the module,
 * compares, encodes and signs; loading runs the steps backwards and lets the component reader fill
 * the module. Both directions load the design of the module's class anew, and its bytes enter the
 * code, so a text saved against one design is refused against another.
 */
#include "framework/pages/WebFiler.h"

#include <optional>

#include "framework/pages/Comparator.h"
#include "framework/pages/StateSignature.h"
#include "framework/pages/StateText.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/GlobalLoading.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Sync.h"
#include "platform/rtl/Writer.h"

namespace qs {
namespace {

// Keeps the thread's global loading section open for one load.
class GlobalLoadingSection {
 public:
  GlobalLoadingSection() { BeginGlobalLoading(); }
  ~GlobalLoadingSection() { EndGlobalLoading(); }
  GlobalLoadingSection(const GlobalLoadingSection&) = delete;
  GlobalLoadingSection& operator=(const GlobalLoadingSection&) = delete;
};

// The design is held in memory: the state code binds its bytes.
TcxStateOrigin OriginOf(const TComponent& module, const TMemoryStream& design) {
  // The result holds a view into the design stream, which must stay alive and unchanged while the
  // origin is in use.
  return {module.ClassName(), design.View()};
}

}  // namespace

const TcxWebFilerMeta& TcxWebFiler::StaticClass() {
  static const TClass<TcxWebFiler, TcxWebFilerMeta> info("TcxWebFiler", "cxWebFiler",
                                                         &TObject::StaticClass());
  return info;
}

std::string TcxWebFilerMeta::Encode(TStream& patch) const {
  return EncodeStateText(patch);
}

std::unique_ptr<TStream> TcxWebFilerMeta::GetDesignStream(const TComponent& module) const {
  std::optional<std::string_view> design = FindFormResource(module.ClassName());
  if (!design) throw EResNotFound(module.ClassName());
  return std::make_unique<TPointerStream>(design->data(), design->size());
}

void TcxWebFilerMeta::Decode(std::string_view text, TStream& patch) const {
  DecodeStateText(text, patch);
}

std::string TcxWebFilerMeta::SaveState(TComponent& module) const {
  TMemoryStream current;
  TWriter(current).WriteRootComponent(&module);
  return SaveWrittenState(module, current.View());
}

std::string TcxWebFilerMeta::SaveWrittenState(TComponent& module, std::string_view written) const {
  TMemoryStream design;
  design.LoadFromStream(*GetDesignStream(module));
  TPointerStream current(written.data(), written.size());
  TMemoryStream patch;
  TcxComparator(module).Compare(current, design, patch);
  // Encode reads from the current position, so the patch just written is rewound first.
  patch.SetPosition(0);
  std::string text = Encode(patch);
  // An empty text goes out without a code; LoadState accepts it in turn by skipping Verify when
  // the text is empty.
  if (text.empty()) return text;
  return TcxStateSignature::Process().Sign(text, OriginOf(module, design));
}

void TcxWebFilerMeta::LoadState(std::string_view text, TComponent& module) const {
  // Declared before the section, the guard is released after it, so the section also closes under
  // the name space lock.
  WriteGuard names(GlobalNameSpace());
  // A module that is already loading or inline gets no section and no notification of its own
  // here.
  bool nested = module.InState(csLoading) || module.InState(csInline);
  std::optional<GlobalLoadingSection> section;
  if (!nested) section.emplace();
  TMemoryStream design;
  design.LoadFromStream(*GetDesignStream(module));
  TMemoryStream patch;
  // The code is checked before anything of the text is decoded, applied or read.
  if (!text.empty())
    Decode(TcxStateSignature::Process().Verify(text, OriginOf(module, design)), patch);
  patch.SetPosition(0);
  TMemoryStream rebuilt;
  TcxComparator(module).Apply(patch, design, rebuilt);
  rebuilt.SetPosition(0);
  TReader(rebuilt).ReadRootComponent(&module);
  // This must come before the section closes at the end of the scope. If reading throws, the
  // notification is skipped but the section still closes.
  if (!nested) NotifyGlobalLoading();
}

}  // namespace qs
