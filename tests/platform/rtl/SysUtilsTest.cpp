#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

TEST(SysUtilsIntegers, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-17), "-17");
  // The lowest value has no positive counterpart in 64 bits, so a conversion that simply negates
  // it first would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  // The second argument is a minimum width: 255 is padded to "00FF", while eight significant
  // digits are not cut down to 2.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
  EXPECT_EQ(IntToHex(0, 0), "0");
  // Negative values show their bits in the width of their type, 32 bits at least.
  EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
  // The 16-bit value is widened with its sign to 32 bits, hence eight digits rather than "FFFE".
  EXPECT_EQ(IntToHex(static_cast<int16_t>(-2), 1), "FFFFFFFE");
  EXPECT_EQ(IntToHex(int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
  // Turning a digit into its value and back gives the same digit in upper case, so the two
  // functions agree on both letter cases.
  for (char c : std::string_view("09afAF"))
    EXPECT_EQ(IntToHex(HexDigitValue(c), 1)[0], UpperCase({&c, 1})[0]);
  // These are mostly the direct neighbours of the valid ranges: "/" and ":" around the digits, "@"
  // and "G" around A to F, "`" and "g" around a to f. The byte 0xFF is negative where char is
  // signed.
  for (char c : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\xff'})
    EXPECT_EQ(HexDigitValue(c), -1) << int(c);
  EXPECT_EQ(IntToHex(uint32_t{0xFFFFFFFF}, 10), "00FFFFFFFF");
}

TEST(SysUtilsIntegers, StrToIntAcceptsDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Hexadecimal text gives a bit pattern, so all 32 bits may be used and "$FFFFFFFF" is -1.
  // Decimal text must fit the signed range. The lowest value is written as -2147483647 - 1 because
  // 2147483648 does not fit an int.
  const Case cases[] = {
      {"0", 0},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FF", 255},
      {"$ff", 255},
      {"0x1f", 31},
      {"0X1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"-$10", -16},
      {"+0x10", 16},
      {"$7FFFFFFF", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    EXPECT_EQ(TryStrToInt(c.text), c.value) << c.text;
  }
}

TEST(SysUtilsIntegers, StrToIntRejectsMalformedAndOutOfRange) {
  // Blanks are refused on either side, and a sign must come before the prefix, so "0x-1" fails
  // where "-$10" passes. "$100000000" needs 33 bits.
  for (const char* text :
       {"", " 1", "1 ", "+", "-", "--1", "1.0", "12a", "1_000", "$", "0x", "$G", "0x-1",
        "2147483648", "-2147483649", "99999999999999999999", "$100000000", "1e3"}) {
    EXPECT_FALSE(TryStrToInt(text).has_value()) << text;
    EXPECT_EQ(StrToIntDef(text, -7), -7) << text;
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([&] { StrToInt(text); }, "EConvertError"),
              std::string("'") + text + "' is not a valid integer value");
  }
}

TEST(SysUtilsIntegers, StrToInt64CoversTheWholeRange) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(StrToInt64("4294967296"), int64_t{1} << 32);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // Eight hexadecimal digits fill only half of the 64 bits, so this is 4294967295, whereas
  // StrToInt reads the same text as -1.
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 0xFFFFFFFF);
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(StrToInt64Def("$10000000000000000", 3), 3);
  EXPECT_FALSE(TryStrToInt64("abc").has_value());
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>([] { StrToInt64("1x"); }, "EConvertError"),
            "'1x' is not a valid integer value");
}

