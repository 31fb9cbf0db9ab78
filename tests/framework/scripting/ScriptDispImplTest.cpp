// The generic wrapper: names, identifiers, access, argument counts and conversions, default
// members, enumerators and exceptions, on a small wrapped class and its wrapper class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/WebButton.h"
#include "framework/scripting/Messages.h"
#include "framework/scripting/ScriptDispImpl.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/rtl/StringList.h"
#include "tests/framework/scripting/ScriptTestSupport.h"

namespace qs::test {
namespace {

// The wrapped class: a plain field for each property type under test, which the tests read
// directly to see what a call through the wrapper really changed.
class TTarget : public TComponent {
  QS_CLASS(TTarget)
 public:
  using TComponent::TComponent;
  int64_t count = 0;
  double ratio = 0;
  bool flag = false;
  std::string caption = "fixed";
  TNotifyEvent onPing;
  std::vector<std::string> calls;  // what the wrapper's members were called with
};

const TClassInfo& TTarget::StaticClass() {
  // Built on the first call and kept for the rest of the program; the lambda publishes the fields
  // under the names scripts use.
  static const TClass<TTarget> info("TTarget", "ScriptTests", &TComponent::StaticClass(),
                                    [](TPropertyTable<TTarget>& p) {
                                      p.Int64("Count", &TTarget::count);
                                      p.Float("Ratio", &TTarget::ratio);
                                      p.Bool("Flag", &TTarget::flag);
                                      // The nullptr leaves Caption without a way to write it, so a
                                      // put is refused and the text stays "fixed".
                                      p.String("Caption", &TTarget::caption, nullptr);
                                      // Published like the others, yet scripts must not find it by
                                      // name.
                                      p.Event("OnPing", &TTarget::onPing);
                                    });
  return info;
}

// Derives from the generic wrapper directly, not from the wrapper class for components, so a
// component member such as ExecuteAction is an unknown name here. Count and the other published
// properties are found without being listed in the member table.
class TTargetDisp : public TcxScriptDispImpl {
  QS_CLASS_META(TTargetDisp, TcxScriptDispMeta)
 public:
  using TcxScriptDispImpl::TcxScriptDispImpl;
  // A call with DISPID_VALUE goes to this member, so 5 and "x" sent that way reach Record.
  std::string_view GetDefaultMember() const override { return "Record"; }
};

const TcxScriptDispMeta& TTargetDisp::StaticClass() {
  using W = TTargetDisp;
  // Ties the wrapper class to its parent wrapper class and to TTarget, the class it serves.
  static const TcxScriptDispClass<W> info(
      "TTargetDisp", &TcxScriptDispImpl::StaticClass(), &TTarget::StaticClass(),
      [](TcxScriptMemberTable<W>& m) {
        m.Function("Record",
                   {{"Number", TcxScriptType::Integer()}, {"Text", TcxScriptType::String()}},
                   TcxScriptType::String(), [](W& w, TcxScriptArgs args) -> TPropValue {
                     // The arguments have already been converted to the declared types, so
                     // std::get finds the alternative it names; with any other it would throw.
                     std::string call = std::to_string(std::get<int64_t>(args[0])) + "/" +
                                        std::get<std::string>(args[1]);
                     w.Object<TTarget>().calls.push_back(call);
                     return call;
                   });
        // Can be written but not read. It stores in count, so a test can see the effect on the
        // target.
        m.Write("Sink", TcxScriptType::Integer(), [](W& w, const TPropValue& value) {
          w.Object<TTarget>().count = std::get<int64_t>(value);
        });
        // Declared with no handler, so the name is found but a call gives DISP_E_UNKNOWNINTERFACE.
        m.Function("Missing", {}, TcxScriptType::Variant(), nullptr);
        m.Procedure("Fail", {}, [](W&, TcxScriptArgs) { throw EConvertError("boom"); });
        // Returns the bare object; the caller receives its wrapper, the same one SetUp got on this
        // thread.
        m.Read("Self_", TcxScriptType::Object(),
               [](W& w) -> TPropValue { return &w.Object<TTarget>(); });
      });
  return info;
}

class ScriptDispImplTest : public ScriptObjectModelTest {
 protected:
  void SetUp() override {
    ScriptObjectModelTest::SetUp();
    // Has to come after the base SetUp, which prepares the object model, and before Wrap, which
    // chooses among the registered wrapper classes. Otherwise the target would get a wrapper that
    // lacks Record and Sink.
    ScriptDispClassFactory().RegisterClass(TTargetDisp::StaticClass());
    object = ScriptDispFactory().Wrap(target.get());
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
    // object unchecked.
    ASSERT_TRUE(object);
  }

