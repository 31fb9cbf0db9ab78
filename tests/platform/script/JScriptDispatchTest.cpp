#include <stdexcept>

#include "tests/platform/script/JScriptFixture.h"

namespace qs::test {
namespace {

using JScriptDispatchTest = JScriptTest;

// A member that records the Invoke flags it is called with.
MemberHandler RecordingFlags(std::vector<uint16_t>& flags, OleVariant answer) {
  return [&flags, answer](uint16_t f, std::span<OleVariant>, OleVariant& result) {
    flags.push_back(f);
    result = answer;
    return S_OK;
  };
}

TEST_F(JScriptDispatchTest, PropertiesAreReadAtOnceAndMethodsCalledWhenCalled) {
  std::vector<uint16_t> countFlags;
  std::vector<uint16_t> addFlags;
  obj->Member("Count", TMemberKind::mkProperty, RecordingFlags(countFlags, OleVariant(3)))
      .Member("Add", TMemberKind::mkMethod, RecordingFlags(addFlags, OleVariant("added")));
  EXPECT_EQ(Output("var f = Obj.Add; var n = Obj.Count; Response.Write(typeof f, n, f(1, 2))"),
            "function3added");
  EXPECT_EQ(countFlags, std::vector<uint16_t>{DISPATCH_PROPERTYGET});
  EXPECT_EQ(addFlags, std::vector<uint16_t>{DISPATCH_METHOD | DISPATCH_PROPERTYGET})
      << "reading the method called nothing; the call did";
}

TEST_F(JScriptDispatchTest, NamesIgnoreLetterCase) {
  obj->Property("Title", "t").Method("Write");
  EXPECT_EQ(Output("Response.Write(Obj.title, Obj.TITLE); obj = 1; OBJ = 2; Obj.wRiTe('x')"), "tt");
  ASSERT_EQ(obj->calls.size(), 1u);
  EXPECT_EQ(obj->calls[0][0].Text(), "x");
  EXPECT_EQ(Output("Response.Write(Obj.write === Obj.Write)"), "true")
      << "one function per member, whatever the spelling";
}

TEST_F(JScriptDispatchTest, CallingTheObjectCallsItsDefaultMember) {
  std::vector<OleVariant> defaultArgs;
  std::vector<uint16_t> defaultFlags;
  obj->Default([&](uint16_t flags, std::span<OleVariant> args, OleVariant& result) {
    defaultFlags.push_back(flags);
    defaultArgs.assign(args.begin(), args.end());
    result = OleVariant("default");
    return S_OK;
  });
  EXPECT_EQ(Output("Response.Write(Obj('a', 2))"), "default");
  ASSERT_EQ(defaultArgs.size(), 2u);
  EXPECT_EQ(defaultArgs[0].Text(), "a");
  EXPECT_EQ(defaultArgs[1].IntegerPart(), 2);
  EXPECT_EQ(defaultFlags.back(), DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  // Converting the object to text reads its default member, as JScript does.
  EXPECT_EQ(Output("Response.Write('[' + Obj + ']', String(Obj))"), "[default]default");
  EXPECT_EQ(defaultFlags.back(), DISPATCH_PROPERTYGET);
}

TEST_F(JScriptDispatchTest, AssignmentPutsTheProperty) {
  obj->Property("Name", "old");
  EXPECT_EQ(Output("Obj.name = 'new'; Obj.Name = 7; Response.Write(Obj.Name)"), "7");
  ASSERT_EQ(obj->puts.size(), 2u);
  EXPECT_EQ(obj->puts[0].Text(), "new");
  EXPECT_EQ(obj->puts[1].Type(), vtInteger);
}

TEST_F(JScriptDispatchTest, OneProxyPerObjectInARun) {
  obj->Property("Self", OleVariant(DispatchPtr(obj)));
  EXPECT_EQ(Output("Response.Write(Obj.Self === Obj, Obj.Self.Self === Obj)"), "truetrue");
}

TEST_F(JScriptDispatchTest, FailedMembersBecomeErrorsWithTheirCodes) {
  auto failing = [](HResult code) {
    return [code](uint16_t, std::span<OleVariant>, OleVariant&) { return code; };
  };
  obj->Member("Broken", TMemberKind::mkMethod, failing(DISP_E_EXCEPTION))
      .Member("Counted", TMemberKind::mkMethod, failing(DISP_E_BADPARAMCOUNT))
      .Member("ReadOnly", TMemberKind::mkProperty, failing(DISP_E_UNKNOWNINTERFACE));
  obj->exceptionText = "Class TNothing not found";
  const struct {
    const char* call;
    HResult code;
    const char* description;
    int position;
  } cases[] = {
      {"Obj.Missing(1)", DISP_E_UNKNOWNNAME, "Unknown name", 13},
      {"Obj.Broken()", DISP_E_EXCEPTION, "Class TNothing not found", 13},
      {"Obj.Counted()", DISP_E_BADPARAMCOUNT, "Invalid number of parameters", 13},
      {"Obj.ReadOnly = 1", DISP_E_UNKNOWNINTERFACE, "Unknown interface", 13},
  };
  for (const auto& c : cases) {
    // The failing call sits in a function on line 2; the error is blamed on that line.
    const std::string program = std::string("function f() {\n  var x = 0;\n  x = 1; ") + c.call +
                                ";\n}\nf();\nResponse.Write('not reached');";
    written.clear();
    const TScriptErrorInfo error = Error(program);
    EXPECT_EQ(error.Code, c.code) << c.call;
    EXPECT_EQ(error.Description, c.description) << c.call;
    EXPECT_EQ(error.Source, "JScript runtime error");
    EXPECT_EQ(error.Line, 2) << c.call;
    EXPECT_EQ(error.LineText, std::string("  x = 1; ") + c.call + ";");
    EXPECT_EQ(error.CharPosition, c.position) << c.call << ": the member's name";
    EXPECT_EQ(written, "") << "the run stops at the error";
  }
  // A script may catch the failure: then nothing is reported.
  EXPECT_EQ(Output("try { Obj.Missing(); } catch (e) { Response.Write(e.message); }"),
            "Unknown name");
}

TEST_F(JScriptDispatchTest, ExceptionsOfNativeCodeBecomeScriptErrors) {
  obj->Member("Throws", TMemberKind::mkMethod,
              [](uint16_t, std::span<OleVariant>, OleVariant&) -> HResult {
                throw std::runtime_error("native failure");
              });
  const TScriptErrorInfo error = Error("Response.Write(1);\nObj.Throws();\nResponse.Write(2);");
  EXPECT_EQ(error.Description, "native failure");
  EXPECT_EQ(error.Code, DISP_E_EXCEPTION);
  EXPECT_EQ(error.Line, 1);
  EXPECT_EQ(written, "1");
}

TEST_F(JScriptDispatchTest, EnumeratorWalksTheCollection) {
  obj->Items({OleVariant("a"), OleVariant(2), OleVariant(DispatchPtr(obj))});
  EXPECT_EQ(Output("var s = ''; for (var e = new Enumerator(Obj); !e.atEnd(); e.moveNext()) "
                   "s += (e.item() === Obj ? 'self' : e.item()) + ';';\n"
                   "e.moveFirst(); Response.Write(s, e.item(), e.atEnd());\n"
                   "e.moveNext(); e.moveNext(); e.moveNext(); e.moveNext();\n"
                   "Response.Write(typeof e.item(), e.atEnd())"),
            "a;2;self;afalseundefinedtrue");
}

// The enumerator an Enumerator holds may also come back as a member's value.
TEST_F(JScriptDispatchTest, AnEnumeratorTakenByEnumeratorIsStillAnObjectOfTheScript) {
  const DispatchPtr enumerator(MakeDispatch<FakeEnumerator>(std::vector<OleVariant>{}));
  obj->Enumerator(enumerator).Property("Enum", OleVariant(enumerator));
  EXPECT_EQ(Output("var e = new Enumerator(Obj); var p = Obj.Enum; "
                   "Response.Write(typeof p, p === Obj.Enum)"),
            "functiontrue");
}

TEST_F(JScriptDispatchTest, EnumeratorOfWhatIsNoCollectionFails) {
  FakePtr empty = MakeDispatch<FakeObject>();
  empty->Items({});
  obj->Property("Empty", OleVariant(DispatchPtr(empty)))
      .Property("Plain", OleVariant(DispatchPtr(response)));
  EXPECT_EQ(Output("Response.Write(new Enumerator(Obj.Empty).atEnd(), new Enumerator().atEnd())"),
            "truetrue");
  const TScriptErrorInfo noEnumerator = Error("new Enumerator(Obj.Plain)");
  EXPECT_EQ(noEnumerator.Code, DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(noEnumerator.Description, "Unknown interface");
  const TScriptErrorInfo notAnObject = Error("var e = new Enumerator([1, 2]);");
  EXPECT_EQ(notAnObject.Code, 0x800A01C3u);
  EXPECT_EQ(notAnObject.Description, "Object not a collection");
}

TEST_F(JScriptDispatchTest, ForInYieldsTheItemsAsKeys) {
  obj->Items({OleVariant("a=1"), OleVariant("b=2"), OleVariant(3)});
  EXPECT_EQ(Output("var s = ''; for (var line in Obj) s += line + ';'; Response.Write(s)"),
            "a=1;b=2;3;");
  EXPECT_EQ(Output("Response.Write(Object.keys(Obj).length)"), "3");
  const TScriptErrorInfo error = Error("for (var k in Response) {}");
  EXPECT_EQ(error.Code, DISP_E_UNKNOWNINTERFACE);
}

TEST_F(JScriptDispatchTest, NamedItemsAreAskedForWhenFirstUsed) {
  HResult failure = S_OK;
  std::unique_ptr<IScriptEngine> engine = CreateScriptEngine("JScript", failure);
  engine->SetScriptSite(&site);
  for (const char* name : {"Response", "Obj", "Session", "Missing"}) engine->AddNamedItem(name);
  engine->Run("Response.Write(typeof Missing, Missing === undefined); Response.Write('.')");
  EXPECT_EQ(written, "undefinedtrue.");
  EXPECT_EQ(site.asked, (std::vector<std::string>{"Response", "Missing"}))
      << "each item asked once, and only the items used";
  EXPECT_TRUE(site.errors.empty());
}

TEST_F(JScriptDispatchTest, TheRunReleasesEveryReference) {
  const int before = FakeObject::live;
  {
    FakePtr child = MakeDispatch<FakeObject>();
    child->Default([](uint16_t, std::span<OleVariant>, OleVariant& result) {
      result = OleVariant("child");
      return S_OK;
    });
    FakePtr collection = MakeDispatch<FakeObject>();
    collection->Items({OleVariant(DispatchPtr(child))}).Method("Add");
    site.Add("Obj", collection);
  }
  Output(
      "var m = Obj.Add; var e = new Enumerator(Obj); var item = e.item(); "
      "for (var k in Obj) {} m(item); var cycle = {}; cycle.self = cycle; cycle.o = Obj;");
  site.Clear();
  EXPECT_EQ(FakeObject::live, before) << "nothing waits for Duktape's garbage collector";
}

}  // namespace
}  // namespace qs::test
