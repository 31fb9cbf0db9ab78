/*
 * Provides the component classes, pages and stream helpers that the state tests share. Each class
 * describes its properties in a table, and the defaults given there decide which values are left
 * out of a stream. A state reaches a page in two steps: SetNextState stores it for the thread,
 * then CreateModule takes it and loads it together with the design. To check the result, StreamOf
 * writes a module, while PatchOf verifies and decodes a state into the bytes that ParsePatch
 * splits into records. The StateTest constructor must have run first, since designs and component
 * classes are looked up by name.
 */
#include "tests/framework/pages/StateTestModule.h"

#include <mutex>

#include "framework/pages/StateSignature.h"
#include "framework/pages/StateText.h"
#include "framework/pages/WebFiler.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace qs::test {
namespace {

constexpr const char* kUnit = "StateTests";

// Carries a state from SetNextState to CreateModule, which takes no arguments. Each thread has its
// own, so a page created on another thread does not pick it up.
thread_local std::string pendingState;

}  // namespace

// The class info is built on the first call and kept for good, so references to it stay valid; the
// other StaticClass methods work in the same way.
const TClassInfo& TStateLabel::StaticClass() {
  static const TClass<TStateLabel> info(
      "TStateLabel", kUnit, &TComponent::StaticClass(), [](TPropertyTable<TStateLabel>& p) {
        p.String("Caption", &TStateLabel::Caption, &TStateLabel::SetCaption);
        // True is left out of the stream, so a visible label has no Visible property and a hidden
        // one does.
        p.Bool("Visible", &TStateLabel::Visible, &TStateLabel::SetVisible).Default(true);
      });
  return info;
}

const TClassInfo& TStateColumn::StaticClass() {
  static const TClass<TStateColumn> info("TStateColumn", kUnit, &TCollectionItem::StaticClass(),
                                         [](TPropertyTable<TStateColumn>& p) {
                                           p.String("Title", &TStateColumn::Title);
                                           p.Integer("Width", &TStateColumn::Width).Default(0);
                                         });
  return info;
}

const TClassInfo& TStateBox::StaticClass() {
  static const TClass<TStateBox> info(
      "TStateBox", kUnit, &TComponent::StaticClass(), [](TPropertyTable<TStateBox>& p) {
        p.Integer("Width", &TStateBox::Width).Default(0);
        p.Int64("Big", &TStateBox::Big);
        p.Float("Ratio", &TStateBox::Ratio);
        p.Float("Scale", &TStateBox::Scale);
        p.Bool("Checked", &TStateBox::Checked).Default(false);
        p.Set("Options", &TStateBox::Options).Default(TStateOptions{});
        p.WideString("Note", &TStateBox::Note);
        p.String("Text", &TStateBox::Text);
        p.Component("Buddy", &TStateBox::Buddy);
        // The getter receives a const box, but a reader has to fill the list in place, so
        // constness is cast away. The list remains a member of the box.
        p.Object("Lines",
                 [](const TStateBox& box) { return const_cast<TStringList*>(&box.Lines); });
        p.Object("Columns",
                 [](const TStateBox& box) { return const_cast<TCollection*>(&box.Columns); });
      });
  return info;
}

// The collection gets its item class here and can create columns by itself, without looking the
// class up by name.
TStateBox::TStateBox(TComponent* owner)
    : TComponent(owner), Columns(TStateColumn::StaticClass(), this) {}

const TClassInfo& TStateUnregistered::StaticClass() {
  static const TClass<TStateUnregistered> info("TStateUnregistered", kUnit,
                                               &TComponent::StaticClass());
  return info;
}

const TClassInfo& TStatePage::StaticClass() {
  static const TClass<TStatePage> info(
      "TStatePage", kUnit, &TDataModule::StaticClass(), [](TPropertyTable<TStatePage>& p) {
        p.Object("ComponentPersistent", [](const TStatePage& page) {
          return const_cast<TcxWebComponentsPersistent*>(&page.persistent_);
        });
        p.Object("Values",
                 [](const TStatePage& page) { return const_cast<TStringList*>(&page.values_); });
      });
  return info;
}

