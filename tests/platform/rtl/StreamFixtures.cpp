/*
 * Supplies the class descriptions and behaviour of the components that the stream tests write and
 * read. Each StaticClass builds its description once, on first use, linking it to the parent class
 * and listing the published members. TTestControl carries the bulk of it: properties of many
 * kinds, a font, a collection, a reference to another component and an event. RegisterTestClasses
 * has to run before a design naming these components is read, so that their names can be resolved.
 */
#include "tests/platform/rtl/StreamFixtures.h"

#include <mutex>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

namespace qs::test {

const TIntegerInfo& TestColorInfo() {
  static const TIntegerInfo info{"TTestColor",
                                 [](int64_t v, std::string& ident) {
                                   if (v == 1) ident = "clRed";
                                   if (v == 2) ident = "clBlue";
                                   return v == 1 || v == 2;
                                 },
                                 [](std::string_view ident, int64_t& v) {
                                   // Zero stands for an unknown name, which works only as long as
                                   // no named value is 0.
                                   v = ident == "clRed" ? 1 : ident == "clBlue" ? 2 : 0;
                                   return v != 0;
                                 }};
  return info;
}

const TClassInfo& TTestFont::StaticClass() {
  static const TClass<TTestFont> info("TTestFont", "StreamFixtures", &TPersistent::StaticClass(),
                                      [](TPropertyTable<TTestFont>& p) {
                                        p.String("Name", &TTestFont::name);
                                        // Equals the initializer of the member, so a new font
                                        // already holds the declared default. Keep the two in step
                                        // when changing either.
                                        p.Integer("Size", &TTestFont::size).Default(8);
                                      });
  return info;
}

void TTestFont::Assign(const TPersistent* source) {
  // A null source or one of another class fails the cast and is left to the base class.
  if (auto* font = dynamic_cast<const TTestFont*>(source)) {
    name = font->name;
    size = font->size;
    return;
  }
  TPersistent::Assign(source);
}

const TClassInfo& TTestItem::StaticClass() {
  static const TClass<TTestItem> info("TTestItem", "StreamFixtures",
                                      &TCollectionItem::StaticClass(),
                                      [](TPropertyTable<TTestItem>& p) {
                                        p.String("Caption", &TTestItem::caption);
                                        p.Integer("Value", &TTestItem::value).Default(0);
                                      });
  return info;
}

void TTestItem::Assign(const TPersistent* source) {
  if (auto* item = dynamic_cast<const TTestItem*>(source)) {
    caption = item->caption;
    value = item->value;
    return;
  }
  TCollectionItem::Assign(source);
}

// The defaults given here repeat the member initializers in the class, for instance 100 for Width
// and true for Visible; Left, Ratio, Scale and Big are published without one.
const TClassInfo& TTestControl::StaticClass() {
  using C = TTestControl;
  static const TClass<C> info("TTestControl", "StreamFixtures", &TComponent::StaticClass(),
                              [](TPropertyTable<C>& p) {
                                p.String("Caption", &C::caption);
                                p.Integer("Left", &C::left);
                                p.Integer("Width", &C::width).Default(100);
                                p.Bool("Visible", &C::visible).Default(true);
                                p.Enum("Align", &C::align).Default(taNone);
                                p.Set("Options", &C::options).Default(TTestOptions{});
                                p.Float("Ratio", &C::ratio);
                                p.Float("Scale", &C::scale);
                                p.Int64("Big", &C::big);
                                p.Char("Letter", &C::letter).Default(0);
                                p.WideChar("WideLetter", &C::wideLetter).Default(0);
                                p.WideString("Wide", &C::wide);
                                p.VariantProp("Data", &C::data);
                                // Font and Items are published through their getters, since the
                                // control owns both objects and has no setter to replace them.
                                p.Object("Font", &C::Font);
                                p.Object("Items", &C::Items);
                                p.Component("Next", &C::next);
                                p.Event("OnClick", &C::onClick);
                                // The default 0 is a value without a name in TestColorInfo, unlike
                                // 1 and 2.
                                p.Integer("Color", &C::color, &TestColorInfo()).Default(0);
                                p.Integer("AnUncommonlyLongPropertyName", &C::longNamed).Default(0);
                              });
  return info;
}

// The collection is created here because it needs the item class and this control as its owner;
// the font comes from its member initializer.
TTestControl::TTestControl(TComponent* owner)
    : TComponent(owner), items_(std::make_unique<TCollection>(TTestItem::StaticClass(), this)) {}

void TTestControl::GetChildren(const std::function<void(TComponent*)>& proc,
                               TComponent* root) const {
  // Goes through the components of the root, not of this control, because a child is owned by the
  // root and only points to its parent. With controls A and B in the root and B's parent_ set to
  // A, A reports B. Components of other classes, such as timers, are skipped since they have no
  // parent_.
  for (int i = 0; i < root->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TTestControl*>(root->Components(i));
    if (control != nullptr && control->parent_ == this) proc(control);
  }
}

void TTestControl::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Attributes",
      [this](TStream& s) {
        // The stream handed in holds just this property's bytes, so its size is the length to
        // read; the string must be resized first to give ReadBuffer room.
        attributes.resize(static_cast<size_t>(s.Size()));
        s.ReadBuffer(attributes.data(), attributes.size());
      },
      [this](TStream& s) { s.WriteBuffer(attributes); }, !attributes.empty());
}

void TTestControl::Loaded() {
  TComponent::Loaded();
  // Counts the calls, so that a test can tell a missing notification from a repeated one.
  ++loadedCount;
}

const TClassInfo& TTestTimer::StaticClass() {
  static const TClass<TTestTimer> info("TTestTimer", "StreamFixtures", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TTestTimerWithAVeryLongClassName::StaticClass() {
  static const TClass<TTestTimerWithAVeryLongClassName> info(
      "TTestTimerWithAVeryLongClassName", "StreamFixtures", &TComponent::StaticClass());
  return info;
}

const TClassInfo& TTestModule::StaticClass() {
  static const TClass<TTestModule> info("TTestModule", "StreamFixtures", &TComponent::StaticClass(),
                                        [](TPropertyTable<TTestModule>& p) {
                                          // ControlClick has the signature of TTestNotifyEvent and
                                          // so fits OnClick; OtherSignature takes an additional
                                          // bool& and does not.
                                          p.Method("ControlClick", &TTestModule::ControlClick);
                                          p.Method("OtherSignature", &TTestModule::OtherSignature);
                                        });
  return info;
}

void RegisterTestClasses() {
  static std::once_flag once;
  // Any number of suites may call this, even from several threads; the registrations run once.
  // TTestFont and TTestItem are left out, as the control creates its font itself and the
  // collection is given its item class.
  std::call_once(once, [] {
    RegisterClass(TTestControl::StaticClass());
    RegisterClass(TTestTimer::StaticClass());
    RegisterClass(TTestTimerWithAVeryLongClassName::StaticClass());
    RegisterClass(TTestModule::StaticClass());
  });
}

}  // namespace qs::test
