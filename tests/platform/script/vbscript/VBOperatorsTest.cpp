/*
 * Checks the binary and unary operators on pairs of script values, without running a program.
 * Operands are built with small helpers, go through BinaryOp, Negate or Not, and come back as text
 * from Describe, which names the subtype as well as the value. A result of the right size but the
 * wrong subtype therefore fails. Operations that must raise an error are run through ErrorNumber
 * and compared by number.
 */
#include <vector>

#include "tests/platform/script/FakeDispatch.h"
#include "tests/platform/script/vbscript/VBTestSupport.h"

namespace qs::test {
namespace {

using vbscript::BinaryOp;
using vbscript::VBOp;

struct OpCase {
  VBOp op;
  OleVariant left;
  OleVariant right;
  std::string expected;
};

OleVariant I(int16_t n) {
  return OleVariant::Smallint(n);
}
OleVariant B(uint8_t n) {
  return OleVariant::Byte(n);
}
// Takes ten-thousandths, so Cur(15000) is 1.5 and Cur(1) is the smallest positive amount.
OleVariant Cur(int64_t scaled) {
  return OleVariant::FromCurrency(Currency{scaled});
}

// A mismatch does not stop the loop, so one run reports all the failing rows by their zero-based
// index.
void ExpectCases(const std::vector<OpCase>& cases) {
  for (size_t i = 0; i < cases.size(); ++i) {
    const OpCase& c = cases[i];
    EXPECT_EQ(Describe(BinaryOp(c.op, c.left, c.right)), c.expected) << "case " << i;
  }
}

TEST(VBOperatorsTest, ArithmeticPromotesTheSubtypeOnOverflow) {
  // A result that does not fit moves up from Byte to Smallint to Integer to Double: 200 + 100
  // passes 255 and becomes a Smallint, 300 * 300 passes 32767 and becomes an Integer. A Single
  // stays Single beside a Smallint but turns Double beside an Integer. A date plus a number is a
  // date, while the difference of two dates is a plain Double. The lowest Integer is spelled
  // -2147483647 - 1 because 2147483648 does not fit a C++ int.
  ExpectCases({
      {VBOp::Add, B(1), B(2), "Byte:3"},
      {VBOp::Add, B(200), B(100), "Smallint:300"},
      {VBOp::Sub, B(1), B(2), "Smallint:-1"},
      {VBOp::Add, I(32767), I(1), "Integer:32768"},
      {VBOp::Mul, I(300), I(300), "Integer:90000"},
      {VBOp::Add, OleVariant(2147483647), OleVariant(1), "Double:2147483648"},
      {VBOp::Mul, OleVariant(-2147483647 - 1), OleVariant(-1), "Double:2147483648"},
      {VBOp::Add, OleVariant(true), OleVariant(true), "Smallint:-2"},
      {VBOp::Add, OleVariant(), OleVariant(), "Smallint:0"},
      {VBOp::Add, OleVariant::Single(1.5f), I(1), "Single:2.5"},
      {VBOp::Add, OleVariant::Single(1.5f), OleVariant(1), "Double:2.5"},
      {VBOp::Add, OleVariant(0.1), OleVariant(0.2), "Double:0.3"},
      {VBOp::Add, Cur(15000), I(1), "Currency:2.5"},
      {VBOp::Mul, Cur(15000), Cur(15000), "Currency:2.25"},
      {VBOp::Mul, Cur(1), Cur(5000), "Currency:0"},  // 0.00005 rounds half to even
      {VBOp::Add, Cur(15000), OleVariant(0.25), "Double:1.75"},
      {VBOp::Add, OleVariant::Date(36526), I(1), "Date:1/2/2000"},
      {VBOp::Sub, OleVariant::Date(36527), OleVariant::Date(36526), "Double:1"},
      {VBOp::Mul, OleVariant::Date(2), I(2), "Double:4"},
  });
}

TEST(VBOperatorsTest, StringsJoinWithPlusAndCountAsNumbersOtherwise) {
  // Plus joins only when both sides are strings, or one is a string and the other Empty; a number
  // on either side makes the string be read as a number, so "1" + 2 is 3. Concat treats a single
  // Null as empty text and yields Null only when both sides are Null.
  ExpectCases({
      {VBOp::Add, OleVariant("a"), OleVariant("b"), "String:ab"},
      {VBOp::Add, OleVariant(), OleVariant("x"), "String:x"},
      {VBOp::Add, OleVariant("1"), I(2), "Double:3"},
      {VBOp::Sub, OleVariant("5"), OleVariant("3"), "Double:2"},
      {VBOp::Add, OleVariant(" &H10 "), I(1), "Double:17"},
      {VBOp::Concat, I(1), OleVariant("a"), "String:1a"},
      {VBOp::Concat, OleVariant(true), OleVariant(1.5), "String:True1.5"},
      {VBOp::Concat, OleVariant::Null(), OleVariant("a"), "String:a"},
      {VBOp::Concat, OleVariant::Null(), OleVariant::Null(), "Null"},
  });
}

TEST(VBOperatorsTest, DivisionsAndPowers) {
  ExpectCases({
      {VBOp::Div, I(1), I(2), "Double:0.5"},
      {VBOp::Div, I(6), I(3), "Double:2"},
      {VBOp::IntDiv, I(7), I(2), "Smallint:3"},
      {VBOp::IntDiv, I(-7), I(2), "Smallint:-3"},
      {VBOp::IntDiv, OleVariant(7.5), I(2), "Integer:4"},  // 7.5 rounds to 8
      {VBOp::IntDiv, OleVariant(6.5), I(1), "Integer:6"},  // half to even
      {VBOp::IntDiv, B(9), B(2), "Byte:4"},
      {VBOp::Mod, I(-7), I(3), "Smallint:-1"},
      {VBOp::Mod, OleVariant(3.5), I(3), "Integer:1"},
      {VBOp::Mod, OleVariant(2.5), I(3), "Integer:2"},
      {VBOp::Pow, I(2), I(10), "Double:1024"},
      {VBOp::Pow, OleVariant(4), OleVariant(0.5), "Double:2"},
  });
}

TEST(VBOperatorsTest, NullPropagatesThroughArithmeticAndComparison) {
  // Null is tried on both sides, and the result must be Null whatever the other operand is, even
  // the 0 on the left of a multiplication.
  for (VBOp op : {VBOp::Add, VBOp::Sub, VBOp::Mul, VBOp::Div, VBOp::IntDiv, VBOp::Mod, VBOp::Pow,
                  VBOp::Eq, VBOp::Ne, VBOp::Lt, VBOp::Ge}) {
    EXPECT_TRUE(BinaryOp(op, OleVariant::Null(), I(1)).IsNull()) << static_cast<int>(op);
    EXPECT_TRUE(BinaryOp(op, I(0), OleVariant::Null()).IsNull()) << static_cast<int>(op);
  }
}

TEST(VBOperatorsTest, Comparisons) {
  // Empty adapts to its partner: it equals both 0 and the empty string. Numbers of different
  // subtypes compare by value, so the Integer 2147483647 equals the Double of the same size.
  ExpectCases({
      {VBOp::Eq, I(1), OleVariant(1.0), "Boolean:True"},
      {VBOp::Eq, OleVariant(true), I(-1), "Boolean:True"},
      {VBOp::Lt, OleVariant("abc"), OleVariant("abd"), "Boolean:True"},
      {VBOp::Lt, OleVariant("B"), OleVariant("a"), "Boolean:True"},  // binary order
      {VBOp::Eq, OleVariant("a"), OleVariant("A"), "Boolean:False"},
      // A number is less than any string, even one that reads as the same number.
      {VBOp::Lt, I(1), OleVariant("1"), "Boolean:True"},
      {VBOp::Eq, OleVariant("1"), I(1), "Boolean:False"},
      {VBOp::Gt, OleVariant(""), I(5), "Boolean:True"},
      {VBOp::Eq, OleVariant(), I(0), "Boolean:True"},
      {VBOp::Eq, OleVariant(), OleVariant(""), "Boolean:True"},
      {VBOp::Lt, OleVariant(), OleVariant("a"), "Boolean:True"},
      {VBOp::Eq, OleVariant(), OleVariant(), "Boolean:True"},
      {VBOp::Ge, Cur(10000), OleVariant(1.0), "Boolean:True"},
      {VBOp::Le, OleVariant::Date(36526), OleVariant(36525.5), "Boolean:False"},
      {VBOp::Ne, OleVariant(2147483647), OleVariant(2147483647.0), "Boolean:False"},
  });
}

TEST(VBOperatorsTest, LogicalOperatorsAreBitwiseWithTheNullRules) {
  OleVariant null = OleVariant::Null();
  // With one Null operand the result is known only if the other operand settles it alone: False
  // And Null is False, True Or Null is True, and Imp is True when its left side is False or its
  // right side True. Otherwise it is Null. Numbers combine bit by bit, and since True is -1 with
  // all bits set, True And 5 is 5. A Double is first rounded to an Integer, so 6.5 And 7 works on
  // 6.
  ExpectCases({
      {VBOp::And, OleVariant(true), OleVariant(false), "Boolean:False"},
      {VBOp::Or, OleVariant(true), OleVariant(false), "Boolean:True"},
      {VBOp::Xor, OleVariant(true), OleVariant(true), "Boolean:False"},
      {VBOp::Eqv, OleVariant(false), OleVariant(false), "Boolean:True"},
      {VBOp::Imp, OleVariant(true), OleVariant(false), "Boolean:False"},
      {VBOp::And, I(12), I(10), "Smallint:8"},
      {VBOp::Or, OleVariant(12), I(3), "Integer:15"},
      {VBOp::Xor, B(255), B(15), "Byte:240"},
      {VBOp::And, OleVariant(true), I(5), "Smallint:5"},
      {VBOp::And, OleVariant(6.5), I(7), "Integer:6"},
      {VBOp::And, null, OleVariant(false), "Boolean:False"},
      {VBOp::And, OleVariant(true), null, "Null"},
      {VBOp::Or, null, OleVariant(true), "Boolean:True"},
      {VBOp::Or, OleVariant(false), null, "Null"},
      {VBOp::Xor, null, OleVariant(true), "Null"},
      {VBOp::Eqv, null, OleVariant(true), "Null"},
      {VBOp::Imp, OleVariant(false), null, "Boolean:True"},
      {VBOp::Imp, null, OleVariant(true), "Boolean:True"},
      {VBOp::Imp, OleVariant(true), null, "Null"},
      {VBOp::And, null, null, "Null"},
  });
}

TEST(VBOperatorsTest, NegateAndNotKeepOrWidenTheSubtype) {
  struct UnaryCase {
    OleVariant value;
    std::string negated;
    std::string inverted;
  };
  // Negate widens when the opposite does not fit: -32768 has no positive Smallint, and a Byte
  // turns into a Smallint even for 0. Not flips bits within the subtype, so the Byte 0 becomes
  // 255. Strings, Doubles and Currency are rounded to an Integer first: 0.5 goes to 0, and Not 0
  // is -1.
  const std::vector<UnaryCase> cases = {
      {I(-32768), "Integer:32768", "Smallint:32767"},
      {OleVariant(-2147483647 - 1), "Double:2147483648", "Integer:2147483647"},
      {OleVariant(), "Smallint:0", "Smallint:-1"},
      {OleVariant(true), "Smallint:1", "Boolean:False"},
      {B(0), "Smallint:0", "Byte:255"},
      {OleVariant("2"), "Double:-2", "Integer:-3"},
      {OleVariant(1.5), "Double:-1.5", "Integer:-3"},  // Not rounds 1.5 to 2
      {Cur(5000), "Currency:-0.5", "Integer:-1"},
      {OleVariant::Null(), "Null", "Null"},
  };
  for (const UnaryCase& c : cases) {
    EXPECT_EQ(Describe(vbscript::Negate(c.value)), c.negated) << Describe(c.value);
    EXPECT_EQ(Describe(vbscript::Not(c.value)), c.inverted) << Describe(c.value);
  }
}

TEST(VBOperatorsTest, ErrorsCarryTheLanguagesNumbers) {
  OleVariant array = OleVariant::Array({{0, 2}});
  struct ErrorCase {
    VBOp op;
    OleVariant left;
    OleVariant right;
    int number;
  };
  // Dividing a non-zero number by zero is 11, but 0 / 0 is 6. IntDiv needs operands that fit 32
  // bits, hence the overflow for 3e10. Day 2958465 is 12/31/9999, the last valid date, so adding
  // one day overflows. A negative base with a fractional exponent has no real result and gives 5.
  const std::vector<ErrorCase> cases = {
      {VBOp::Add, OleVariant("a"), I(1), 13},
      {VBOp::Add, OleVariant(""), I(1), 13},
      {VBOp::Lt, array, I(1), 13},
      {VBOp::Concat, array, OleVariant("a"), 13},
      {VBOp::And, OleVariant("x"), I(1), 13},
      {VBOp::Div, I(1), I(0), 11},
      {VBOp::Div, I(0), I(0), 6},
      {VBOp::IntDiv, I(1), I(0), 11},
      {VBOp::Mod, I(1), OleVariant(0.4), 11},  // 0.4 rounds to 0
      {VBOp::IntDiv, OleVariant(3e10), I(1), 6},
      {VBOp::Mul, OleVariant(1e308), OleVariant(10.0), 6},
      {VBOp::Add, Cur(INT64_MAX), Cur(1), 6},
      {VBOp::Add, OleVariant::Date(2958465), I(1), 6},
      {VBOp::Pow, OleVariant(-8.0), OleVariant(0.5), 5},
      {VBOp::Add, OleVariant(DispatchPtr()), I(1), 91},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const ErrorCase& c = cases[i];
    EXPECT_EQ(ErrorNumber([&] { BinaryOp(c.op, c.left, c.right); }), c.number) << "case " << i;
  }
}

TEST(VBOperatorsTest, ObjectsTakePartThroughTheirDefaultMember) {
  // The default value is the string "5", and the operator rules then apply to it as to a literal:
  // added to a number it is read as 5 and gives a Double, compared with another string it is
  // compared as text.
  TComPtr<FakeObject> withDefault(new FakeObject);
  withDefault->Default([](uint16_t, std::span<OleVariant>, OleVariant& result) {
    result = OleVariant("5");
    return S_OK;
  });
  EXPECT_EQ(Describe(BinaryOp(VBOp::Add, DispatchPtr(withDefault), I(1))), "Double:6");
  EXPECT_EQ(Describe(BinaryOp(VBOp::Eq, OleVariant("5"), DispatchPtr(withDefault))),
            "Boolean:True");
  TComPtr<FakeObject> without(new FakeObject);
  EXPECT_EQ(ErrorNumber([&] { BinaryOp(VBOp::Concat, DispatchPtr(without), I(1)); }), 438);
  EXPECT_EQ(ErrorNumber([&] { vbscript::Not(DispatchPtr(without)); }), 438);
}

}  // namespace
}  // namespace qs::test
