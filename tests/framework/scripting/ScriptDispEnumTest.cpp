// Enumerating a string list's wrapper: the enumerator's interface and its script members.
#include <gtest/gtest.h>

#include "framework/scripting/ScriptDispEnum.h"
#include "platform/rtl/StringList.h"
#include "tests/framework/scripting/ScriptTestSupport.h"

namespace qs::test {
namespace {

// Wraps a list of three lines and takes an enumerator from the wrapper, so each test starts before
// the first line. A test may put another enumerator in its place, and Enum and Rest then work on
// that one.
class ScriptDispEnumTest : public ScriptObjectModelTest {
 protected:
  void SetUp() override {
    ScriptObjectModelTest::SetUp();
    lines.SetText("a=1\r\nb=2\r\nc=3\r\n");
    strings = ScriptDispFactory().Wrap(&lines);
    enumerator = NewEnum(*strings);
  }

  // Asks for the enumerator by its reserved identifier, with the call and read flags together in
  // one request. A failure is recorded but does not stop the test, because a function that returns
  // a value cannot use the ASSERT macros.
  static DispatchPtr NewEnum(IDispatch& object) {
    TInvokeResult r = InvokeId(object, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(r.Code, S_OK);
    return r.Value.Object();
  }
  IEnumVARIANT& Enum() { return *dynamic_cast<IEnumVARIANT*>(enumerator.Get()); }
  // The remaining lines, one Next at a time.
  std::vector<std::string> Rest() {
    std::vector<std::string> out;
    OleVariant item;
    uint32_t fetched = 0;
    while (Enum().Next(1, &item, fetched) == S_OK) {
      EXPECT_EQ(fetched, 1u);
      out.push_back(item.Text());
    }
    // The Next that ends the loop must also report zero and leave the item empty, or the last line
    // could pass for one more result.
    EXPECT_EQ(fetched, 0u);
    EXPECT_TRUE(item.IsEmpty());
    return out;
  }

  TStringList lines;
  DispatchPtr strings;
  DispatchPtr enumerator;
};

TEST_F(ScriptDispEnumTest, NextYieldsEveryLineOnceThenFalse) {
  ASSERT_NE(dynamic_cast<IEnumVARIANT*>(enumerator.Get()), nullptr);
  EXPECT_EQ(Rest(), (std::vector<std::string>{"a=1", "b=2", "c=3"}));
  EXPECT_TRUE(Rest().empty());
  OleVariant two[2];
  // Starts at 7 so that the zero below can only come from the refused call.
  uint32_t fetched = 7;
  EXPECT_EQ(Enum().Next(2, two, fetched), E_INVALIDARG);
  EXPECT_EQ(fetched, 0u);
  Enum().Reset();
  EXPECT_EQ(Rest().size(), 3u);

  TStringList empty;
  DispatchPtr none = ScriptDispFactory().Wrap(&empty);
  enumerator = NewEnum(*none);
  EXPECT_TRUE(Rest().empty());
}

TEST_F(ScriptDispEnumTest, SkipMovesOnAndPastTheEndLeavesNothing) {
  EXPECT_EQ(Enum().Skip(2), S_OK);
  EXPECT_EQ(Rest(), (std::vector<std::string>{"c=3"}));
  Enum().Reset();
  // Skipping exactly the three lines there are still succeeds; it takes a longer skip to get
  // S_FALSE.
  EXPECT_EQ(Enum().Skip(3), S_OK);
  EXPECT_TRUE(Rest().empty());
  Enum().Reset();
  EXPECT_EQ(Enum().Skip(5), S_FALSE);
  EXPECT_TRUE(Rest().empty());  // the last line is not handed out again
}

TEST_F(ScriptDispEnumTest, CloneStartsWhereTheOriginalIsAndGoesOnAlone) {
  Enum().Skip(1);
  DispatchPtr clone;
  ASSERT_EQ(Enum().Clone(clone), S_OK);
  EXPECT_EQ(Rest(), (std::vector<std::string>{"b=2", "c=3"}));
  // Rest drains whatever enumerator holds, so the clone takes its place. It still has b=2 to give
  // although the original has run to its end.
  enumerator = clone;
  EXPECT_EQ(Rest(), (std::vector<std::string>{"b=2", "c=3"}));
}

TEST_F(ScriptDispEnumTest, ScriptsUseTheEnumeratorThroughItsMembers) {
  EXPECT_EQ(Get(*enumerator, "Next").Text(), "a=1");
  EXPECT_TRUE(Get(*enumerator, "Skip", {1}).IntegerPart() != 0);
  // Taken after a=1 was read and b=2 skipped, so the clone and the original both have c=3 next.
  DispatchPtr clone = GetObject(*enumerator, "Clone");
  EXPECT_EQ(Get(*enumerator, "Next").Text(), "c=3");
  EXPECT_TRUE(Get(*enumerator, "Next").IsEmpty());
  EXPECT_EQ(Get(*clone, "Next").Text(), "c=3");
  Get(*enumerator, "Reset");
  EXPECT_EQ(Get(*enumerator, "Next").Text(), "a=1");
  EXPECT_FALSE(Get(*enumerator, "Skip", {9}).IntegerPart() != 0);
}

TEST_F(ScriptDispEnumTest, StringListMembersAndTheDefaultMemberAdd) {
  TInvokeResult added = InvokeId(*strings, DISPID_VALUE, DISPATCH_METHOD, {"d=4"});
  EXPECT_EQ(added.Code, S_OK);
  // The default member returns the new line's index, 3 after the three lines of SetUp.
  EXPECT_EQ(added.Value.IntegerPart(), 3);
  Get(*strings, "Append", {"e"});
  // Names compare without regard to case: B finds b=2.
  EXPECT_EQ(Get(*strings, "Values", {"B"}).Text(), "2");
  EXPECT_EQ(Get(*strings, "Values", {"none"}).Text(), "");
  EXPECT_EQ(Get(*strings, "IndexOf", {"e"}).IntegerPart(), 4);
  Get(*strings, "Delete", {0});
  EXPECT_EQ(Get(*strings, "Count").IntegerPart(), 4);
  // Four lines are left, so index 9 fails inside the call, while the missing argument below is
  // refused by its count.
  EXPECT_EQ(InvokeName(*strings, "Delete", DISPATCH_METHOD, {9}).Code, DISP_E_EXCEPTION);
  EXPECT_EQ(InvokeName(*strings, "Add", DISPATCH_METHOD).Code, DISP_E_BADPARAMCOUNT);
  Get(*strings, "Clear");
  EXPECT_EQ(lines.Count(), 0);
}

TEST_F(ScriptDispEnumTest, AnEnumeratorOfAReleasedRunIsAtItsEnd) {
  ReleaseScriptDispThread();
  EXPECT_TRUE(Rest().empty());
  // Through the interface a detached enumerator just reports its end; the script member Next gives
  // the exception result instead.
  EXPECT_EQ(Enum().Skip(1), S_FALSE);
  EXPECT_EQ(InvokeName(*enumerator, "Next", DISPATCH_METHOD).Code, DISP_E_EXCEPTION);
}

}  // namespace
}  // namespace qs::test
