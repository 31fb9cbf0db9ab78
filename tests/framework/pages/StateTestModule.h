// A small page-like module for the state persistence tests: a data module that says which of
// its components keep their state through a TcxWebComponentsPersistent, and is built from its
// design and a state text the way a page module is (design and state read in one go).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/intf/WebModuleComponentPersistent.h"
#include "framework/pages/Comparator.h"
#include "framework/pages/ComponentsPersistent.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/DataModule.h"
#include "platform/rtl/StringList.h"

namespace qs::test {

// Registers the designs of the state tests (generated).
void RegisterStateTestForms();

// A label: a caption and a visibility (true by default, so a shown label stores nothing).
class TStateLabel : public TComponent {
  QS_CLASS(TStateLabel)
 public:
  using TComponent::TComponent;
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 private:
  std::string caption_;
  bool visible_ = true;
};

QS_ENUM(TStateOption, soBold, soItalic, soUnderline, soStrike);
using TStateOptions = TSet<TStateOption>;

// A column of a box: a collection item.
class TStateColumn : public TCollectionItem {
  QS_CLASS(TStateColumn)
 public:
  using TCollectionItem::TCollectionItem;
  std::string Title;
  int Width = 0;
};

// Values of every kind the comparator tells apart.
class TStateBox : public TComponent {
  QS_CLASS(TStateBox)
 public:
  explicit TStateBox(TComponent* owner);
  int Width = 0;                 // 8, 16 or 32 bits
  int64_t Big = 0;               // 64 bits
  double Ratio = 0;              // extended float
  float Scale = 0;               // single float
  bool Checked = false;          // false and true
  TStateOptions Options;         // a set
  std::string Note;              // a wide string
  std::string Text;              // a short or long string
  TStateLabel* Buddy = nullptr;  // a component reference (an identifier)
  TStringList Lines;             // a list (the defined property Strings)
  TCollection Columns;           // a collection
};

// Never registered: a stream that names it cannot be read.
class TStateUnregistered : public TComponent {
  QS_CLASS(TStateUnregistered)
 public:
  using TComponent::TComponent;
};

// The module of design StatePage: Label1 and Label2 (hidden, with the captions of the upload
// page), Box1, and the module's own Values.
class TStatePage : public TDataModule, public IcxWebModuleComponentPersistent {
  QS_CLASS(TStatePage)
 public:
  explicit TStatePage(TComponent* owner);

  // A module of class T built from its design with the state text applied (LoadState's
  // errors pass).
  template <class T = TStatePage>
  static TComponentPtr<T> FromState(const std::string& state) {
    SetNextState(state);
    return MakeOwnerless<T>();
  }
  // A module of class T with its design only.
  template <class T = TStatePage>
  static TComponentPtr<T> Fresh() {
    return FromState<T>("");
  }

  bool IsPersistent(const TComponent* component) const override {
    return persistent_.IsPersistent(component);
  }
  void Notification(TComponent* component, TOperation operation) override;

  TcxWebComponentsPersistent& ComponentPersistent() { return persistent_; }
  TStringList& Values() { return values_; }
  // The owned label or box of that name, or nullptr.
  TStateLabel* Label(const char* name) const;
  TStateBox* Box() const;

 protected:
  // Reads design and state together, as a page module does at construction.
  void CreateModule() override;

 private:
  // The state the next module built on this thread starts from.
  static void SetNextState(const std::string& state);

  TcxWebComponentsPersistent persistent_;
  TStringList values_;
};

// A second module class with a design of its own (one label), for foreign states.
class TOtherStatePage : public TStatePage {
  QS_CLASS(TOtherStatePage)
 public:
  using TStatePage::TStatePage;
};

// A module class that has no form resource; it is constructed without reading one.
class TNoDesignPage : public TStatePage {
  QS_CLASS(TNoDesignPage)
 public:
  using TStatePage::TStatePage;

 protected:
  bool HasDesign() const override { return false; }
};

// One patch record.
struct PatchRecord {
  int kind = 0;  // 0 insert, 1 delete, 2 replace
  int32_t position = 0;
  int length = 0;
  int32_t designPosition = 0;  // replace only
  std::string data;            // insert and replace
  bool operator==(const PatchRecord&) const = default;
};
// The records of a patch; fails the test for a patch that ends inside a record.
std::vector<PatchRecord> ParsePatch(std::string_view patch);
// The patch inside a sealed state text of a StatePage-class module (the code checked).
std::string PatchOf(const std::string& state, const TComponent& module);
// The module written with the component writer.
std::string StreamOf(TComponent& module);
// The design of a class, as registered.
std::string DesignOf(const std::string& className);

// Registers the forms and the component classes once.
class StateTest : public ::testing::Test {
 protected:
  StateTest();
};

}  // namespace qs::test