  // Declared before object, so the reference to the wrapper is released before the target is
  // freed.
  TComponentPtr<TTarget> target = MakeOwnerless<TTarget>();
  DispatchPtr object;
};

TEST_F(ScriptDispImplTest, NamesFindPropertiesAndMembersInAnyCaseButNeverEvents) {
  DISPID count = 0, countUpper = 0, record = 0;
  EXPECT_EQ(object->GetIDsOfNames("Count", count), S_OK);
  EXPECT_EQ(object->GetIDsOfNames("COUNT", countUpper), S_OK);
  EXPECT_EQ(count, countUpper);
  EXPECT_EQ(object->GetIDsOfNames("record", record), S_OK);
  EXPECT_NE(record, count);
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames("OnPing", id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(object->GetIDsOfNames("Nothing", id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(object->GetMemberKind(count), TMemberKind::mkProperty);
  EXPECT_EQ(object->GetMemberKind(record), TMemberKind::mkMethod);

  // A button's click event stays hidden, its caption does not.
  TComponentPtr<TcxWebButton> button = MakeOwnerless<TcxWebButton>();
  DispatchPtr wrapped = ScriptDispFactory().Wrap(button.get());
  EXPECT_EQ(wrapped->GetIDsOfNames("OnClick", id), DISP_E_UNKNOWNNAME);
  Put(*wrapped, "Caption", "Send");
  EXPECT_EQ(Get(*wrapped, "caption").Text(), "Send");
}

TEST_F(ScriptDispImplTest, IdentifiersAreTheSameForEveryWrapperOfTheClass) {
  TComponentPtr<TTarget> other = MakeOwnerless<TTarget>();
  DispatchPtr second = ScriptDispFactory().Wrap(other.get());
  for (const char* name : {"Count", "Record", "Sink"}) {
    DISPID a = 0, b = 0;
    ASSERT_EQ(object->GetIDsOfNames(name, a), S_OK);
    ASSERT_EQ(second->GetIDsOfNames(name, b), S_OK);
    EXPECT_EQ(a, b) << name;
  }
}

TEST_F(ScriptDispImplTest, PropertiesAreReadAndWrittenOnTheObjectByTheirType) {
  // Text is accepted where it converts: "42" is stored as the integer 42.
  Put(*object, "Count", "42");
  Put(*object, "Ratio", 0.5);
  Put(*object, "Flag", true);
  EXPECT_EQ(target->count, 42);
  EXPECT_EQ(target->ratio, 0.5);
  EXPECT_TRUE(target->flag);
  EXPECT_EQ(Get(*object, "Flag").Type(), vtBoolean);
  EXPECT_EQ(Get(*object, "Count").IntegerPart(), 42);
  // A null value sets the zero value.
  Put(*object, "Count", OleVariant::Null());
  EXPECT_EQ(target->count, 0);
  // A value that does not convert fails as an exception and changes nothing.
  target->count = 7;
  // The target holds 7 at this point, so a failed conversion that still wrote the zero value would
  // show.
  TInvokeResult bad = InvokeName(*object, "Count", DISPATCH_PROPERTYPUT, {"seven"});
  EXPECT_EQ(bad.Code, DISP_E_EXCEPTION);
  EXPECT_FALSE(bad.Error.Description.empty());
  EXPECT_EQ(target->count, 7);
}

TEST_F(ScriptDispImplTest, AccessAndArgumentCountAreCheckedBeforeAnythingIsCalled) {
  struct Case {
    const char* name;
    uint16_t flags;
    std::vector<OleVariant> args;
    HResult expected;
  };
  // Record takes exactly two arguments, so none, one and three are refused. For a put the value
  // counts as an argument too, which is why Sink without one is a wrong count. A known name that
  // lacks the requested kind of access gives DISP_E_UNKNOWNINTERFACE, not DISP_E_UNKNOWNNAME.
  const std::vector<Case> cases = {
      {"Record", DISPATCH_METHOD, {1}, DISP_E_BADPARAMCOUNT},
      {"Record", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
      {"Record", DISPATCH_METHOD, {1, "a", "b"}, DISP_E_BADPARAMCOUNT},
      {"Record", DISPATCH_PROPERTYPUT, {1, "a", "b"}, DISP_E_UNKNOWNINTERFACE},
      {"Count", DISPATCH_PROPERTYGET, {1}, DISP_E_BADPARAMCOUNT},
      {"Caption", DISPATCH_PROPERTYPUT, {"new"}, DISP_E_UNKNOWNINTERFACE},
      {"Sink", DISPATCH_PROPERTYGET, {}, DISP_E_UNKNOWNINTERFACE},
      {"Sink", DISPATCH_PROPERTYPUT, {}, DISP_E_BADPARAMCOUNT},
      {"Missing", DISPATCH_METHOD, {}, DISP_E_UNKNOWNINTERFACE},
  };
  for (const Case& c : cases) {
    TInvokeResult r = InvokeName(*object, c.name, c.flags, c.args);
    EXPECT_EQ(r.Code, c.expected) << c.name << " with " << c.args.size() << " arguments";
  }
  // The refused calls may leave no trace in the log, in the read-only text or in the number that
  // Sink would set.
  EXPECT_TRUE(target->calls.empty());
  EXPECT_EQ(target->caption, "fixed");
  EXPECT_EQ(target->count, 0);
}

TEST_F(ScriptDispImplTest, ArgumentsArriveInCallOrderConvertedToTheirTypes) {
  // The text "12" becomes the integer 12 and the number 3.0 the text "3", in the order of the
  // call.
  EXPECT_EQ(Get(*object, "Record", {"12", 3.0}).Text(), "12/3");
  // Null turns into the zero value of each parameter's type: 0 for the integer, empty for the
  // text.
  EXPECT_EQ(Get(*object, "Record", {OleVariant::Null(), OleVariant::Null()}).Text(), "0/");
  Put(*object, "Sink", 9);
  EXPECT_EQ(target->count, 9);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"12/3", "0/"}));
}

TEST_F(ScriptDispImplTest, DefaultMemberAndEnumeratorFollowTheWrapperClass) {
  TInvokeResult byDefault = InvokeId(*object, DISPID_VALUE, DISPATCH_METHOD, {5, "x"});
  EXPECT_EQ(byDefault.Code, S_OK);
  EXPECT_EQ(byDefault.Value.Text(), "5/x");
  EXPECT_EQ(InvokeId(*object, DISPID_NEWENUM, DISPATCH_METHOD).Code, DISP_E_UNKNOWNINTERFACE);

  // The plain component wrapper has neither.
  TComponentPtr<TComponent> plain = MakeOwnerless<TComponent>();
  DispatchPtr component = ScriptDispFactory().Wrap(plain.get());
  // Without a default member the result is DISP_E_MEMBERNOTFOUND, unlike the
  // DISP_E_UNKNOWNINTERFACE of a missing enumerator.
  EXPECT_EQ(InvokeId(*component, DISPID_VALUE, DISPATCH_PROPERTYGET).Code, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(InvokeId(*component, DISPID_NEWENUM, DISPATCH_METHOD).Code, DISP_E_UNKNOWNINTERFACE);
}

TEST_F(ScriptDispImplTest, AnExceptionInAMemberBecomesTheExceptionResultWithItsMessage) {
  TInvokeResult r = InvokeName(*object, "Fail", DISPATCH_METHOD);
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  // The handler's C++ exception does not leave Invoke; its message arrives as the description.
  EXPECT_EQ(r.Error.Description, "boom");
  // An unsupported component operation says so.
  r = InvokeName(*object, "ExecuteAction", DISPATCH_METHOD, {OleVariant(DispatchPtr())});
  EXPECT_EQ(r.Code, DISP_E_UNKNOWNNAME);  // TTargetDisp is no component wrapper
  TComponentPtr<TComponent> plain = MakeOwnerless<TComponent>();
  DispatchPtr component = ScriptDispFactory().Wrap(plain.get());
  // The component wrapper knows the name, so this call gets past the lookup and fails in the
  // operation itself.
  r = InvokeName(*component, "ExecuteAction", DISPATCH_METHOD, {OleVariant(DispatchPtr())});
  EXPECT_EQ(r.Code, DISP_E_EXCEPTION);
  EXPECT_EQ(r.Error.Description, "The object cannot call ExecuteAction: it has no such operation");
}

TEST_F(ScriptDispImplTest, ObjectResultsAreWrappersAndObjectArgumentsTheirObjects) {
  DispatchPtr self = GetObject(*object, "Self_");
  EXPECT_EQ(self, object);  // the wrapper made for the object on this thread
  TComponentPtr<TComponent> plain = MakeOwnerless<TComponent>();
  DispatchPtr component = ScriptDispFactory().Wrap(plain.get());
  Put(*component, "Name", "Plain");
  EXPECT_EQ(Get(*component, "Name").Text(), "Plain");
  // FreeNotification takes a component: ours goes through, a text or a foreign object do not.
  EXPECT_EQ(InvokeName(*component, "FreeNotification", DISPATCH_METHOD, {OleVariant(object)}).Code,
            S_OK);
  EXPECT_EQ(InvokeName(*component, "FreeNotification", DISPATCH_METHOD, {"x"}).Code,
            DISP_E_EXCEPTION);
  // A wrapper of a string list is no component.
  TStringList lines;
  DispatchPtr strings = ScriptDispFactory().Wrap(&lines);
  EXPECT_EQ(InvokeName(*component, "InsertComponent", DISPATCH_METHOD, {OleVariant(strings)}).Code,
            DISP_E_EXCEPTION);
  EXPECT_EQ(plain->ComponentCount(), 0);
  // Nothing (nil) comes back as an empty object.
  OleVariant owner = Get(*component, "Owner");
  EXPECT_TRUE(owner.IsObject());
  EXPECT_FALSE(owner.Object());
}

}  // namespace
}  // namespace qs::test
