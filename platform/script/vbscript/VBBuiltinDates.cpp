/*
 * Reads the clock, takes dates apart, does calendar arithmetic and builds dates for scripts. A
 * date is a double whose whole part is the day and whose fraction is the time, and before day 0
 * the fraction still counts forward from midnight. Such values can't be added to directly, so
 * DateAdd and DateDiff go through Linear, a plain count of days, and DateAdd returns through
 * FromLinear. Steps of months, quarters and years work on decoded calendar parts instead.
 * DateSerial, TimeSerial and the day-based steps of DateAdd pass their results through DateResult,
 * which refuses dates outside the calendar.
 */
#include <strings.h>

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;
using Args = std::span<OleVariant>;

// The range of dates: 1/1/100 to 12/31/9999.
constexpr double kMinDate = -657434;
// Exclusive: this is the day after the last one, so that every time of day on 12/31/9999 still
// passes.
constexpr double kMaxDate = 2958466;

// The test is written as "not inside the range", so a NaN, which fails both comparisons, is
// refused too.
OleVariant DateResult(double value) {
  if (!(value >= kMinDate && value < kMaxDate)) RaiseRuntime(m::kInvalidCall);
  return OleVariant::Date(value);
}

// The day number and the time of day of a date, the time always counted forward from midnight.
double DayOf(TDateTime value) {
  // Rounds toward zero, not down: -1.25 is 6:00 on day -1, and std::floor would put it on day -2.
  return std::trunc(value);
}
double TimeOf(TDateTime value) {
  return std::fabs(value - std::trunc(value));
}
// A day number and a time of day joined as the platform counts them.
double Join(double day, double time) {
  return day < 0 ? day - time : day + time;
}
// A date as a continuous count of days (negative days counted forward as well).
double Linear(TDateTime value) {
  // -1.25 becomes -1 + 0.25 = -0.75, which lies a quarter of a day after -1, as the clock does.
  return DayOf(value) + TimeOf(value);
}
// The inverse of Linear. Rounding down keeps the time between 0 and 1: -0.75 splits into day -1
// and time 0.25, which Join turns into -1.25.
TDateTime FromLinear(double linear) {
  double day = std::floor(linear);
  return Join(day, linear - day);
}

// Rounded to whole seconds, 86400 to the day, since the script's clock has no finer parts.
OleVariant Now(Args) {
  return OleVariant::Date(std::round(qs::Now() * 86400) / 86400);
}

OleVariant Date(Args) {
  return OleVariant::Date(DayOf(qs::Now()));
}

OleVariant Time(Args) {
  return OleVariant::Date(std::round(TimeOf(qs::Now()) * 86400) / 86400);
}

// A part of a date argument; Null gives Null.
template <class Part>
OleVariant DatePart(Args a, Part part) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  return OleVariant::Smallint(static_cast<int16_t>(part(ToVBDate(a[0]))));
}

OleVariant Year(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeDate(d).year; });
}
OleVariant Month(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeDate(d).month; });
}
OleVariant Day(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeDate(d).day; });
}
OleVariant Hour(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeTime(d).hour; });
}
OleVariant Minute(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeTime(d).minute; });
}
OleVariant Second(Args a) {
  return DatePart(a, [](TDateTime d) { return DecodeTime(d).second; });
}

// Gives a first day from 1 to 7. Both a missing argument and 0, the system setting, mean 1,
// Sunday.
int FirstDayOfWeek(Args a, size_t index) {
  int first = OptionalLong(a, index, 1);
  if (first < 0 || first > 7) RaiseRuntime(m::kInvalidCall);
  return first == 0 ? 1 : first;
}

// The + 7 keeps the remainder from going negative: day 1 with a week starting on day 2 gives (1 -
// 2 + 7) % 7 + 1 = 7. The first day is checked before the date, so a bad one raises even when the
// date is Null.
OleVariant Weekday(Args a) {
  int first = FirstDayOfWeek(a, 1);
  if (AnyNull(a, 1)) return OleVariant::Null();
  int day = DayOfWeek(ToVBDate(a[0]));
  return OleVariant::Smallint(static_cast<int16_t>((day - first + 7) % 7 + 1));
}

// The date `months` months on, its day kept or moved back to the last day of the month.
TDateTime AddMonths(TDateTime value, int64_t months) {
  DateParts d = DecodeDate(value);
  // Months are counted from year 0 with January as 0, so carrying into the year is a plain
  // division: January 2024 is 24288, and one month on, 24289, splits into 2024 and February.
  int64_t total = static_cast<int64_t>(d.year) * 12 + (d.month - 1) + months;
  if (total < 100 * 12 || total >= 10000 * 12) RaiseRuntime(m::kInvalidCall);
  int year = static_cast<int>(total / 12);
  int month = static_cast<int>(total % 12) + 1;
  // From 31 January 2024, one month on, the days 31 and 30 are refused and 29 is taken. The loop
  // ends because the year was checked above and no month has fewer than 28 days.
  int day = d.day;
  while (!TryEncodeDate(year, month, day)) --day;
  return Join(EncodeDate(year, month, day), TimeOf(value));
}

std::string IntervalOf(const OleVariant& value) {
  std::string interval = ToVBString(value);
  for (char& c : interval) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return interval;
}

