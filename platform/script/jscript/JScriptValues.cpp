/*
 * Converts values between OleVariant and Duktape's stack by their type, PushVariant in one
 * direction and VariantAt in the other. Dates are made and recognised with the constructor that
 * KeepDateConstructor puts in the global stash, so it has to run before either of them meets a
 * date. On the way the day count of automation, in local time, becomes milliseconds in UTC.
 * PushArray and PushVariant call each other, so that arrays inside arrays are copied too.
 */
#include "platform/script/jscript/JScriptValues.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/script/jscript/JScriptDispatch.h"
#include "platform/script/jscript/JScriptText.h"

namespace qs::jscript {
namespace {

constexpr const char* kDateKey = "Date";
constexpr double kMsPerDay = 86400000.0;

// The local time's offset from UTC, in milliseconds, at the UTC time (ms since 1970).
double LocalOffsetMs(double utcMs) {
  // floor keeps a time before 1970 in its own second: -500 ms becomes second -1, where a plain
  // cast would give 0.
  const auto seconds = static_cast<time_t>(std::floor(utcMs / 1000));
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<double>(local.tm_gmtoff) * 1000;
}

// Date-times count days back before 1899-12-30 with the time of day still forward (-1.25 is
// 1899-12-29 06:00); these map that to a plain count of days and back.
double LinearDays(TDateTime value) {
  // For -1.25 the day is -1 and the rest -0.25, so the result is -0.75, a quarter of a day after
  // -1.
  if (value >= 0) return value;
  const double day = std::trunc(value);
  return day - (value - day);
}
TDateTime FromLinearDays(double days) {
  if (days >= 0) return days;
  // For -0.75 the floor is -1 and the rest 0.25, which gives -1.25 again.
  const double day = std::floor(days);
  return day - (days - day);
}

void PushDate(duk_context* ctx, TDateTime value) {
  const double localMs = std::round((LinearDays(value) - kUnixDateDelta) * kMsPerDay);
  // The offset depends on the UTC time, which is still unknown: the inner call takes the local
  // time as a first guess and the outer one asks again at the corrected time, which matters near a
  // clock change.
  const double utcMs = localMs - LocalOffsetMs(localMs - LocalOffsetMs(localMs));
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kDateKey);
  duk_remove(ctx, -2);
  duk_push_number(ctx, utcMs);
  duk_new(ctx, 1);
}

// Whether the value is a Date of the run (not a proxy: its prototype is not asked).
bool IsDate(duk_context* ctx, duk_idx_t idx) {
  // A negative index counts from the top and would mean another value after the pushes below.
  idx = duk_normalize_index(ctx, idx);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kDateKey);
  const bool date = duk_is_function(ctx, -1) && duk_instanceof(ctx, idx, -1);
  duk_pop_2(ctx);
  return date;
}

OleVariant DateAt(duk_context* ctx, duk_idx_t idx) {
  idx = duk_normalize_index(ctx, idx);
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kDateKey);
  duk_get_prop_string(ctx, -1, "prototype");
  duk_get_prop_string(ctx, -1, "getTime");
  duk_dup(ctx, idx);
  duk_call_method(ctx, 0);
  const double utcMs = duk_get_number(ctx, -1);
  // Drops the result, the prototype, the constructor and the stash.
  duk_pop_n(ctx, 4);
  // An invalid Date has NaN as its time and becomes Null.
  if (!std::isfinite(utcMs)) return OleVariant::Null();
  const double localMs = utcMs + LocalOffsetMs(utcMs);
  return OleVariant::Date(FromLinearDays(localMs / kMsPerDay + kUnixDateDelta));
}

void PushArray(duk_context* ctx, const TOleArray& array) {
  duk_push_array(ctx);
  const size_t dimensions = array.Bounds.size();
  if (array.Elements.empty() || dimensions == 0) return;
  // Walks the indexes with the last varying fastest; the elements are stored with the first
  // varying fastest.
  std::vector<int32_t> index(dimensions, 0);
  for (duk_uarridx_t out = 0; out < array.Elements.size(); ++out) {
    size_t offset = 0;
    // With counts 2 and 3, index (1, 2) gives 2 for the last dimension and then 2 * 2 + 1 = 5.
    for (size_t d = dimensions; d-- > 0;)
      offset = offset * static_cast<size_t>(array.Bounds[d].Count) + static_cast<size_t>(index[d]);
    PushVariant(ctx, array.Elements[offset]);
    duk_put_prop_index(ctx, -2, out);
    // Counts up from the last index and carries to the left: with counts 2 and 3, (0, 2) is
    // followed by (1, 0).
    for (size_t d = dimensions; d-- > 0;) {
      if (++index[d] < array.Bounds[d].Count) break;
      index[d] = 0;
    }
  }
}

}  // namespace

void KeepDateConstructor(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_get_global_string(ctx, kDateKey);
  duk_put_prop_string(ctx, -2, kDateKey);
  duk_pop(ctx);
}

void PushVariant(duk_context* ctx, const OleVariant& value) {
  if (value.IsArray()) {
    if (value.ArrayPart() != nullptr) {
      PushArray(ctx, *value.ArrayPart());
    } else {
      duk_push_array(ctx);
    }
    return;
  }
  switch (value.Type()) {
    case vtNull:
      duk_push_null(ctx);
      return;
    case vtBoolean:
      duk_push_boolean(ctx, value.IntegerPart() != 0);
      return;
    case vtByte:
    case vtSmallint:
    case vtInteger:
      duk_push_number(ctx, static_cast<double>(value.IntegerPart()));
      return;
    case vtSingle:
    case vtDouble:
      duk_push_number(ctx, value.FloatPart());
      return;
    case vtCurrency:
      // Currency is held as a whole number of ten-thousandths: 12500 becomes 1.25.
      duk_push_number(ctx, static_cast<double>(value.IntegerPart()) / 10000);
      return;
    case vtDate:
      PushDate(ctx, value.FloatPart());
      return;
    case vtString:
      PushText(ctx, value.Text());
      return;
    case vtDispatch:
      PushDispatch(ctx, value.Object());
      return;
    default:  // Empty, error values
      duk_push_undefined(ctx);
      return;
  }
}

OleVariant VariantAt(duk_context* ctx, duk_idx_t idx) {
  switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
      return {};
    case DUK_TYPE_NULL:
      return OleVariant::Null();
    case DUK_TYPE_BOOLEAN:
      return OleVariant(duk_get_boolean(ctx, idx) != 0);
    case DUK_TYPE_NUMBER: {
      const double number = duk_get_number(ctx, idx);
      // The range is tested before the cast, which is undefined for a value that does not fit; NaN
      // and the infinities fail the test and stay Double.
      if (number >= std::numeric_limits<int32_t>::min() &&
          number <= std::numeric_limits<int32_t>::max() && number == std::trunc(number))
        return OleVariant(static_cast<int32_t>(number));
      return OleVariant(number);
    }
    case DUK_TYPE_STRING:
      return OleVariant(TextAt(ctx, idx));
    case DUK_TYPE_OBJECT:
      // Proxies are taken out first, so that the instanceof in IsDate never runs on one.
      if (IDispatch* object = DispatchAt(ctx, idx)) return OleVariant(DispatchPtr(object));
      if (IsDate(ctx, idx)) return DateAt(ctx, idx);
      break;
    default:
      break;
  }
  // TextAt converts in place, so it works on a copy and the caller's value keeps its type.
  duk_dup(ctx, idx);
  OleVariant text(TextAt(ctx, -1));
  duk_pop(ctx);
  return text;
}

}  // namespace qs::jscript
