#include <cmath>
#include <cstring>

#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;

// The numeric subtypes in order of promotion; an operation's result takes the higher of its
// operands' (with the exceptions in ArithmeticRank).
enum class Rank { Byte, Integer, Long, Single, Double, Currency, Date };

// The numeric rank of an operand; strings read as numbers count as Double.
Rank RankOf(const OleVariant& v) {
  switch (v.Type()) {
    case vtByte:
      return Rank::Byte;
    case vtEmpty:
    case vtBoolean:
    case vtSmallint:
      return Rank::Integer;
    case vtInteger:
      return Rank::Long;
    case vtSingle:
      return Rank::Single;
    case vtDouble:
    case vtString:
      return Rank::Double;
    case vtCurrency:
      return Rank::Currency;
    case vtDate:
      return Rank::Date;
    default:
      RaiseRuntime(m::kTypeMismatch);
  }
}

bool IsIntegral(Rank rank) {
  return rank <= Rank::Long;
}

// The result type of + - * on operands of these ranks.
Rank ArithmeticRank(VBOp op, Rank a, Rank b) {
  if (a == Rank::Date || b == Rank::Date) {
    if (op == VBOp::Add || (op == VBOp::Sub && !(a == Rank::Date && b == Rank::Date)))
      return Rank::Date;
    return Rank::Double;
  }
  if (a == Rank::Double || b == Rank::Double) return Rank::Double;
  if (a == Rank::Single || b == Rank::Single) {
    Rank other = a == Rank::Single ? b : a;
    return other == Rank::Long || other == Rank::Currency ? Rank::Double : Rank::Single;
  }
  if (a == Rank::Currency || b == Rank::Currency) return Rank::Currency;
  return std::max(a, b);
}