// The count loses its fraction first, so 1.9 days adds one day. Month-based intervals return early
// through AddMonths; the rest become a number of days.
OleVariant DateAdd(Args a) {
  std::string interval = IntervalOf(a[0]);
  double number = std::trunc(ToVBDouble(a[1]));
  TDateTime date = ToVBDate(a[2]);
  // No count beyond the calendar's 9900 years (in seconds) lands inside it.
  if (std::fabs(number) > 1e12) RaiseRuntime(m::kInvalidCall);
  // The limit above also keeps these products well inside 64 bits: at most 1.2e13 months.
  if (interval == "yyyy")
    return OleVariant::Date(AddMonths(date, static_cast<int64_t>(number) * 12));
  if (interval == "q") return OleVariant::Date(AddMonths(date, static_cast<int64_t>(number) * 3));
  if (interval == "m") return OleVariant::Date(AddMonths(date, static_cast<int64_t>(number)));
  double days = 0;
  if (interval == "y" || interval == "d" || interval == "w")
    days = number;
  else if (interval == "ww")
    days = number * 7;
  else if (interval == "h")
    days = number / 24;
  else if (interval == "n")
    days = number / 1440;
  else if (interval == "s")
    days = number / 86400;
  else
    RaiseRuntime(m::kInvalidCall);
  // Adding 24 hours to -1.25 works out as -0.75 + 1 = 0.25, 6:00 on day 0; adding to the raw value
  // would give -0.25.
  return DateResult(FromLinear(Linear(date) + days));
}

// Counts the boundaries crossed, not the time elapsed: 31 December to 1 January is one year. The
// result is negative when the second date is the earlier one.
OleVariant DateDiff(Args a) {
  std::string interval = IntervalOf(a[0]);
  TDateTime from = ToVBDate(a[1]);
  TDateTime to = ToVBDate(a[2]);
  int first = FirstDayOfWeek(a, 3);
  double x = Linear(from);
  double y = Linear(to);
  auto units = [&](double perDay) {
    return std::floor(std::round(y * perDay * 1000) / 1000) -
           std::floor(std::round(x * perDay * 1000) / 1000);
  };
  DateParts d1 = DecodeDate(from);
  DateParts d2 = DecodeDate(to);
  double result = 0;
  if (interval == "yyyy") {
    result = d2.year - d1.year;
  } else if (interval == "q") {
    // Quarters run from 0 to 3 within a year: 31 March 2024 is 8096 and 1 April is 8097, so one is
    // crossed.
    result = (d2.year * 4 + (d2.month - 1) / 3) - (d1.year * 4 + (d1.month - 1) / 3);
  } else if (interval == "m") {
    result = (d2.year * 12 + d2.month) - (d1.year * 12 + d1.month);
  } else if (interval == "y" || interval == "d") {
    result = std::floor(y) - std::floor(x);
  } else if (interval == "w") {
    // Unlike "ww", this counts full spans of seven days: 13 days give 1, and -13 give -1.
    result = std::trunc((std::floor(y) - std::floor(x)) / 7);
  } else if (interval == "ww") {
    // Week starts crossed: days counted from each date's start of week.
    auto weekStart = [first](double linear, TDateTime date) {
      // Going back to the first day of the week makes the difference a multiple of 7. With weeks
      // from Sunday, a Saturday n goes back to n - 6 and the Sunday after it stays n + 1, so one
      // week is crossed.
      return std::floor(linear) - (DayOfWeek(date) - first + 7) % 7;
    };
    result = (weekStart(y, to) - weekStart(x, from)) / 7;
  } else if (interval == "h") {
    result = units(24);
  } else if (interval == "n") {
    result = units(1440);
  } else if (interval == "s") {
    result = units(86400);
  } else {
    RaiseRuntime(m::kInvalidCall);
  }
  // Checked before the cast, which is undefined for a double outside the range; seconds outgrow a
  // Long after about 68 years.
  if (std::fabs(result) > INT32_MAX) RaiseRuntime(m::kOverflow);
  return OleVariant(static_cast<int32_t>(result));
}

// Two-digit years: 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int64_t FullYear(int64_t year) {
  if (year >= 0 && year < 30) return 2000 + year;
  if (year >= 30 && year < 100) return 1900 + year;
  return year;
}

// The year is widened before the months carry, so DateSerial(99, 13, 1) is 1 January 2000.
// DateSerial(2024, 14, 0) starts from 1 February 2025 and steps back to 31 January.
OleVariant DateSerial(Args a) {
  int64_t year = FullYear(ToVBInteger(a[0]));
  int64_t months = year * 12 + (ToVBInteger(a[1]) - 1);
  if (months < 100 * 12 || months >= 10000 * 12) RaiseRuntime(m::kInvalidCall);
  // Months and days beyond their ranges carry into the years and months.
  TDateTime first = EncodeDate(static_cast<int>(months / 12), static_cast<int>(months % 12) + 1, 1);
  // The first of the month has no time part, so plain addition is right on both sides of day 0.
  return DateResult(first + (ToVBInteger(a[2]) - 1));
}

// Parts beyond their ranges simply add up: TimeSerial(25, 0, 0) is 1:00 on day 1.
OleVariant TimeSerial(Args a) {
  double seconds = ToVBInteger(a[0]) * 3600.0 + ToVBInteger(a[1]) * 60.0 + ToVBInteger(a[2]);
  return DateResult(FromLinear(seconds / 86400));
}

constexpr VBBuiltin kBuiltins[] = {
    {"Now", 0, 0, Now},
    {"Date", 0, 0, Date},
    {"Time", 0, 0, Time},
    {"Year", 1, 1, Year},
    {"Month", 1, 1, Month},
    {"Day", 1, 1, Day},
    {"Hour", 1, 1, Hour},
    {"Minute", 1, 1, Minute},
    {"Second", 1, 1, Second},
    {"Weekday", 1, 2, Weekday},
    {"DateAdd", 3, 3, DateAdd},
    {"DateDiff", 3, 5, DateDiff},
    {"DateSerial", 3, 3, DateSerial},
    {"TimeSerial", 3, 3, TimeSerial},
};

}  // namespace

std::span<const VBBuiltin> DateBuiltins() {
  return kBuiltins;
}

}  // namespace qs::vbscript