TEST(SysUtilsIntegers, DecimalStrToIntTakesDecimalDigitsOnly) {
  EXPECT_EQ(DecimalStrToInt("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(DecimalStrToInt("+007"), 7);
  EXPECT_EQ(DecimalStrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  for (const char* text : {"$20", "0x10", "x10", "-$10", "", "1 ", "2147483648"}) {
    EXPECT_FALSE(TryDecimalStrToInt(text).has_value()) << text;
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([&] { DecimalStrToInt(text); }, "EConvertError"),
              std::string("'") + text + "' is not a valid integer value");
  }
  EXPECT_FALSE(TryDecimalStrToInt64("$FFFFFFFFFFFFFFFF").has_value());
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>([] { DecimalStrToInt64("0x1"); }, "EConvertError"),
            "'0x1' is not a valid integer value");
}

TEST(SysUtilsFloats, FloatToStrUsesGeneralFormatWith15Digits) {
  struct Case {
    double value;
    const char* text;
  };
  // Values are rounded to 15 significant digits before the notation is chosen. 99999999999999.99
  // becomes 100000000000000, which has 15 digits and stays plain; 999999999999999.5 carries into a
  // 16th digit and becomes "1E15". Small values switch below 0.0001. Negative zero loses its sign.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-1.5, "-1.5"},
      {100, "100"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {99999999999999.99, "100000000000000"},
      // Exact ties at the 16th digit round away from zero.
      {100000000000000.5, "100000000000001"},
      {-100000000000000.5, "-100000000000001"},
      {999999999999999.5, "1E15"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {1e20, "1E20"},
      {-2.5e100, "-2.5E100"},
      {0.0001, "0.0001"},
      {0.000123, "0.000123"},
      {1e-5, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {1e-300, "1E-300"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(SysUtilsFloats, StrToFloatParsesDecimalNotation) {
  struct Case {
    const char* text;
    double value;
  };
  // Unlike the integer parsers, this one accepts blanks around the number. Digits may be missing
  // on one side of the point, as in ".5" and "5.".
  const Case cases[] = {
      {"1.5", 1.5},    {"-2", -2},      {"+3.25", 3.25}, {".5", 0.5},
      {"5.", 5},       {"1e3", 1000},   {"1E-2", 0.01},  {"2.5e+1", 25},
      {" 2.5\t", 2.5}, {"007.50", 7.5}, {"1E20", 1e20},  {"0.333333333333333", 0.333333333333333},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
    EXPECT_EQ(TryStrToFloat(c.text), c.value) << c.text;
  }
  // What FloatToStr writes reads back.
  for (double v : {0.1, 1e20, 1.5e-7, -123.456}) EXPECT_EQ(StrToFloat(FloatToStr(v)), v);
}

TEST(SysUtilsFloats, StrToFloatRejectsOtherText) {
  // A lone point or an exponent without digits is no number, and "1e999" exceeds the range of a
  // double. The words for infinity and NaN are refused too, although FloatToStr can write them.
  for (const char* text : {"", " ", ".", "-", "e5", "1e", "1e+", "1,5", "1 5", "abc", "0x10", "$10",
                           "inf", "NAN", "1.2.3", "--1", "1e999"}) {
    EXPECT_FALSE(TryStrToFloat(text).has_value()) << text;
    EXPECT_EQ(StrToFloatDef(text, 9.5), 9.5) << text;
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([&] { StrToFloat(text); }, "EConvertError"),
              std::string("'") + text + "' is not a valid floating point value");
  }
}

TEST(SysUtilsBooleans, BoolToStrAndStrToBool) {
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false), "0");
  // The second argument selects words instead of numbers. StrToBool reads both forms.
  EXPECT_EQ(BoolToStr(true, true), "True");
  EXPECT_EQ(BoolToStr(false, true), "False");
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_TRUE(StrToBool("TRUE"));
  EXPECT_FALSE(StrToBool("False"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_TRUE(StrToBool("-1"));
  // Text that is not one of the words is read as a floating point number, and a value other than
  // zero counts as true.
  EXPECT_TRUE(StrToBool("2.5"));
  EXPECT_FALSE(TryStrToBool("yes").has_value());
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>([] { StrToBool("yes"); }, "EConvertError"),
            "'yes' is not a valid boolean value");
}

TEST(SysUtilsText, CaseRulesAreAscii) {
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));
  EXPECT_FALSE(SameText("\xC4", "\xE4"));  // Latin-1 Ä and ä are not folded
  EXPECT_EQ(UpperCase("abc-XYZ \xE4"), "ABC-XYZ \xE4");
  EXPECT_EQ(LowerCase("ABC-xyz \xC4"), "abc-xyz \xC4");

  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_EQ(CompareText("", ""), 0);
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abd", "ABC"), 0);
  // When one text is a prefix of the other, the shorter one sorts first.
  EXPECT_LT(CompareText("ab", "ABC"), 0);
  EXPECT_GT(CompareText("abc", "A"), 0);
  // Upper-cased comparison: letters sort before "_" (0x5F) whatever their case.
  EXPECT_LT(CompareText("a", "_"), 0);
  EXPECT_LT(CompareText("A", "_"), 0);
  // Bytes compare unsigned.
  EXPECT_GT(CompareText("\xE4", "z"), 0);
}

TEST(SysUtilsText, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim("\t x y \r\n"), "x y");
  EXPECT_EQ(TrimLeft("\t x y \r\n"), "x y \r\n");
  EXPECT_EQ(TrimRight("\t x y \r\n"), "\t x y");
  // Nothing is left when the text consists of blanks and control characters alone; both ends must
  // stop at the same place.
  EXPECT_EQ(Trim(" \x01\x1F "), "");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // bytes above 0x7F are not blanks
}

TEST(SysUtilsText, StartsEndsAndContainsText) {
  EXPECT_TRUE(StartsText("HTTP", "http://host"));
  EXPECT_FALSE(StartsText("https", "http"));
  EXPECT_TRUE(StartsText("", "abc"));
  EXPECT_TRUE(EndsText(".GIF", "image.gif"));
  // A pattern longer than the text is simply no match, although "gif" is the tail of "xgif".
  EXPECT_FALSE(EndsText("xgif", "gif"));
  EXPECT_TRUE(EndsText("", "abc"));
  EXPECT_TRUE(ContainsText("multipart/Form-Data; boundary", "FORM-data"));
  EXPECT_FALSE(ContainsText("abc", "abcd"));
  // An empty pattern is not contained in a text, even though every text starts and ends with it.
  EXPECT_FALSE(ContainsText("abc", ""));
}

TEST(SysUtilsText, StringReplace) {
  struct Case {
    const char* text;
    const char* oldPattern;
    const char* newPattern;
    bool all;
    bool ignoreCase;
    const char* result;
  };
  // The search resumes after the text it replaced: in "aaa" the pattern "aa" matches at 0, and the
  // remaining "a" is too short, giving "ba". An empty pattern returns the text unchanged.
  const Case cases[] = {
      {"a-b-c", "-", "+", false, false, "a+b-c"},
      {"a-b-c", "-", "+", true, false, "a+b+c"},
      {"aXbxc", "x", "_", true, false, "aXb_c"},
      {"aXbxc", "x", "_", true, true, "a_b_c"},
      {"aXbxc", "X", "", false, true, "abxc"},
      {"aaa", "a", "aa", true, false, "aaaaaa"},  // replacements are not rescanned
      {"aaaa", "aa", "b", true, false, "bb"},     // matches do not overlap
      {"aaa", "aa", "b", true, false, "ba"},
      {"abc", "", "x", true, false, "abc"},
      {"abc", "d", "x", true, false, "abc"},
      {"", "a", "x", true, false, ""},
      {"Hello World", "WORLD", "There", false, true, "Hello There"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringReplace(c.text, c.oldPattern, c.newPattern, c.all, c.ignoreCase), c.result)
        << c.text << " / " << c.oldPattern;
  }
}

TEST(SysUtilsText, QuotedStrAndIsValidIdent) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  // Both quotes are doubled to four, and the enclosing pair makes six.
  EXPECT_EQ(QuotedStr("''"), "''''''");
  for (const char* ident : {"a", "_", "Label1", "_x_9", "Z"}) {
    EXPECT_TRUE(IsValidIdent(ident)) << ident;
  }
  // Letters are ASCII only, so the byte 0xE4 is refused in first place and later on.
  for (const char* ident : {"", "1a", "a b", "a-b", "a.b", "\xE4", "a\xE4", " a"}) {
    EXPECT_FALSE(IsValidIdent(ident)) << ident;
  }
}

