/*
 * Checks the VBScript built-in functions and constants directly, without an engine or a script.
 * Call finds a function by name, checks the number of arguments and runs it; ExpectCalls feeds it
 * tables of cases and compares results as Describe text, which holds both type and value. Failures
 * are compared by number through ErrorNumber. The tables thus fix the subtype of a result as well
 * as its value. The random generator is the one state that lasts between calls here, so the order
 * of calls matters in its test.
 */
#include <cmath>
#include <thread>
#include <vector>

#include "tests/platform/script/vbscript/VBTestSupport.h"

namespace qs::test {
namespace {

using namespace vbscript;

// Runs a built-in by name. A wrong argument count is recorded as a test failure but the function
// still runs; an unknown name is recorded too and gives Empty, since there is nothing to run.
// ASSERT macros cannot be used here because they return without a value.
OleVariant Call(std::string_view name, std::vector<OleVariant> args) {
  const VBBuiltin* builtin = FindBuiltin(name);
  if (builtin == nullptr) {
    ADD_FAILURE() << name << " is missing";
    return OleVariant();
  }
  EXPECT_GE(static_cast<int>(args.size()), builtin->MinArgs) << name;
  // A negative MaxArgs means that there is no upper limit, so only the minimum is checked.
  if (builtin->MaxArgs >= 0) {
    EXPECT_LE(static_cast<int>(args.size()), builtin->MaxArgs) << name;
  }
  return builtin->Fn(args);
}

// One row of a table. `expected` is type and value as Describe writes them, under the variant's
// own type names: "Smallint" is the 16-bit type that a script's TypeName calls Integer, and
// "Integer" the 32-bit one it calls Long.
struct CallCase {
  std::string_view name;
  std::vector<OleVariant> args;
  std::string expected;
};

// The arguments are described in the message because many rows share a function name. Call takes
// its own copy of them, so a row stays as it was written.
void ExpectCalls(const std::vector<CallCase>& cases) {
  for (const CallCase& c : cases) {
    std::string args;
    for (const OleVariant& a : c.args) args += Describe(a) + " ";
    EXPECT_EQ(Describe(Call(c.name, c.args)), c.expected) << c.name << "(" << args << ")";
  }
}

// Makes a 16-bit value, the type the subtype tests depend on. Numbers beyond 32767, such as 40000,
// must be built with OleVariant(int) instead, which gives the 32-bit type.
OleVariant I(int16_t n) {
  return OleVariant::Smallint(n);
}
// Makes a date from text in month/day/year order. Text that does not parse is recorded as a
// failure and the test goes on.
OleVariant D(const char* text) {
  TDateTime date = 0;
  EXPECT_TRUE(ParseVBDate(text, date)) << text;
  return OleVariant::Date(date);
}
const OleVariant kNull = OleVariant::Null();

// Equal pointers show that both spellings lead to the same entry, not just to two that behave
// alike.
TEST(VBBuiltinsTest, NamesIgnoreLetterCase) {
  EXPECT_EQ(FindBuiltin("len"), FindBuiltin("LEN"));
  EXPECT_NE(FindBuiltin("InStrRev"), nullptr);
  EXPECT_EQ(FindBuiltin("Lenn"), nullptr);
  EXPECT_EQ(FindBuiltin(""), nullptr);
}

// Lengths and positions count UTF-16 units, so a character above U+FFFF has length 2, and
// positions start at 1. A start position moves where the search begins, but the answer still
// counts from the start of the text: InStr from 4 in "abcabc" finds "c" at 6. InStrRev from 5
// looks only at "abcab" and answers 3.
TEST(VBBuiltinsTest, StringFunctionsCountUtf16Units) {
  // Replace drops what lies before its start: "aXbXc" from 3 gives "b-c". It does not search its
  // own insertions again, so "aaa" with "aa" for "a" ends at six letters. In a binary comparison
  // "a" (97) is above "B" (66); in a text comparison it is below. Trim removes spaces but not
  // tabs. Chr and Asc use the Windows-1252 set, where 128 is the euro sign, while ChrW and AscW
  // use UTF-16 units. Unescape leaves malformed sequences as they are.
  ExpectCalls({
      {"Len", {"h\xC3\xA9llo"}, "Integer:5"},
      {"Len", {"\xF0\x9F\x98\x80"}, "Integer:2"},
      {"Len", {I(123)}, "Integer:3"},
      {"Len", {kNull}, "Null"},
      {"Left", {"abc", I(2)}, "String:ab"},
      {"Left", {"abc", I(5)}, "String:abc"},
      {"Left", {kNull, I(1)}, "Null"},
      {"Right", {"h\xC3\xA9llo", I(4)}, "String:\xC3\xA9llo"},
      {"Mid", {"abcdef", I(2), I(3)}, "String:bcd"},
      {"Mid", {"abc", I(2)}, "String:bc"},
      {"Mid", {"abc", I(5)}, "String:"},
      {"InStr", {"abcabc", "c"}, "Integer:3"},
      {"InStr", {I(4), "abcabc", "c"}, "Integer:6"},
      {"InStr", {I(1), "ABC", "b", I(1)}, "Integer:2"},
      {"InStr", {I(1), "ABC", "b", I(0)}, "Integer:0"},
      {"InStr", {"abc", ""}, "Integer:1"},
      {"InStr", {I(9), "abc", "a"}, "Integer:0"},
      {"InStr", {kNull, "a"}, "Null"},
      {"InStrRev", {"abcabc", "c"}, "Integer:6"},
      {"InStrRev", {"abcabc", "c", I(5)}, "Integer:3"},
      {"InStrRev", {"abcabc", "BC", -1, I(1)}, "Integer:5"},
      {"InStrRev", {"abc", "x"}, "Integer:0"},
      {"Replace", {"aXbXc", "X", "-"}, "String:a-b-c"},
      {"Replace", {"aXbXc", "x", "-", I(1), I(-1), I(1)}, "String:a-b-c"},
      {"Replace", {"aXbXc", "x", "-"}, "String:aXbXc"},
      {"Replace", {"aXbXc", "X", "-", I(3)}, "String:b-c"},
      {"Replace", {"aXbXc", "X", "-", I(1), I(1)}, "String:a-bXc"},
      {"Replace", {"aaa", "a", "aa"}, "String:aaaaaa"},
      {"Replace", {"abc", "", "-"}, "String:abc"},
      {"UCase", {"ab\xC3\xA9z"}, "String:AB\xC3\x89Z"},
      {"LCase", {"AB\xC3\x89Z"}, "String:ab\xC3\xA9z"},
      {"Trim", {"  a b  "}, "String:a b"},
      {"LTrim", {"  a "}, "String:a "},
      {"RTrim", {"  a "}, "String:  a"},
      {"Trim", {"\ta\t"}, "String:\ta\t"},
      {"Space", {I(3)}, "String:   "},
      {"String", {I(3), "ab"}, "String:aaa"},
      {"String", {I(2), I(65)}, "String:AA"},
      {"StrComp", {"a", "B"}, "Smallint:1"},
      {"StrComp", {"a", "B", I(1)}, "Smallint:-1"},
      {"StrComp", {"a", "A", I(1)}, "Smallint:0"},
      {"StrComp", {"a", kNull}, "Null"},
      {"StrReverse",
       {"ab\xC3\xA9"},
       "String:\xC3\xA9"
       "ba"},
      {"Chr", {I(65)}, "String:A"},
      {"Chr", {I(128)}, "String:\xE2\x82\xAC"},
      {"Chr", {I(233)}, "String:\xC3\xA9"},
      {"Asc", {"\xE2\x82\xAC"}, "Smallint:128"},
      {"Asc", {"Abc"}, "Smallint:65"},
      {"AscW", {"\xE2\x82\xAC"}, "Smallint:8364"},
      {"ChrW", {OleVariant(8364)}, "String:\xE2\x82\xAC"},
      {"Escape", {"a b+/\xC3\xA9\xE2\x82\xAC%"}, "String:a%20b+/%E9%u20AC%25"},
      {"Unescape", {"a%20b%u20AC%E9%zz%u12"}, "String:a b\xE2\x82\xAC\xC3\xA9%zz%u12"},
      {"Escape", {kNull}, "Null"},
  });
}

// Describes the elements of an array in storage order and checks that it has one dimension
// starting at 0. The early return matters: EXPECT_TRUE does not stop the function, and the lines
// after it use the array part.
std::vector<std::string> Elements(const OleVariant& array) {
  EXPECT_TRUE(array.IsArray());
  if (!array.IsArray()) return {};
  const TOleArray& a = *array.ArrayPart();
  EXPECT_EQ(a.Bounds.size(), 1u);
  EXPECT_EQ(a.Bounds[0].Lower, 0);
  std::vector<std::string> texts;
  for (const OleVariant& e : a.Elements) texts.push_back(Describe(e));
  return texts;
}

TEST(VBBuiltinsTest, SplitJoinAndArrayMakeOneDimensionFromZero) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(Elements(Call("Split", {"a,b,,c", ","})),
            (Texts{"String:a", "String:b", "String:", "String:c"}));
  EXPECT_EQ(Elements(Call("Split", {"a b c"})), (Texts{"String:a", "String:b", "String:c"}));
  // With a limit of 2 the last piece keeps the rest unsplit, separator included.
  EXPECT_EQ(Elements(Call("Split", {"a b c", " ", I(2)})), (Texts{"String:a", "String:b c"}));
  EXPECT_EQ(Elements(Call("Split", {"aXbxc", "x", I(-1), I(1)})),
            (Texts{"String:a", "String:b", "String:c"}));
  // An empty separator yields the whole text as one element, whereas an empty text yields an array
  // with no elements at all.
  EXPECT_EQ(Elements(Call("Split", {"abc", ""})), (Texts{"String:abc"}));
  EXPECT_EQ(Elements(Call("Split", {""})), Texts{});
  // The upper bound is lower plus count minus one, so an empty array from 0 has -1. A script's
  // loop from 0 to UBound then runs zero times.
  EXPECT_EQ(Describe(Call("UBound", {Call("Split", {""})})), "Integer:-1");