// Adds no properties. What differs is the class name, by which the design is found and to which a
// state's code is bound.
const TClassInfo& TOtherStatePage::StaticClass() {
  static const TClass<TOtherStatePage> info("TOtherStatePage", kUnit, &TStatePage::StaticClass());
  return info;
}

const TClassInfo& TNoDesignPage::StaticClass() {
  static const TClass<TNoDesignPage> info("TNoDesignPage", kUnit, &TStatePage::StaticClass());
  return info;
}

TStatePage::TStatePage(TComponent* owner) : TDataModule(owner), persistent_(*this) {}

void TStatePage::SetNextState(const std::string& state) {
  pendingState = state;
}

void TStatePage::CreateModule() {
  // Empties the variable before anything can throw, so a failed load does not hand its state to
  // the next page on this thread.
  std::string state = std::exchange(pendingState, {});
  // Also called with an empty state, which gives the page as designed.
  if (HasDesign()) TcxWebFiler::StaticClass().LoadState(state, *this);
  // Has to follow the load so that it acts on the loaded values.
  DoCreateIfOldOrder();
}

void TStatePage::Notification(TComponent* component, TOperation operation) {
  TDataModule::Notification(component, operation);
  // Without this call the excepted list would keep pointing to a component that has been freed or
  // moved away.
  if (operation == opRemove) persistent_.ComponentRemoved(component);
}

// Returns null when the page has no component of that name, which tests use to check that one is
// gone.
TStateLabel* TStatePage::Label(const char* name) const {
  return As<TStateLabel>(FindComponent(name));
}

TStateBox* TStatePage::Box() const {
  return As<TStateBox>(FindComponent("Box1"));
}

// Splits a patch into kind (1 byte), position (4), length (2), then a design position for a
// replace and data for anything but a delete. A patch that ends inside a record fails the test,
// and the complete records before it are still returned.
std::vector<PatchRecord> ParsePatch(std::string_view patch) {
  std::vector<PatchRecord> records;
  size_t pos = 0;
  auto take = [&](size_t size) {
    // Compares with what is left instead of adding to pos. As pos never passes the end, the
    // subtraction can't wrap.
    if (patch.size() - pos < size) throw std::out_of_range("the patch ends inside a record");
    std::string_view bytes = patch.substr(pos, size);
    pos += size;
    return bytes;
  };
  auto number = [&](size_t size) {
    std::string_view bytes = take(size);
    uint32_t value = 0;
    // Low byte first: the bytes 04 01 give 4 + (1 << 8) = 260. The cast to an unsigned byte keeps
    // values from 80 hexadecimal up from spreading their sign into the higher bits.
    for (size_t i = 0; i < size; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
    return value;
  };
  try {
    while (pos < patch.size()) {
      PatchRecord record;
      record.kind = static_cast<int>(number(1));
      record.position = static_cast<int32_t>(number(4));
      record.length = static_cast<int>(number(2));
      if (record.kind == 2) record.designPosition = static_cast<int32_t>(number(4));
      if (record.kind != 1) record.data = std::string(take(static_cast<size_t>(record.length)));
      records.push_back(record);
    }
  } catch (const std::out_of_range& e) {
    ADD_FAILURE() << e.what();
  }
  return records;
}

// Verifies against the module's own class and design before decoding, so a state sealed for
// another page throws here.
std::string PatchOf(const std::string& state, const TComponent& module) {
  std::string design = DesignOf(module.ClassName());
  std::string text = TcxStateSignature::Process().Verify(state, {module.ClassName(), design});
  TStringStream patch;
  DecodeStateText(text, patch);
  return patch.DataString();
}

std::string StreamOf(TComponent& module) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&module);
  return std::string(stream.View());
}

// An unknown class gives an empty string, not an error.
std::string DesignOf(const std::string& className) {
  std::optional<std::string_view> design = FindFormResource(className);
  return design ? std::string(*design) : std::string();
}

StateTest::StateTest() {
  static std::once_flag once;
  // The fixture is constructed for each test, but the registration is shared by the whole process
  // and must happen once.
  std::call_once(once, [] {
    RegisterStateTestForms();
    // Readers find component classes by name, so both are registered. TStateColumn does not need
    // it, as its collection already knows the class.
    RegisterClass(TStateLabel::StaticClass());
    RegisterClass(TStateBox::StaticClass());
  });
}

}  // namespace qs::test