TEST(SysUtilsText, CaseInsensitiveContainers) {
  std::map<std::string, int, CaseInsensitiveLess> ordered{{"Name", 1}, {"_x", 2}, {"zeta", 3}};
  EXPECT_EQ(ordered.count("NAME"), 1u);
  // Looking up a string_view needs a comparator that accepts other key types; without that, this
  // line would not compile.
  EXPECT_EQ(ordered.find(std::string_view("name"))->second, 1);
  EXPECT_FALSE(ordered.emplace("nAmE", 9).second);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered) keys.push_back(key);
  // Keys compare in upper case, and "Z" (0x5A) precedes "_" (0x5F). Comparing in lower case would
  // put "_x" first.
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "zeta", "_x"}));

  std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> hashed;
  hashed["Content-Type"] = 1;
  // Finds the existing entry and overwrites its value; the key keeps its first spelling.
  hashed["CONTENT-TYPE"] = 2;
  EXPECT_EQ(hashed.size(), 1u);
  EXPECT_EQ(hashed.at("content-type"), 2);
  // Keys that compare equal must hash alike, or the unordered map could look in the wrong bucket
  // and store both.
  EXPECT_EQ(CaseInsensitiveHash{}("AbC"), CaseInsensitiveHash{}("aBc"));
  EXPECT_NE(CaseInsensitiveHash{}("abc"), CaseInsensitiveHash{}("abd"));
}

}  // namespace
}  // namespace qs
