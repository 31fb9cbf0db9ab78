/*
 * Pins down how script values turn into text, numbers, conditions and dates. Most tests are
 * tables: a value goes through one conversion and the result is compared with the expected text,
 * number or error. ErrorNumber runs a callable and yields the number of the run-time error it
 * raised, with 0 standing for no error. The later tests cover objects, which are first replaced by
 * the value of their default member, and the descriptions that belong to the error numbers.
 */
#include <vector>

#include "tests/platform/script/FakeDispatch.h"
#include "tests/platform/script/vbscript/VBTestSupport.h"

namespace qs::test {
namespace {

using namespace vbscript;

TEST(VBConversionsTest, NumbersAndDatesReadAsTheLanguageWritesThem) {
  // Doubles show at most 15 significant digits and Singles 7, which hides binary noise: 0.1 + 0.2
  // reads "0.3" and 12345678.0f reads "1.234568E+07". Currency is held in ten-thousandths, so
  // 12345 is 1.2345. A date counts days from 12/30/1899 and its fraction is the time of day, added
  // forward even for negative days: -1.25 is one day back at 6:00 AM.
  const std::vector<std::pair<OleVariant, std::string>> cases = {
      {OleVariant(0.1 + 0.2), "0.3"},
      {OleVariant(1e15), "1E+15"},
      {OleVariant(123456789012345.0), "123456789012345"},
      {OleVariant(0.0001), "0.0001"},
      {OleVariant(0.00001), "1E-05"},
      {OleVariant(-1.5e-7), "-1.5E-07"},
      {OleVariant(1.0 / 3), "0.333333333333333"},
      {OleVariant(2.0 / 3 * 1e20), "6.66666666666667E+19"},
      {OleVariant::Single(0.1f), "0.1"},
      {OleVariant::Single(12345678.0f), "1.234568E+07"},
      {OleVariant::FromCurrency(Currency{12345}), "1.2345"},
      {OleVariant::FromCurrency(Currency{-5000}), "-0.5"},
      {OleVariant::Date(36526.5), "1/1/2000 12:00:00 PM"},
      {OleVariant::Date(36526), "1/1/2000"},
      {OleVariant::Date(0.75), "6:00:00 PM"},
      {OleVariant::Date(0), "12:00:00 AM"},
      {OleVariant::Date(-1.25), "12/29/1899 6:00:00 AM"},
      {OleVariant(false), "False"},
      {OleVariant(), ""},
      {OleVariant::Error(0x800A0005), "Error 5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ToVBString(value), text);
}

TEST(VBConversionsTest, IntegerConversionsRoundHalfToEvenAndCheckTheRange) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and "-.5" gives 0. Four hex
  // digits are read as a signed 16-bit pattern, which makes "&hFFFF" -1.
  const std::vector<std::pair<OleVariant, int32_t>> longs = {
      {OleVariant(2.5), 2},      {OleVariant(3.5), 4},       {OleVariant(-2.5), -2},
      {OleVariant("&HFF"), 255}, {OleVariant("&hFFFF"), -1}, {OleVariant("&O17"), 15},
      {OleVariant(" 12 "), 12},  {OleVariant("1e3"), 1000},  {OleVariant("-.5"), 0},
      {OleVariant(true), -1},    {OleVariant(), 0},          {OleVariant("+7"), 7},
  };
  for (const auto& [value, number] : longs) EXPECT_EQ(ToVBLong(value), number) << Describe(value);

  struct ErrorCase {
    std::function<void()> convert;
    int number;
  };
  // Error 6 means the value was read but does not fit, 13 that it cannot be read as the type, 94
  // that it is Null. The range is checked after rounding: 2147483647.5 becomes 2147483648, one
  // past the 32-bit limit. 1e15 scaled by 10000 is 1e19, more than the 64 bits of a Currency hold.
  const std::vector<ErrorCase> errors = {
      {[] { ToVBLong(OleVariant(2147483647.5)); }, 6},
      {[] { ToVBLong(OleVariant("abc")); }, 13},
      {[] { ToVBLong(OleVariant("")); }, 13},
      {[] { ToVBLong(OleVariant("1.5.2")); }, 13},
      {[] { ToVBLong(OleVariant("&H")); }, 13},
      {[] { ToVBLong(OleVariant::Null()); }, 94},
      {[] { ToVBInteger(OleVariant(32768)); }, 6},
      {[] { ToVBInteger(OleVariant(-32768.5)); }, 0},  // rounds to -32768, in range
      {[] { ToVBByte(OleVariant(-1)); }, 6},
      {[] { ToVBSingle(OleVariant(1e39)); }, 6},
      {[] { ToVBCurrency(OleVariant(1e15)); }, 6},
      {[] {
         ToVBDouble(OleVariant::Array({{0, 1}}));
       },
       13},
      {[] { ToVBString(OleVariant::Null()); }, 94},
      {[] { ToVBDate(OleVariant("not a date")); }, 13},
      {[] { ToVBDate(OleVariant(3e6)); }, 6},
  };
  for (size_t i = 0; i < errors.size(); ++i)
    EXPECT_EQ(ErrorNumber(errors[i].convert), errors[i].number) << "case " << i;
  // 1.23455 is 12345.5 ten-thousandths, a tie that goes to the even 12346.
  EXPECT_EQ(ToVBCurrency(OleVariant(1.23455)).scaled, 12346);
}

TEST(VBConversionsTest, ConditionsReadBooleansNumbersAndTheirTexts) {
  // A text counts if it is True or False, whatever its case and outer spaces, or if it reads as a
  // number, where non-zero is true. Other texts raise 13, and Null raises 94 instead of counting
  // as false.
  EXPECT_TRUE(ToCondition(OleVariant("True")));
  EXPECT_TRUE(ToCondition(OleVariant(" true ")));
  EXPECT_FALSE(ToCondition(OleVariant("FALSE")));
  EXPECT_FALSE(ToCondition(OleVariant("0")));
  EXPECT_TRUE(ToCondition(OleVariant("-2.5")));
  EXPECT_TRUE(ToCondition(OleVariant::Smallint(2)));
  EXPECT_FALSE(ToCondition(OleVariant()));
  EXPECT_EQ(ErrorNumber([] { ToCondition(OleVariant::Null()); }), 94);
  EXPECT_EQ(ErrorNumber([] { ToCondition(OleVariant("yes")); }), 13);
}

TEST(VBConversionsTest, DateTexts) {
  // Numeric dates are month first unless the year leads. Two-digit years fall in different
  // centuries: 03 is 2003 and 45 is 1945. A time alone leaves the day part at 0, so only the time
  // is written back.
  const std::vector<std::pair<std::string, std::string>> dates = {
      {"1/2/2003", "1/2/2003"},
      {"2003-01-02 13:05", "1/2/2003 1:05:00 PM"},
      {"1-2-03", "1/2/2003"},
      {"12/31/45", "12/31/1945"},
      {"January 2, 2003", "1/2/2003"},
      {"Thursday, January 2, 2003", "1/2/2003"},
      {"2 Jan 2003 10:00PM", "1/2/2003 10:00:00 PM"},
      {"10:30 PM", "10:30:00 PM"},
      {"12:15 am", "12:15:00 AM"},
      {"13:05:09", "1:05:09 PM"},
      {"3 PM", "3:00:00 PM"},
      {"1/1/1800 6:00", "1/1/1800 6:00:00 AM"},
  };
  for (const auto& [text, expected] : dates) {
    TDateTime date = 0;
    ASSERT_TRUE(ParseVBDate(text, date)) << text;
    EXPECT_EQ(ToVBString(OleVariant::Date(date)), expected) << text;
  }
  // A bare number or an incomplete date is refused, as are parts out of range: February 30, hour
  // 25, minute 61, or 13 together with PM.
  for (const char* text : {"2/30/2003", "hello", "25:00", "12", "", "13:00 PM", "1/2", "1/2/3/4",
                           "Jan 2003", "10:61"}) {
    TDateTime date = 0;
    EXPECT_FALSE(ParseVBDate(text, date)) << text;
  }
}

TEST(VBConversionsTest, ObjectsStandForTheirDefaultMember) {
  TComPtr<FakeObject> object(new FakeObject);
  std::vector<uint16_t> flags;
  // The flags are recorded to show that one conversion reads the default member exactly once, as a
  // property get. Its text "42" is then converted like any other string.
  object->Default([&](uint16_t f, std::span<OleVariant>, OleVariant& result) {
    flags.push_back(f);
    result = OleVariant("42");
    return S_OK;
  });
  EXPECT_EQ(ToVBLong(DispatchPtr(object)), 42);
  EXPECT_EQ(flags, std::vector<uint16_t>{DISPATCH_PROPERTYGET});
  EXPECT_EQ(Describe(DefaultValue(OleVariant(3.5))), "Double:3.5");
  // A null object pointer gives 91, while a live object without a default member gives 438.
  EXPECT_EQ(ErrorNumber([] { DefaultValue(OleVariant(DispatchPtr())); }), 91);
  TComPtr<FakeObject> without(new FakeObject);
  EXPECT_EQ(ErrorNumber([&] { ToVBString(DispatchPtr(without)); }), 438);
}

TEST(VBConversionsTest, AFailingDefaultMemberPassesItsErrorOn) {
  TComPtr<FakeObject> object(new FakeObject);
  object->Default([](uint16_t, std::span<OleVariant>, OleVariant&) { return DISP_E_EXCEPTION; });
  try {
    DefaultValue(DispatchPtr(object));
    ADD_FAILURE() << "no error";
  } catch (const EVBRuntimeError& error) {
    EXPECT_NE(error.Number(), 0);
  }
}

TEST(VBConversionsTest, ErrorNumbersHaveTheLanguagesDescriptions) {
  // A number without a text of its own, such as 12345, gets the general description.
  const std::vector<std::pair<int, std::string>> texts = {
      {13, "Type mismatch"},
      {424, "Object required"},
      {438, "Object doesn't support this property or method"},
      {500, "Variable is undefined"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {6, "Overflow"},
      {94, "Invalid use of Null"},
      {5, "Invalid procedure call or argument"},
      {12345, "Unknown runtime error"},
  };
  for (const auto& [number, text] : texts) {
    try {
      RaiseRuntime(number);
    } catch (const EVBRuntimeError& error) {
      EXPECT_EQ(error.Number(), number);
      EXPECT_EQ(error.Message(), text);
    }
  }
}

}  // namespace
}  // namespace qs::test