  OleVariant array = Call("Array", {I(1), "b", kNull});
  EXPECT_EQ(Elements(array), (Texts{"Smallint:1", "String:b", "Null"}));
  // Null joins as empty text, which leaves the separator at the end. Without a separator argument,
  // Join and Split both use a space.
  EXPECT_EQ(Describe(Call("Join", {array, "-"})), "String:1-b-");
  EXPECT_EQ(Describe(Call("Join", {Call("Split", {"x y"})})), "String:x y");
  EXPECT_EQ(Elements(Call("Array", {})), Texts{});

  // The first dimension starts at 1 with 3 elements and so ends at 3; the second starts at 0 with
  // 5 and ends at 4. UBound looks at the first dimension unless told otherwise.
  OleVariant grid = OleVariant::Array({{1, 3}, {0, 5}});
  EXPECT_EQ(Describe(Call("LBound", {grid})), "Integer:1");
  EXPECT_EQ(Describe(Call("UBound", {grid})), "Integer:3");
  EXPECT_EQ(Describe(Call("UBound", {grid, I(2)})), "Integer:4");
  // Error 9 is "Subscript out of range", for a dimension the array lacks. Join takes one dimension
  // only and answers a grid with 13, "Type mismatch".
  EXPECT_EQ(ErrorNumber([&] { Call("UBound", {grid, I(3)}); }), 9);
  EXPECT_EQ(ErrorNumber([&] { Call("Join", {grid}); }), 13);
}

// Conversions round halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. CByte checks
// its range after rounding, so 255.4 fits. Currency keeps four decimals. VarType of an array is
// 8192 for the array plus 12 for Variant elements, so 8204. Hex pads negative numbers to the width
// of their type: -1 is FFFF in 16 bits and FFFFFFFF in 32. Empty counts as numeric, but a date
// does not.
TEST(VBBuiltinsTest, ConversionsAndInspection) {
  OleVariant array = OleVariant::Array({{0, 1}});
  ExpectCalls({
      {"CInt", {OleVariant(2.5)}, "Smallint:2"},
      {"CLng", {"3.5"}, "Integer:4"},
      {"CDbl", {" 1.5 "}, "Double:1.5"},
      {"CSng", {OleVariant(1.5)}, "Single:1.5"},
      {"CBool", {"True"}, "Boolean:True"},
      {"CBool", {I(0)}, "Boolean:False"},
      {"CByte", {OleVariant(255.4)}, "Byte:255"},
      {"CCur", {OleVariant(1.23456)}, "Currency:1.2346"},
      {"CDate", {"1/2/2003 13:05"}, "Date:1/2/2003 1:05:00 PM"},
      {"CDate", {OleVariant(36526.0)}, "Date:1/1/2000"},
      {"CStr", {OleVariant(1.5)}, "String:1.5"},
      {"IsNumeric", {"12.5"}, "Boolean:True"},
      {"IsNumeric", {"&H1F"}, "Boolean:True"},
      {"IsNumeric", {"abc"}, "Boolean:False"},
      {"IsNumeric", {OleVariant()}, "Boolean:True"},
      {"IsNumeric", {D("1/2/2003")}, "Boolean:False"},
      {"IsNumeric", {kNull}, "Boolean:False"},
      {"IsDate", {"1/2/2003"}, "Boolean:True"},
      {"IsDate", {"12"}, "Boolean:False"},
      {"IsDate", {D("1/2/2003")}, "Boolean:True"},
      {"IsEmpty", {OleVariant()}, "Boolean:True"},
      {"IsEmpty", {""}, "Boolean:False"},
      {"IsNull", {kNull}, "Boolean:True"},
      {"IsArray", {array}, "Boolean:True"},
      {"IsObject", {OleVariant(DispatchPtr())}, "Boolean:True"},
      {"IsObject", {"x"}, "Boolean:False"},
      {"VarType", {I(1)}, "Integer:2"},
      {"VarType", {OleVariant(1)}, "Integer:3"},
      {"VarType", {"x"}, "Integer:8"},
      {"VarType", {array}, "Integer:8204"},
      {"TypeName", {I(1)}, "String:Integer"},
      {"TypeName", {OleVariant(1)}, "String:Long"},
      {"TypeName", {OleVariant(DispatchPtr())}, "String:Nothing"},
      {"TypeName", {array}, "String:Variant()"},
      {"TypeName", {kNull}, "String:Null"},
      {"Hex", {I(255)}, "String:FF"},
      {"Hex", {I(-1)}, "String:FFFF"},
      {"Hex", {OleVariant(-1)}, "String:FFFFFFFF"},
      {"Hex", {OleVariant(1e5)}, "String:186A0"},
      {"Oct", {I(8)}, "String:10"},
      {"Hex", {kNull}, "Null"},
  });
}

// The result keeps the argument's type where the value fits: Abs(-32768) needs 32768, one more
// than 16 bits hold, and so widens to Integer. Text is computed as Double and Empty as a Smallint
// 0. Int goes down to -2 for -1.5, while Fix cuts the fraction off and gives -1. Round sends
// halves to the even digit, so 1.25 becomes 1.2.
TEST(VBBuiltinsTest, MathKeepsTheSubtype) {
  ExpectCalls({
      {"Abs", {OleVariant(-1.5)}, "Double:1.5"},
      {"Abs", {I(-32768)}, "Integer:32768"},
      {"Abs", {"-2"}, "Double:2"},
      {"Abs", {kNull}, "Null"},
      {"Abs", {OleVariant()}, "Smallint:0"},
      {"Abs", {OleVariant::FromCurrency(Currency{-12345})}, "Currency:1.2345"},
      {"Int", {OleVariant(-1.5)}, "Double:-2"},
      {"Fix", {OleVariant(-1.5)}, "Double:-1"},
      {"Int", {OleVariant::Single(2.75f)}, "Single:2"},
      {"Int", {I(7)}, "Smallint:7"},
      {"Round", {OleVariant(2.5)}, "Double:2"},
      {"Round", {OleVariant(3.5)}, "Double:4"},
      {"Round", {OleVariant(-2.5)}, "Double:-2"},
      {"Round", {OleVariant(1.25), I(1)}, "Double:1.2"},
      {"Round", {"2.6"}, "Double:3"},
      {"Sgn", {OleVariant(-3.0)}, "Smallint:-1"},
      {"Sgn", {OleVariant()}, "Smallint:0"},
      {"Sqr", {I(16)}, "Double:4"},
  });
}

TEST(VBBuiltinsTest, RndRepeatsForTheSameNegativeSeedAndStaysInRange) {
  // A negative argument seeds the generator and also returns a number. The calls without arguments
  // that follow continue from that seed.
  float first = Call("Rnd", {I(-3)}).FloatPart();
  std::vector<double> sequence;
  for (int i = 0; i < 20; ++i) {
    OleVariant n = Call("Rnd", {});
    EXPECT_EQ(n.Type(), vtSingle);
    EXPECT_GE(n.FloatPart(), 0);
    EXPECT_LT(n.FloatPart(), 1);
    sequence.push_back(n.FloatPart());
  }
  // This must come straight after the loop, since it compares with the last number drawn.
  EXPECT_EQ(Call("Rnd", {I(0)}).FloatPart(), sequence.back()) << "Rnd(0) repeats the last";
  EXPECT_EQ(Call("Rnd", {I(-3)}).FloatPart(), first);
  // Replays the sequence, which works only because the line above has just seeded with -3 again.
  for (double expected : sequence) EXPECT_EQ(Call("Rnd", {}).FloatPart(), expected);
  EXPECT_NE(Call("Rnd", {I(-4)}).FloatPart(), first);

  // Each thread has a generator of its own: seeding one leaves the other's sequence alone.
  Call("Rnd", {I(-3)});
  // Joining first makes sure the other thread has seeded before the next draw here. Were the state
  // shared, that draw would follow the seed -7 and not match sequence[0].
  std::thread([] { Call("Rnd", {I(-7)}); }).join();
  EXPECT_EQ(Call("Rnd", {}).FloatPart(), sequence[0]);
  EXPECT_TRUE(Call("Randomize", {}).IsEmpty());
}

// January 2, 2003 is a Thursday. Weeks start on Sunday by default, which makes it day 5; counted
// from Monday (2) it is day 4, and from Thursday (5) day 1. Text is accepted in place of a date,
// and Null passes through.
TEST(VBBuiltinsTest, DateParts) {
  OleVariant day = D("1/2/2003 13:05:09");
  ExpectCalls({
      {"Year", {day}, "Smallint:2003"},
      {"Month", {day}, "Smallint:1"},
      {"Day", {day}, "Smallint:2"},
      {"Hour", {day}, "Smallint:13"},
      {"Minute", {day}, "Smallint:5"},
      {"Second", {day}, "Smallint:9"},
      {"Year", {"12/31/1999"}, "Smallint:1999"},
      {"Year", {kNull}, "Null"},
      {"Weekday", {day}, "Smallint:5"},
      {"Weekday", {day, I(2)}, "Smallint:4"},
      {"Weekday", {day, I(5)}, "Smallint:1"},
  });
}

// DateAdd keeps to the last day of a shorter month: 1/31 plus a month is 2/28. DateDiff counts
// boundaries crossed, not time elapsed, so 10:59 to 11:00 is one hour; "w" instead counts whole
// weeks, and 13 days give 1. "ww" counts week starts, which is why a week beginning on Saturday
// (7) turns the Saturday-to-Sunday result into 0.
TEST(VBBuiltinsTest, DateArithmetic) {
  // Six hours before 12/30/1899 is stored as -1.75, day -1 at 18:00; plain subtraction would give
  // -0.25, which reads as 6:00 AM on 12/30. DateSerial and TimeSerial carry parts that are out of
  // range: month 13 is January of the next year, day 0 the last day of the month before, and 25
  // hours one day and one hour. Two-digit years split, 3 becoming 2003 and 45 becoming 1945.
  ExpectCalls({
      {"DateAdd", {"m", I(1), "1/31/2003"}, "Date:2/28/2003"},
      {"DateAdd", {"yyyy", I(1), "2/29/2004"}, "Date:2/28/2005"},
      {"DateAdd", {"q", I(-1), "3/15/2003"}, "Date:12/15/2002"},
      {"DateAdd", {"d", I(-1), "1/1/2003"}, "Date:12/31/2002"},
      {"DateAdd", {"ww", I(2), "1/1/2003"}, "Date:1/15/2003"},
      {"DateAdd", {"H", I(25), "1/1/2003"}, "Date:1/2/2003 1:00:00 AM"},
      {"DateAdd", {"n", I(-30), "1/1/2003"}, "Date:12/31/2002 11:30:00 PM"},
      {"DateAdd", {"s", I(90), "12/30/1899"}, "Date:12:01:30 AM"},
      {"DateAdd", {"h", I(-6), "12/30/1899"}, "Date:12/29/1899 6:00:00 PM"},
      {"DateDiff", {"d", "1/1/2003", "1/31/2003"}, "Integer:30"},
      {"DateDiff", {"d", "1/31/2003 23:00", "1/1/2003"}, "Integer:-30"},
      {"DateDiff", {"m", "1/31/2003", "2/1/2003"}, "Integer:1"},
      {"DateDiff", {"yyyy", "12/31/2002", "1/1/2003"}, "Integer:1"},
      {"DateDiff", {"q", "3/31/2003", "4/1/2003"}, "Integer:1"},
      {"DateDiff", {"h", "1/1/2003 10:59", "1/1/2003 11:00"}, "Integer:1"},
      {"DateDiff", {"n", "1/1/2003 10:59", "1/1/2003 11:00"}, "Integer:1"},
      {"DateDiff", {"s", "1/1/2003", "1/2/2003"}, "Integer:86400"},
      {"DateDiff", {"w", "1/1/2003", "1/14/2003"}, "Integer:1"},
      {"DateDiff", {"ww", "1/4/2003", "1/5/2003"}, "Integer:1"},  // Saturday to Sunday
      {"DateDiff", {"ww", "1/4/2003", "1/5/2003", I(7)}, "Integer:0"},
      {"DateSerial", {I(2003), I(13), I(1)}, "Date:1/1/2004"},
      {"DateSerial", {I(2003), I(3), I(0)}, "Date:2/28/2003"},
      {"DateSerial", {I(2003), I(0), I(1)}, "Date:12/1/2002"},
      {"DateSerial", {I(3), I(1), I(1)}, "Date:1/1/2003"},
      {"DateSerial", {I(45), I(1), I(1)}, "Date:1/1/1945"},
      {"TimeSerial", {I(13), I(5), I(0)}, "Date:1:05:00 PM"},
      {"TimeSerial", {I(0), I(90), I(0)}, "Date:1:30:00 AM"},
      {"TimeSerial", {I(25), I(0), I(0)}, "Date:12/31/1899 1:00:00 AM"},
  });
}

TEST(VBBuiltinsTest, TheClockFunctionsAgree) {
  OleVariant now = Call("Now", {});
  OleVariant date = Call("Date", {});
  OleVariant time = Call("Time", {});
  ASSERT_EQ(now.Type(), vtDate);
  // Date has whole days only and Time only the fraction of a day, so the former equals its
  // truncated value and the latter stays below 1.
  EXPECT_EQ(date.FloatPart(), std::trunc(date.FloatPart()));
  EXPECT_LT(time.FloatPart(), 1);
  // A day may turn between the calls; then Now is the day before Date.
  EXPECT_LE(std::fabs(std::trunc(now.FloatPart()) - date.FloatPart()), 1);
}

// After the value, FormatNumber takes the number of decimals (two by default), then switches for
// the leading zero, for parentheses around negatives and for grouping, where -1 is on and 0 off. A
// value that rounds to zero loses its sign, so -0.001 gives "0.00".
TEST(VBBuiltinsTest, FormatsUseTheEnglishConventions) {
  OleVariant day = D("1/2/2003 13:05");
  ExpectCalls({
      {"FormatNumber", {OleVariant(1234.567)}, "String:1,234.57"},
      {"FormatNumber", {OleVariant(1234567.0), I(0)}, "String:1,234,567"},
      {"FormatNumber", {OleVariant(-0.5), I(1), I(0)}, "String:-.5"},
      {"FormatNumber", {OleVariant(0.5), I(1)}, "String:0.5"},
      {"FormatNumber", {OleVariant(-1234.5), I(1), I(-1), I(-1)}, "String:(1,234.5)"},
      {"FormatNumber", {OleVariant(1234.4), I(0), I(-1), I(0), I(0)}, "String:1234"},
      {"FormatNumber", {OleVariant(-0.001)}, "String:0.00"},
      {"FormatNumber", {"12"}, "String:12.00"},
      {"FormatDateTime", {day}, "String:1/2/2003 1:05:00 PM"},
      {"FormatDateTime", {day, I(1)}, "String:Thursday, January 2, 2003"},
      {"FormatDateTime", {day, I(2)}, "String:1/2/2003"},
      {"FormatDateTime", {day, I(3)}, "String:1:05:00 PM"},
      {"FormatDateTime", {day, I(4)}, "String:13:05"},
  });
}

// The numbers are VBScript's own: 5 is an invalid procedure call or argument, 6 overflow, 9
// subscript out of range, 13 type mismatch and 94 invalid use of Null.
TEST(VBBuiltinsTest, InvalidArgumentsRaiseTheLanguagesErrors) {
  struct ErrorCase {
    std::string_view name;
    std::vector<OleVariant> args;
    int number;
  };
  // Many rows sit just past a limit: position 0 where counting starts at 1, Chr(256), ChrW(65536),
  // and 40000 for a 16-bit CInt. DateAdd with 9000 years would reach 11003, beyond year 9999, and
  // must fail with 5; so must a count like 1e300, which no integer type holds.
  const std::vector<ErrorCase> cases = {
      {"Left", {"abc", I(-1)}, 5},
      {"Mid", {"abc", I(0)}, 5},
      {"Mid", {"abc", I(1), I(-1)}, 5},
      {"InStr", {I(0), "a", "a"}, 5},
      {"InStr", {I(1), "a", "a", I(2)}, 5},
      {"InStrRev", {"a", "a", I(0)}, 5},
      {"Replace", {kNull, "a", "b"}, 94},
      {"Replace", {"abc", "a", "b", I(0)}, 5},
      {"Split", {kNull}, 94},
      {"Join", {"a,b"}, 13},
      {"Space", {I(-1)}, 5},
      {"String", {I(2), ""}, 5},
      {"Chr", {I(256)}, 5},
      {"ChrW", {OleVariant(65536)}, 5},
      {"Asc", {""}, 5},
      {"Asc", {kNull}, 94},
      {"StrReverse", {kNull}, 94},
      {"CInt", {"x"}, 13},
      {"CInt", {OleVariant(40000)}, 6},
      {"CByte", {I(-1)}, 6},
      {"CStr", {kNull}, 94},
      {"CDate", {"x"}, 13},
      {"CLng", {OleVariant::Array({{0, 1}})}, 13},
      {"UBound", {I(1)}, 13},
      {"UBound", {OleVariant::Array({{0, 1}}), I(0)}, 9},
      {"Sqr", {I(-1)}, 5},
      {"Round", {OleVariant(1.5), I(-1)}, 5},
      {"DateAdd", {"x", I(1), "1/1/2003"}, 5},
      {"DateAdd", {"yyyy", I(9000), "1/1/2003"}, 5},
      {"DateAdd", {"m", OleVariant(1e300), "1/1/2003"}, 5},
      {"DateAdd", {"s", OleVariant(-1e12), "1/1/2003"}, 5},
      {"DateDiff", {"x", "1/1/2003", "1/1/2003"}, 5},
      {"Weekday", {"1/1/2003", I(8)}, 5},
      {"DateSerial", {I(2003), I(1), OleVariant(40000)}, 6},
      {"FormatNumber", {"x"}, 13},
      {"FormatNumber", {I(1), I(2), I(5)}, 5},
      {"FormatDateTime", {"1/1/2003", I(5)}, 5},
      {"Year", {"x"}, 13},
  };
  // Each row must have an argument count the function accepts, because Call records a wrong count
  // as a failure of its own, whatever error follows.
  for (const ErrorCase& c : cases)
    EXPECT_EQ(ErrorNumber([&] { Call(c.name, c.args); }), c.number) << c.name;
}

// vbNullChar needs the explicit length 8, seven characters of "String:" and the zero; built from
// the literal alone, the expected text would end before the zero. vbObjectError is 0x80040000 read
// as a signed 32-bit number, hence the negative Integer where the other numeric constants are
// Smallint.
TEST(VBBuiltinsTest, Constants) {
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"vbCrLf", "String:\r\n"},       {"VBCRLF", "String:\r\n"},
      {"vbNewLine", "String:\r\n"},    {"vbCr", "String:\r"},
      {"vbLf", "String:\n"},           {"vbTab", "String:\t"},
      {"vbNullString", "String:"},     {"vbNullChar", std::string("String:\0", 8)},
      {"vbTextCompare", "Smallint:1"}, {"vbBinaryCompare", "Smallint:0"},
      {"vbTrue", "Smallint:-1"},       {"vbUseDefault", "Smallint:-2"},
      {"vbString", "Smallint:8"},      {"vbArray", "Smallint:8192"},
      {"vbByte", "Smallint:17"},       {"vbSaturday", "Smallint:7"},
      {"vbShortTime", "Smallint:4"},   {"vbObjectError", "Integer:-2147221504"},
  };
  for (const auto& [name, expected] : cases) {
    OleVariant value;
    // Stops at an unknown name, since `value` would not hold a constant to compare.
    ASSERT_TRUE(FindConstant(name, value)) << name;
    EXPECT_EQ(Describe(value), expected) << name;
  }
  OleVariant value;
  // A name that merely looks like a constant must be reported as not found.
  EXPECT_FALSE(FindConstant("vbNothing", value));
}

}  // namespace
}  // namespace qs::test
