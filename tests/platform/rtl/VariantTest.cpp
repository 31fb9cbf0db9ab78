/*
 * Checks the variant value type: which type each constructor selects, how values convert to the
 * basic types, how two variants compare, and that copies do not share their value. Most tests run
 * a table of cases through one operation. Failures are checked by their full message, which
 * separates a conversion that is impossible for the value from one whose result does not fit the
 * target. Two rules recur throughout: an Empty variant acts as zero or an empty text while Null
 * refuses to convert, and True counts as -1.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// Expected when the source has no meaning in the target type, such as "abc" as a number.
std::string CannotConvert(const char* from, const char* to) {
  return std::string("Could not convert variant of type (") + from + ") into type (" + to + ")";
}

// Expected when the source is a proper number but lies outside the target's range, or is not a
// number at all in the NaN sense.
std::string RangeError(const char* from, const char* to) {
  return std::string("Range check error while converting variant of type (") + from +
         ") into type (" + to + ")";
}

TEST(VariantType, ConstructorsChooseTheType) {
  struct Case {
    Variant value;
    VarType type;
    const char* name;
  };
  // A uint32_t becomes Int64 because its upper half does not fit a signed 32-bit integer, while
  // int16_t widens to Integer. The literal "a" needs care: C++ prefers converting a pointer to
  // bool over building a string object, so without a suitable constructor it would end up as
  // Boolean. Dates come from a named function since a plain 1.5 already means Double.
  const Case cases[] = {
      {Variant(), varEmpty, "Empty"},
      {Variant::Null(), varNull, "Null"},
      {Variant(true), varBoolean, "Boolean"},
      {Variant(5), varInteger, "Integer"},
      {Variant(int16_t{5}), varInteger, "Integer"},
      {Variant(uint32_t{5}), varInt64, "Int64"},
      {Variant(int64_t{5}), varInt64, "Int64"},
      {Variant(1.5), varDouble, "Double"},
      {Variant(Currency{15000}), varCurrency, "Currency"},
      {Variant::FromDateTime(1.5), varDate, "Date"},
      {Variant("a"), varString, "String"},
      {Variant(std::string("a")), varString, "String"},
      {Variant(std::string_view("a")), varString, "String"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.Type(), c.type) << c.name;
    EXPECT_STREQ(VarTypeName(c.value.Type()), c.name);
    // Both flags are checked against each type, so Empty and Null must not be mistaken for one
    // another.
    EXPECT_EQ(c.value.IsEmpty(), c.type == varEmpty) << c.name;
    EXPECT_EQ(c.value.IsNull(), c.type == varNull) << c.name;
  }
  // The value must stay 4294967295; passing through a signed 32-bit integer would turn it into -1.
  EXPECT_EQ(Variant(uint32_t{0xFFFFFFFF}).AsInt64(), 0xFFFFFFFF);
}

TEST(VariantConvert, AsString) {
  struct Case {
    Variant value;
    const char* text;
  };
  // Currency holds ten-thousandths, so 15000 prints as 1.5 and 120000 as 12, with trailing zeros
  // dropped. The smallest Currency has no positive counterpart in 64 bits, so printing it by
  // simply negating the number would overflow. In a date the whole part counts days and the
  // fraction is the time of day, which makes .5 noon.
  const Case cases[] = {
      {Variant(), ""},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(-42), "-42"},
      {Variant(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
      {Variant(1.5), "1.5"},
      {Variant(1e20), "1E20"},
      {Variant(Currency{15000}), "1.5"},
      {Variant(Currency{120000}), "12"},
      {Variant(Currency{-1}), "-0.0001"},
      {Variant(Currency{std::numeric_limits<int64_t>::min()}), "-922337203685477.5808"},
      {Variant::FromDateTime(45351.5), "2024-02-29 12:00:00"},
      {Variant("text"), "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.AsString(), c.text) << c.text;
}

TEST(VariantConvert, AsIntegerRoundsHalfToEven) {
  struct Case {
    Variant value;
    int32_t expected;
  };
  // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Currency follows the same
  // rule on its scaled value: 25000 is an exact tie and gives 2, but -25001 is just past the tie
  // and gives -3. Strings may hold hexadecimal, fractional or exponent forms and are rounded
  // likewise.
  const Case cases[] = {
      {Variant(), 0},
      {Variant(true), -1},
      {Variant(false), 0},
      {Variant(int64_t{-7}), -7},
      {Variant(2.5), 2},
      {Variant(3.5), 4},
      {Variant(-2.5), -2},
      {Variant(-0.5), 0},
      {Variant(2.6), 3},
      {Variant(-2.6), -3},
      {Variant(Currency{25000}), 2},
      {Variant(Currency{35000}), 4},
      {Variant(Currency{-25001}), -3},
      {Variant(Currency{24999}), 2},
      {Variant::FromDateTime(1.75), 2},
      {Variant("12"), 12},
      {Variant("-2147483648"), std::numeric_limits<int32_t>::min()},
      {Variant("$10"), 16},
      {Variant("12.5"), 12},
      {Variant("1e3"), 1000},
  };
  for (const Case& c : cases) {
    // Printing the value with AsString works because no case here is Null, which would raise
    // instead.
    EXPECT_EQ(c.value.AsInteger(), c.expected) << c.value.AsString();
    EXPECT_EQ(c.value.AsInt64(), c.expected) << c.value.AsString();
  }
  // This text must be read as an integer directly: as a double it would round up to 2^63 and no
  // longer fit.
  EXPECT_EQ(Variant("9223372036854775807").AsInt64(), std::numeric_limits<int64_t>::max());
  // The amount is 922337203685477.5807, which rounds up to the expected number.
  EXPECT_EQ(Variant(Currency{std::numeric_limits<int64_t>::max()}).AsInt64(), 922337203685478);
}

TEST(VariantConvert, AsDoubleAsBooleanAsDateTimeAsCurrency) {
  EXPECT_EQ(Variant().AsDouble(), 0);
  EXPECT_EQ(Variant(true).AsDouble(), -1);
  EXPECT_EQ(Variant(Currency{12345}).AsDouble(), 1.2345);
  EXPECT_EQ(Variant("1.5e3").AsDouble(), 1500);
  EXPECT_EQ(Variant::FromDateTime(-1.25).AsDouble(), -1.25);

  EXPECT_FALSE(Variant().AsBoolean());
  EXPECT_FALSE(Variant(0).AsBoolean());
  EXPECT_TRUE(Variant(2).AsBoolean());
  EXPECT_FALSE(Variant(0.0).AsBoolean());
  // Any nonzero number is true, so 0.1 must not be rounded to an integer first, which would make
  // it 0.
  EXPECT_TRUE(Variant(0.1).AsBoolean());
  EXPECT_FALSE(Variant(Currency{0}).AsBoolean());
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("false").AsBoolean());
  EXPECT_FALSE(Variant("0").AsBoolean());
  EXPECT_TRUE(Variant("-1").AsBoolean());

  EXPECT_EQ(Variant().AsDateTime(), 0);
  EXPECT_EQ(Variant(2).AsDateTime(), 2);
  EXPECT_EQ(Variant(1.5).AsDateTime(), 1.5);
  EXPECT_EQ(Variant("2024-02-29 12:00").AsDateTime(), 45351.5);
  // For negative dates the fraction still counts forward within the day: -1 is 1899-12-29 and .25
  // adds six hours, giving -1.25 and not -0.75.
  EXPECT_EQ(Variant("1899-12-29 06:00").AsDateTime(), -1.25);

  EXPECT_EQ(Variant(3).AsCurrency(), Currency{30000});
  EXPECT_EQ(Variant(true).AsCurrency(), Currency{-10000});
  EXPECT_EQ(Variant("2.5").AsCurrency(), Currency{25000});
  // Scaling gives 12345.6 ten-thousandths, which rounds to 12346.
  EXPECT_EQ(Variant(1.23456).AsCurrency(), Currency{12346});
  EXPECT_EQ(Variant().AsCurrency(), Currency{0});
  // A Currency passes through with its raw count of ten-thousandths intact and is not scaled
  // again.
  EXPECT_EQ(Variant(Currency{-7}).AsCurrency(), Currency{-7});
}

TEST(VariantConvert, ImpossibleConversionsRaiseWithTheTypeNames) {
  const Variant text("abc");
  // Null is refused by each conversion tested here, whereas a default-constructed variant yields
  // zero, false or an empty text.
  const Variant null = Variant::Null();
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsInteger(); }, "EVariantError"),
            CannotConvert("String", "Integer"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsInt64(); }, "EVariantError"),
            CannotConvert("String", "Int64"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsDouble(); }, "EVariantError"),
            CannotConvert("String", "Double"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsCurrency(); }, "EVariantError"),
            CannotConvert("String", "Currency"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsBoolean(); }, "EVariantError"),
            CannotConvert("String", "Boolean"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { text.AsDateTime(); }, "EVariantError"),
            CannotConvert("String", "Date"));
  // An empty string is not the same as an Empty variant: the former is no number and raises, the
  // latter converts to 0.
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { Variant("").AsInteger(); }, "EVariantError"),
            CannotConvert("String", "Integer"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsString(); }, "EVariantError"),
            CannotConvert("Null", "String"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsInteger(); }, "EVariantError"),
            CannotConvert("Null", "Integer"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsInt64(); }, "EVariantError"),
            CannotConvert("Null", "Int64"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsDouble(); }, "EVariantError"),
            CannotConvert("Null", "Double"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsCurrency(); }, "EVariantError"),
            CannotConvert("Null", "Currency"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsBoolean(); }, "EVariantError"),
            CannotConvert("Null", "Boolean"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([&] { null.AsDateTime(); }, "EVariantError"),
            CannotConvert("Null", "Date"));
}

TEST(VariantConvert, ValuesOutOfTheTargetRangeRaise) {
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { Variant(int64_t{3'000'000'000}).AsInteger(); },
                                                "EVariantError"),
            RangeError("Int64", "Integer"));
  // The check has to follow the rounding: the tie goes to the even 2147483648, one above the
  // largest Integer, although the value before rounding is less than 1 beyond it.
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { Variant(2147483647.5).AsInteger(); },
                                                "EVariantError"),
            RangeError("Double", "Integer"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { Variant(1e300).AsInt64(); }, "EVariantError"),
            RangeError("Double", "Int64"));
  // This is exactly 2^63. The largest int64_t turns into the same double when converted, so a test
  // for "not greater than the maximum" would let it through.
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { Variant(9223372036854775808.0).AsInt64(); },
                                                "EVariantError"),
            RangeError("Double", "Int64"));
  // NaN compares false with both bounds, so a check that only looks for values too small or too
  // large would miss it.
  EXPECT_EQ(
      test::ErrorMessageOf<EVariantError>([] { Variant(std::nan("")).AsInt64(); }, "EVariantError"),
      RangeError("Double", "Int64"));
  // The text is a valid number, so this is a range error, and the message names the original
  // String type and not an intermediate Double.
  EXPECT_EQ(
      test::ErrorMessageOf<EVariantError>([] { Variant("1e20").AsInteger(); }, "EVariantError"),
      RangeError("String", "Integer"));
  // The value fits 64 bits, but multiplying it by 10000 for Currency does not.
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>(
                [] { Variant(std::numeric_limits<int64_t>::max()).AsCurrency(); }, "EVariantError"),
            RangeError("Int64", "Currency"));
  EXPECT_EQ(
      test::ErrorMessageOf<EVariantError>([] { Variant(1e300).AsCurrency(); }, "EVariantError"),
      RangeError("Double", "Currency"));
  // The lower bound is inclusive: -2^63 is exactly representable in both types.
  EXPECT_EQ(Variant(-9223372036854775808.0).AsInt64(), std::numeric_limits<int64_t>::min());
}

TEST(VariantCompare, EqualityPromotesNumbers) {
  struct Case {
    Variant a;
    Variant b;
    bool equal;
  };
  // True equals -1 and not 1. The pair of the largest int64_t and Currency{-10000} guards the
  // scaling: multiplied by 10000 in wrapping 64-bit arithmetic, the maximum becomes exactly -10000
  // and would seem equal. 9007199254740993 is 2^53 + 1, which a double rounds to its neighbour in
  // the case, so two Int64 values must be compared as integers. "12.5" differs from 12 because the
  // string is not rounded to an integer first.
  const Case cases[] = {
      {Variant(), Variant(), true},
      {Variant(), Variant(0), true},
      {Variant(), Variant(0.0), true},
      {Variant(), Variant(""), true},
      {Variant(), Variant(false), true},
      {Variant(), Variant(1), false},
      {Variant(), Variant("a"), false},
      {Variant::Null(), Variant::Null(), true},
      {Variant::Null(), Variant(), false},
      {Variant::Null(), Variant(0), false},
      {Variant::Null(), Variant(""), false},
      {Variant(1), Variant(1.0), true},
      {Variant(1), Variant(int64_t{1}), true},
      {Variant(1), Variant(1.5), false},
      {Variant(true), Variant(-1), true},
      {Variant(true), Variant(1), false},
      {Variant(true), Variant(true), true},
      {Variant(Currency{10000}), Variant(1), true},
      {Variant(Currency{15000}), Variant(1.5), true},
      {Variant(Currency{15000}), Variant(Currency{15001}), false},
      {Variant(std::numeric_limits<int64_t>::max()), Variant(Currency{-10000}), false},
      {Variant(int64_t{9007199254740993}), Variant(int64_t{9007199254740992}), false},
      {Variant::FromDateTime(2), Variant(2), true},
      {Variant::FromDateTime(2), Variant(2.0), true},
      {Variant("abc"), Variant("abc"), true},
      {Variant("abc"), Variant("ABC"), false},
      {Variant("12"), Variant(12), true},
      {Variant("12"), Variant(12.0), true},
      {Variant("12.5"), Variant(12), false},
      {Variant("1.5"), Variant(Currency{15000}), true},
      {Variant("True"), Variant(true), true},
      {Variant("0"), Variant(false), true},
      {Variant("0"), Variant(true), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << VarTypeName(c.a.Type()) << " " << VarTypeName(c.b.Type());
    // Repeats each case with the operands swapped, since the result must not depend on which side
    // decides the common type.
    EXPECT_EQ(c.b == c.a, c.equal) << VarTypeName(c.b.Type()) << " " << VarTypeName(c.a.Type());
  }
  EXPECT_TRUE(Variant(1) != Variant(2));
  // NaN stays unequal to itself, so a shortcut that treats identical contents as equal would fail
  // here.
  EXPECT_FALSE(Variant(std::nan("")) == Variant(std::nan("")));
}

TEST(VariantCompare, StringThatIsNoNumberRaisesAgainstANumber) {
  // The other operand decides the target type: against a number the string is converted to Double,
  // against a Boolean to Boolean. The second check has the string on the right, so the order does
  // not matter, and a failed conversion raises instead of comparing as unequal.
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { (void)(Variant("abc") == Variant(1)); },
                                                "EVariantError"),
            CannotConvert("String", "Double"));
  EXPECT_EQ(test::ErrorMessageOf<EVariantError>([] { (void)(Variant(true) == Variant("yes")); },
                                                "EVariantError"),
            CannotConvert("String", "Boolean"));
}

TEST(VariantValue, CopiesAreIndependent) {
  Variant a("first");
  Variant b = a;
  // Gives the source a new value of another type; the copy made before must keep its string.
  a = Variant(3);
  EXPECT_EQ(b.AsString(), "first");
  EXPECT_EQ(a.Type(), varInteger);
  // After the move only b is read, so the test assumes nothing about what is left in a.
  b = std::move(a);
  EXPECT_EQ(b.AsInteger(), 3);
}

}  // namespace
}  // namespace qs
