/*
 * Checks how values cross between automation variants and JavaScript, in both directions. Going
 * in, a test gives a fake object properties and lets the program write what it sees. Coming out,
 * the program passes values to the Take method, and the test inspects the arguments recorded in
 * `obj->calls`. Write joins its arguments without a separator, so several results can run together
 * in one expected text.
 */
#include <cmath>

#include "platform/rtl/DateTime.h"
#include "tests/platform/script/JScriptFixture.h"

namespace qs::test {
namespace {

using JScriptValuesTest = JScriptTest;

// The expected text pairs typeof with String(v), which keeps null ("object:null") apart from
// undefined. A currency holds ten-thousandths, so 12345 shows as 1.2345. The error value for a
// left-out parameter arrives as undefined, like an empty variant.
TEST_F(JScriptValuesTest, AutomationValuesBecomeJavaScriptValues) {
  const struct {
    OleVariant value;
    const char* shown;
  } cases[] = {
      {OleVariant(), "undefined:undefined"},
      {OleVariant::Null(), "object:null"},
      {OleVariant(true), "boolean:true"},
      {OleVariant(false), "boolean:false"},
      {OleVariant::Byte(200), "number:200"},
      {OleVariant::Smallint(-5), "number:-5"},
      {OleVariant(123456), "number:123456"},
      {OleVariant::Single(1.5f), "number:1.5"},
      {OleVariant(0.25), "number:0.25"},
      {OleVariant::FromCurrency(Currency{12345}), "number:1.2345"},
      {OleVariant("text"), "string:text"},
      {OleVariant::Error(DISP_E_PARAMNOTFOUND), "undefined:undefined"},
      {OleVariant(DispatchPtr()), "object:null"},
  };
  for (const auto& c : cases) {
    FakePtr holder = MakeDispatch<FakeObject>();
    holder->Property("Value", c.value);
    // The holder has to take the place of the fixture's `obj` under the same name, so each case
    // reads its own Value.
    site.Add("Obj", holder);
    EXPECT_EQ(Output("var v = Obj.Value; Response.Write(typeof v + ':' + String(v))"), c.shown)
        << OleVariant::TypeName(c.value.Type());
  }
}

// A whole number that fits 32 signed bits arrives as vtInteger, and 2147483648, one past the
// largest, as vtDouble. Arrays and script objects arrive as the text their toString gives, while a
// host object keeps its identity as vtDispatch.
TEST_F(JScriptValuesTest, JavaScriptValuesReachMembersWithTheirTypes) {
  obj->Method("Take");
  const struct {
    const char* expression;
    TOleVarType type;
    const char* shown;
  } cases[] = {
      {"undefined", vtEmpty, ""},
      {"null", vtNull, "null"},
      {"true", vtBoolean, "true"},
      {"42", vtInteger, "42"},
      {"-2147483648", vtInteger, "-2147483648"},
      {"2147483648", vtDouble, "2147483648"},
      {"1.5", vtDouble, "1.5"},
      {"0/0", vtDouble, "NAN"},
      {"'text'", vtString, "text"},
      {"[1, 2]", vtString, "1,2"},
      {"({toString: function () { return 'own'; }})", vtString, "own"},
      {"new Error('e')", vtString, "Error: e"},
      {"Obj", vtDispatch, "[object]"},
  };
  for (const auto& c : cases) {
    // Without this, calls[0] would still be the call of an earlier row.
    obj->calls.clear();
    Output(std::string("Obj.Take(") + c.expression + ")");
    ASSERT_EQ(obj->calls.size(), 1u) << c.expression;
    ASSERT_EQ(obj->calls[0].size(), 1u) << c.expression;
    const OleVariant& arg = obj->calls[0][0];
    EXPECT_EQ(arg.Type(), c.type) << c.expression;
    // NaN equals nothing, itself included, so its row is marked by the text "NAN" and tested with
    // isnan.
    if (c.type != vtDouble || std::string(c.shown) != "NAN") {
      EXPECT_EQ(Shown(arg), c.shown) << c.expression;
    } else {
      EXPECT_TRUE(std::isnan(arg.FloatPart()));
    }
  }
  obj->calls.clear();
  Output("Obj.Take(Obj)");
  EXPECT_EQ(obj->calls[0][0].Object().Get(), obj.Get()) << "a proxy goes back as its object";
}

TEST_F(JScriptValuesTest, TextIsUtf8OutsideAndUtf16Inside) {
  // The Raw literal is split because a hex escape takes every hex digit that follows, so "\xFE"
  // would swallow the "ab".
  obj->Property("Smile", "caf\xC3\xA9 \xF0\x9F\x98\x80")
      .Property("Raw",
                "\xFF\xFE"
                "ab")
      .Method("Take");
  // JavaScript counts the character above U+FFFF as two code units.
  EXPECT_EQ(Output("Response.Write(Obj.Smile.length, Obj.Smile.charCodeAt(3))"), "7233");
  // Four cases: a round trip, a surrogate pair that must become one four-byte character, a lone
  // surrogate that must become U+FFFD, and text that was not valid UTF-8 to begin with.
  Output(
      "Obj.Take(Obj.Smile); Obj.Take('\\uD83D\\uDE00'); Obj.Take('a\\uD800b'); Obj.Take(Obj.Raw)");
  ASSERT_EQ(obj->calls.size(), 4u);
  EXPECT_EQ(obj->calls[0][0].Text(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(obj->calls[1][0].Text(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(obj->calls[2][0].Text(),
            "a\xEF\xBF\xBD"
            "b");
  // Bytes that are no UTF-8 arrive as replacement characters, never as a hidden symbol.
  EXPECT_EQ(obj->calls[3][0].Text(),
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "ab");
  EXPECT_EQ(Output("Response.Write(typeof Obj.Raw, Obj.Raw.length)"), "string4");
}

// A date-time counts days from 12/30/1899, and before that day the fraction still runs forward:
// -1.25 is one day back, at a quarter of that day, so 12/29 at 6:00. Reading it as plain
// arithmetic would give 18:00 on 12/28.
TEST_F(JScriptValuesTest, DatesKeepTheirLocalDateAndTime) {
  const TDateTime leapDay = EncodeDateTime(2024, 2, 29, 13, 45, 30, 0);
  const TDateTime beforeEpoch = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);  // -1.25
  obj->Property("LeapDay", OleVariant::Date(leapDay))
      .Property("Early", OleVariant::Date(beforeEpoch))
      .Method("Take");
  EXPECT_EQ(Output("var d = Obj.LeapDay; Response.Write(d.getFullYear(), '-', d.getMonth() + 1, "
                   "'-', d.getDate(), ' ', d.getHours(), ':', d.getMinutes(), ':', "
                   "d.getSeconds())"),
            "2024-2-29 13:45:30");
  EXPECT_EQ(Output("var e = Obj.Early; Response.Write(e.getFullYear(), e.getDate(), "
                   "e.getHours())"),
            "1899296");
  // JavaScript months count from 0, so month 1 is February. The tolerance of 1e-9 days used below
  // is under a tenth of a millisecond.
  Output(
      "Obj.Take(new Date(2024, 1, 29, 13, 45, 30)); Obj.Take(Obj.Early); "
      "Obj.Take(new Date(NaN))");
  ASSERT_EQ(obj->calls.size(), 3u);
  EXPECT_EQ(obj->calls[0][0].Type(), vtDate);
  EXPECT_NEAR(obj->calls[0][0].FloatPart(), leapDay, 1e-9);
  EXPECT_NEAR(obj->calls[1][0].FloatPart(), -1.25, 1e-9);
  EXPECT_EQ(obj->calls[2][0].Type(), vtNull) << "an invalid date has no date-time";
}

TEST_F(JScriptValuesTest, ArraysBecomeJavaScriptArraysInRowMajorOrder) {
  // Each bound is a lower index and a count, so this is 0 to 2. The null element adds nothing to
  // the joined text, which therefore ends in a bare separator.
  OleVariant list = OleVariant::Array({{0, 3}});
  list.Unshare().Elements = {OleVariant(1), OleVariant("a"), OleVariant::Null()};
  // Two rows of three, where the text of an element is its own indexes. The script gets one flat
  // array with the last index varying fastest, so the storage order 00, 10, 01 must come out as
  // 00, 01, 02.
  OleVariant table = OleVariant::Array({{0, 2}, {0, 3}});
  // Stored with the first index varying fastest: (i, j) at i + 2 * j.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      table.Unshare().Elements[i + 2 * j] = OleVariant(std::to_string(i) + std::to_string(j));
  obj->Property("List", list).Property("Table", table);
  EXPECT_EQ(Output("var l = Obj.List; Response.Write(l instanceof Array, l.length, ':', "
                   "l.join('|'))"),
            "true3:1|a|");
  EXPECT_EQ(Output("Response.Write(Obj.Table.join('|'))"), "00|01|02|10|11|12");
}

}  // namespace
}  // namespace qs::test