// An integer result in the smallest type from `rank` up that holds it: Byte, Integer, Long,
// then Double.
OleVariant FitInteger(int64_t value, Rank rank) {
  if (rank == Rank::Byte && value >= 0 && value <= 255)
    return OleVariant::Byte(static_cast<uint8_t>(value));
  if (rank <= Rank::Integer && value >= INT16_MIN && value <= INT16_MAX)
    return OleVariant::Smallint(static_cast<int16_t>(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return OleVariant(static_cast<int32_t>(value));
  return OleVariant(static_cast<double>(value));
}

OleVariant FiniteDouble(double value) {
  if (std::isnan(value)) RaiseRuntime(m::kInvalidCall);
  if (std::isinf(value)) RaiseRuntime(m::kOverflow);
  return OleVariant(value);
}

OleVariant CurrencyResult(__int128 scaled) {
  if (scaled > INT64_MAX || scaled < INT64_MIN) RaiseRuntime(m::kOverflow);
  return OleVariant::FromCurrency(Currency{static_cast<int64_t>(scaled)});
}

OleVariant Arithmetic(VBOp op, const OleVariant& a, const OleVariant& b) {
  Rank rank = ArithmeticRank(op, RankOf(a), RankOf(b));
  if (IsIntegral(rank)) {
    int64_t x = a.IntegerPart();
    int64_t y = b.IntegerPart();
    int64_t r = op == VBOp::Add ? x + y : op == VBOp::Sub ? x - y : x * y;
    return FitInteger(r, rank);
  }
  if (rank == Rank::Currency) {
    __int128 x = ToVBCurrency(a).scaled;
    __int128 y = ToVBCurrency(b).scaled;
    if (op == VBOp::Add) return CurrencyResult(x + y);
    if (op == VBOp::Sub) return CurrencyResult(x - y);
    __int128 product = x * y;
    __int128 quotient = product / 10000;
    __int128 remainder = product % 10000;
    // Half to even on the fifth decimal.
    __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice > 10000 || (twice == 10000 && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
    return CurrencyResult(quotient);
  }
  double x = ToVBDouble(a);
  double y = ToVBDouble(b);
  double r = op == VBOp::Add ? x + y : op == VBOp::Sub ? x - y : x * y;
  if (rank == Rank::Date) {
    if (!(r >= -657434 && r < 2958466)) RaiseRuntime(m::kOverflow);
    return OleVariant::Date(r);
  }
  if (rank == Rank::Single && std::fabs(r) <= 3.4028234663852886e38)
    return OleVariant::Single(static_cast<float>(r));
  return FiniteDouble(r);
}

// The integer operands of \ and Mod, rounded; the rank of their result.
OleVariant IntegerDivision(VBOp op, const OleVariant& a, const OleVariant& b) {
  Rank ra = RankOf(a);
  Rank rb = RankOf(b);
  Rank rank = IsIntegral(ra) && IsIntegral(rb) ? std::max(ra, rb) : Rank::Long;
  int64_t x = IsIntegral(ra) ? a.IntegerPart() : ToVBLong(a);
  int64_t y = IsIntegral(rb) ? b.IntegerPart() : ToVBLong(b);
  if (y == 0) RaiseRuntime(m::kDivisionByZero);
  return FitInteger(op == VBOp::IntDiv ? x / y : x % y, rank);
}

OleVariant Division(const OleVariant& a, const OleVariant& b) {
  double x = ToVBDouble(a);
  double y = ToVBDouble(b);
  if (y == 0) RaiseRuntime(x == 0 ? m::kOverflow : m::kDivisionByZero);
  return FiniteDouble(x / y);
}

OleVariant Power(const OleVariant& a, const OleVariant& b) {
  double x = ToVBDouble(a);
  double y = ToVBDouble(b);
  if (x == 0 && y < 0) RaiseRuntime(m::kDivisionByZero);
  return FiniteDouble(std::pow(x, y));
}

OleVariant Concatenation(const OleVariant& a, const OleVariant& b) {
  if (a.IsNull() && b.IsNull()) return OleVariant::Null();
  return OleVariant((a.IsNull() ? std::string() : ToVBString(a)) +
                    (b.IsNull() ? std::string() : ToVBString(b)));
}

// -1, 0 or 1: how a compares with b; both are neither Null nor objects.
int Compare(const OleVariant& a, const OleVariant& b) {
  bool aText = a.Type() == vtString;
  bool bText = b.Type() == vtString;
  if (aText || bText) {
    // A number is less than any string; Empty is the empty string beside one.
    if (aText && bText) {
      int c = a.Text().compare(b.Text());
      return (c > 0) - (c < 0);
    }
    const OleVariant& other = aText ? b : a;
    int sign = aText ? 1 : -1;  // how the string side compares
    if (other.IsEmpty()) {
      const std::string& text = aText ? a.Text() : b.Text();
      return text.empty() ? 0 : sign;
    }
    RankOf(other);  // arrays and errors do not compare
    return sign;
  }
  Rank ra = RankOf(a);
  Rank rb = RankOf(b);
  if (IsIntegral(ra) && IsIntegral(rb)) {
    return (a.IntegerPart() > b.IntegerPart()) - (a.IntegerPart() < b.IntegerPart());
  }
  if (ra == Rank::Currency && rb == Rank::Currency) {
    return (a.IntegerPart() > b.IntegerPart()) - (a.IntegerPart() < b.IntegerPart());
  }
  double x = ToVBDouble(a);
  double y = ToVBDouble(b);
  return (x > y) - (x < y);
}

OleVariant Comparison(VBOp op, const OleVariant& a, const OleVariant& b) {
  int c = Compare(a, b);
  switch (op) {
    case VBOp::Eq:
      return OleVariant(c == 0);
    case VBOp::Ne:
      return OleVariant(c != 0);
    case VBOp::Lt:
      return OleVariant(c < 0);
    case VBOp::Gt:
      return OleVariant(c > 0);
    case VBOp::Le:
      return OleVariant(c <= 0);
    default:
      return OleVariant(c >= 0);
  }
}

// The width of a logical operand: Boolean, Byte, Integer or Long.
enum class LogicalType { Boolean, Byte, Integer, Long };

struct LogicalOperand {
  bool null = false;
  LogicalType type = LogicalType::Long;
  int32_t bits = 0;
};

LogicalOperand ReadLogical(const OleVariant& v) {
  switch (v.Type()) {
    case vtNull:
      return {true, LogicalType::Long, 0};
    case vtBoolean:
      return {false, LogicalType::Boolean, static_cast<int32_t>(v.IntegerPart())};
    case vtByte:
      return {false, LogicalType::Byte, static_cast<int32_t>(v.IntegerPart())};
    case vtEmpty:
    case vtSmallint:
      return {false, LogicalType::Integer, static_cast<int32_t>(v.IntegerPart())};
    case vtString: {
      OleVariant number;
      double parsed = 0;
      if (!ParseVBNumber(v.Text(), parsed)) {
        return {false, LogicalType::Boolean, ToVBBoolean(v) ? -1 : 0};
      }
      return {false, LogicalType::Long, ToVBLong(OleVariant(parsed))};
    }
    default:
      return {false, LogicalType::Long, ToVBLong(v)};
  }
}

OleVariant LogicalResult(int32_t bits, LogicalType type) {
  switch (type) {
    case LogicalType::Boolean:
      return OleVariant(bits != 0);
    case LogicalType::Byte:
      return OleVariant::Byte(static_cast<uint8_t>(bits));
    case LogicalType::Integer:
      return OleVariant::Smallint(static_cast<int16_t>(bits));
    default:
      return OleVariant(bits);
  }
}

bool AllBits(const LogicalOperand& operand) {
  return operand.type == LogicalType::Byte ? (operand.bits & 0xFF) == 0xFF : operand.bits == -1;
}

OleVariant Logical(VBOp op, const OleVariant& left, const OleVariant& right) {
  LogicalOperand a = ReadLogical(left);
  LogicalOperand b = ReadLogical(right);
  if (a.null || b.null) {
    // Null is an unknown value: the result is known only where the other side decides it.
    if (a.null && b.null) return OleVariant::Null();
    const LogicalOperand& known = a.null ? b : a;
    bool knownOnLeft = b.null;
    switch (op) {
      case VBOp::And:
        if (known.bits == 0) return LogicalResult(0, known.type);
        break;
      case VBOp::Or:
        if (AllBits(known)) return LogicalResult(known.bits, known.type);
        break;
      case VBOp::Imp:
        if (knownOnLeft && known.bits == 0) return LogicalResult(-1, known.type);
        if (!knownOnLeft && AllBits(known)) return LogicalResult(known.bits, known.type);
        break;
      default:
        break;
    }
    return OleVariant::Null();
  }
  LogicalType type = std::max(a.type, b.type);
  if (a.type != b.type && (a.type == LogicalType::Boolean || b.type == LogicalType::Boolean))
    type = std::max(type, LogicalType::Integer);
  int32_t x = a.bits;
  int32_t y = b.bits;
  switch (op) {
    case VBOp::And:
      return LogicalResult(x & y, type);
    case VBOp::Or:
      return LogicalResult(x | y, type);
    case VBOp::Xor:
      return LogicalResult(x ^ y, type);
    case VBOp::Eqv:
      return LogicalResult(~(x ^ y), type);
    default:
      return LogicalResult(~x | y, type);
  }
}

bool IsText(const OleVariant& v) {
  return v.Type() == vtString;
}

}  // namespace

OleVariant BinaryOp(VBOp op, const OleVariant& left, const OleVariant& right) {
  OleVariant a = DefaultValue(left);
  OleVariant b = DefaultValue(right);
  if (a.IsArray() || b.IsArray()) RaiseRuntime(m::kTypeMismatch);
  switch (op) {
    case VBOp::Concat:
      return Concatenation(a, b);
    case VBOp::And:
    case VBOp::Or:
    case VBOp::Xor:
    case VBOp::Eqv:
    case VBOp::Imp:
      return Logical(op, a, b);
    default:
      break;
  }
  if (a.IsNull() || b.IsNull()) return OleVariant::Null();
  switch (op) {
    case VBOp::Add:
      if ((IsText(a) || a.IsEmpty()) && (IsText(b) || b.IsEmpty()) && (IsText(a) || IsText(b)))
        return OleVariant(a.Text() + b.Text());
      [[fallthrough]];
    case VBOp::Sub:
    case VBOp::Mul:
      return Arithmetic(op, a, b);
    case VBOp::Div:
      return Division(a, b);
    case VBOp::IntDiv:
    case VBOp::Mod:
      return IntegerDivision(op, a, b);
    case VBOp::Pow:
      return Power(a, b);
    default:
      return Comparison(op, a, b);
  }
}

OleVariant Negate(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  switch (v.Type()) {
    case vtNull:
      return v;
    case vtEmpty:
      return OleVariant::Smallint(0);
    case vtBoolean:
    case vtByte:
      return FitInteger(-v.IntegerPart(), Rank::Integer);
    case vtSmallint:
    case vtInteger:
      return FitInteger(-v.IntegerPart(), RankOf(v));
    case vtCurrency:
      return CurrencyResult(-static_cast<__int128>(v.IntegerPart()));
    case vtSingle:
      return OleVariant::Single(-static_cast<float>(v.FloatPart()));
    case vtDate:
      return OleVariant::Date(-v.FloatPart());
    default:
      return OleVariant(-ToVBDouble(v));
  }
}

OleVariant Not(const OleVariant& value) {
  OleVariant v = DefaultValue(value);
  if (v.IsArray()) RaiseRuntime(m::kTypeMismatch);
  LogicalOperand operand = ReadLogical(v);
  if (operand.null) return OleVariant::Null();
  return LogicalResult(~operand.bits, operand.type);
}

}  // namespace qs::vbscript
