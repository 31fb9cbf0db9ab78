/*
 * Converts between date-times held as a double of days, calendar fields, Unix time and text.
 * Whatever reads a date-time goes through Split, which rounds it to a day number and milliseconds
 * and refuses values outside the calendar. Arithmetic then runs on the integer line of LinearMs
 * and returns through FromLinearMs, because below zero the fraction runs against the sign and
 * adding to the double itself would move the time the wrong way. Encoding checks the fields first,
 * then DayNumber and Join build the value.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int64_t kFirstDay = -693593;  // 0001-01-01
constexpr int64_t kLastDay = 2958465;   // 9999-12-31
constexpr int64_t kUnixDay = static_cast<int64_t>(kUnixDateDelta);

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table unchecked, so it must already be in 1..12; TryEncodeDate tests
  // that before calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1899-12-30, by the civil-from-days arithmetic on 400-year eras.
int64_t DayNumber(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last. 1970-01-01 gives y 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080;
  // 584388 + 135080 - 719468 is 0, and kUnixDay makes it 25569.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  // With months numbered from 0 for March, (153 * m + 2) / 5 is the number of days before month m:
  // 0, 31, 61, 92 and so on.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + kUnixDay;
}

// The inverse of DayNumber, undoing its steps in reverse order: era, year of the era, day of the
// March-based year, month, day.
DateParts CalendarDate(int64_t dayNumber) {
  const int64_t z = dayNumber - kUnixDay + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // The leap days come out before the division by 365. For 2000-02-29 dayOfEra is 146096 and
  // (146096 - 100 + 4 - 1) / 365 is 399; dividing directly would give 400, a year too many.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  DateParts date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

// A date-time as its day number and the milliseconds into that day.
struct Instant {
  int64_t day;
  int64_t ms;
};

// Rounding the whole time of day, rather than each field, keeps 23:59:59.9999 from decoding
// as second 60: it becomes midnight of the next day.
Instant Split(TDateTime value) {
  // A coarse bound that keeps the casts below in range; NaN fails the comparison too and ends in
  // the error.
  if (std::fabs(value) <= kLastDay + 1) {
    const double whole = std::trunc(value);
    Instant instant{static_cast<int64_t>(whole),
                    std::llround(std::fabs(value - whole) * kMsPerDay)};
    // The carry adds one day on either side of zero, since the fraction runs forward from midnight
    // even for negative values.
    if (instant.ms == kMsPerDay) {
      instant.ms = 0;
      ++instant.day;
    }
    // The exact range test has to follow the carry, which can push the last moment of 9999-12-31
    // into a day outside the calendar.
    if (instant.day >= kFirstDay && instant.day <= kLastDay) return instant;
  }
  throw EConvertError(Format(msg::kInvalidDateTime, {FloatToStr(value)}));
}

// The platform's join of a date and a time of day: below zero the time counts away from zero.
TDateTime Join(TDateTime date, TDateTime time) {
  return date < 0 ? date - time : date + time;
}

// Milliseconds on one line through all days, for arithmetic across the negative range.
__int128 LinearMs(TDateTime value) {
  // Since the time of day is added to a negative day as well, -1.25 becomes -86400000 + 21600000 =
  // -64800000, and later moments always have larger numbers.
  const Instant instant = Split(value);
  return static_cast<__int128>(instant.day) * kMsPerDay + instant.ms;
}

TDateTime FromLinearMs(__int128 ms) {
  // Tested in 128 bits before narrowing, so an oversized count from a caller raises the error
  // instead of wrapping into a valid date.
  if (ms < static_cast<__int128>(kFirstDay) * kMsPerDay ||
      ms >= static_cast<__int128>(kLastDay + 1) * kMsPerDay) {
    throw EConvertError(msg::kDateEncodeError);
  }
  const int64_t linear = static_cast<int64_t>(ms);
  int64_t day = linear / kMsPerDay;
  int64_t rest = linear % kMsPerDay;
  // Division truncates towards zero, but the day must be the one that began before the moment:
  // -64800000 gives day 0 and rest -64800000, corrected to day -1 and rest 21600000, which Join
  // turns back into -1.25.
  if (rest < 0) {
    --day;
    rest += kMsPerDay;
  }
  return Join(static_cast<TDateTime>(day), static_cast<double>(rest) / kMsPerDay);
}

TDateTime FromUnixMs(int64_t unixMs) {
  return FromLinearMs(static_cast<__int128>(kUnixDay) * kMsPerDay + unixMs);
}

int64_t CurrentUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // Relies on the month test above, as DaysInMonth would read outside its table otherwise.
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return static_cast<TDateTime>(DayNumber(year, month, day));
}

TDateTime EncodeDate(int year, int month, int day) {
  if (auto date = TryEncodeDate(year, month, day)) return *date;
  throw EConvertError(msg::kDateEncodeError);
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  // At most 86399999, so the int arithmetic cannot overflow and the fraction stays below 1; 06:00
  // gives 21600000 and thus 0.25.
  const int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / kMsPerDay;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (auto time = TryEncodeTime(hour, minute, second, millisecond)) return *time;
  throw EConvertError(msg::kTimeEncodeError);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  // A plain sum would be wrong before 1899-12-30: 1899-12-29 06:00 is -1 and 0.25, joined to
  // -1.25, not -0.75.
  return Join(EncodeDate(year, month, day), EncodeTime(hour, minute, second, millisecond));
}

DateParts DecodeDate(TDateTime value) {
  return CalendarDate(Split(value).day);
}

TimeParts DecodeTime(TDateTime value) {
  const int64_t ms = Split(value).ms;
  return TimeParts{static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                   static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

DateTimeParts DecodeDateTime(TDateTime value) {
  // Both calls split the same value, so a time that rounds up to midnight shows as 00:00 together
  // with the next day's date.
  return DateTimeParts{DecodeDate(value), DecodeTime(value)};
}

// The remainder of a negative day is negative, down to -6; adding 13 makes it positive and aligns
// the week. Day 0 gives 13 % 7 + 1 = 7, Saturday, and day -1 gives 12 % 7 + 1 = 6, Friday.
int DayOfWeek(TDateTime value) {
  // Day 0, 1899-12-30, was a Saturday.
  return static_cast<int>(((Split(value).day % 7) + 13) % 7) + 1;
}

TDateTime Now() {
  // The clock is read once, so the offset looked up below belongs to the very moment it is added
  // to.
  const int64_t unixMs = CurrentUnixMs();
  const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return FromUnixMs(unixMs + static_cast<int64_t>(local.tm_gmtoff) * 1000);
}

TDateTime NowUTC() {
  return FromUnixMs(CurrentUnixMs());
}

int64_t DateTimeToUnix(TDateTime value) {
  // The difference is negative before 1970, and the division then drops the part second towards
  // zero: -1500 ms gives -1.
  return static_cast<int64_t>((LinearMs(value) - static_cast<__int128>(kUnixDay) * kMsPerDay) /
                              1000);
}

TDateTime UnixToDateTime(int64_t seconds) {
  return FromLinearMs(static_cast<__int128>(kUnixDay) * kMsPerDay +
                      static_cast<__int128>(seconds) * 1000);
}

TDateTime IncSecond(TDateTime value, int64_t count) {
  // Widening the count before multiplying keeps any int64_t count from overflowing; FromLinearMs
  // then refuses results outside the calendar.
  return FromLinearMs(LinearMs(value) + static_cast<__int128>(count) * 1000);
}

TDateTime IncMinute(TDateTime value, int64_t count) {
  return FromLinearMs(LinearMs(value) + static_cast<__int128>(count) * 60'000);
}

int64_t SecondsBetween(TDateTime a, TDateTime b) {
  const __int128 difference = LinearMs(a) - LinearMs(b);
  return static_cast<int64_t>((difference < 0 ? -difference : difference) / 1000);
}

std::string DateTimeToStr(TDateTime value) {
  const DateTimeParts parts = DecodeDateTime(value);
  std::string text = Format("%.4d-%.2d-%.2d", {parts.date.year, parts.date.month, parts.date.day});
  const TimeParts& t = parts.time;
  // Milliseconds are neither printed nor considered here, so 00:00:00.500 yields the date alone.
  if (t.hour != 0 || t.minute != 0 || t.second != 0) {
    text += Format(" %.2d:%.2d:%.2d", {t.hour, t.minute, t.second});
  }
  return text;
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text) {
  const std::string trimmed = Trim(text);
  // A view into trimmed, which has to live as long as the parsing; the two lambdas below consume
  // it from the front.
  std::string_view rest = trimmed;
  // Takes as many digits as maxDigits allows and leaves further ones in place, where the next
  // separator or end test rejects them. Four digits at most keep value within int.
  auto number = [&rest](size_t minDigits, size_t maxDigits) -> std::optional<int> {
    size_t length = 0;
    int value = 0;
    while (length < rest.size() && length < maxDigits && rest[length] >= '0' &&
           rest[length] <= '9') {
      value = value * 10 + (rest[length++] - '0');
    }
    if (length < minDigits) return std::nullopt;
    rest.remove_prefix(length);
    return value;
  };
  auto skip = [&rest](char c) {
    if (rest.empty() || rest.front() != c) return false;
    rest.remove_prefix(1);
    return true;
  };
  // Each step runs only if the one before succeeded, so the first mismatch leaves every later
  // field empty and one test of the last field covers them all.
  auto year = number(4, 4);
  auto month = year && skip('-') ? number(1, 2) : std::nullopt;
  auto day = month && skip('-') ? number(1, 2) : std::nullopt;
  if (!day) return std::nullopt;
  auto date = TryEncodeDate(*year, *month, *day);
  // Ends here for an impossible date, such as February 30, as well as for text that holds just a
  // date.
  if (!date || rest.empty()) return date;
  auto hour = skip(' ') ? number(1, 2) : std::nullopt;
  auto minute = hour && skip(':') ? number(1, 2) : std::nullopt;
  if (!minute) return std::nullopt;
  std::optional<int> second = 0;
  std::optional<int> millisecond = 0;
  if (skip(':')) {
    second = number(1, 2);
    // Exactly three digits, so ".5" is refused rather than read as 5 milliseconds.
    if (second && skip('.')) millisecond = number(3, 3);
  }
  if (!second || !millisecond || !rest.empty()) return std::nullopt;
  auto time = TryEncodeTime(*hour, *minute, *second, *millisecond);
  if (!time) return std::nullopt;
  return Join(*date, *time);
}

TDateTime StrToDateTime(std::string_view text) {
  if (auto value = TryStrToDateTime(text)) return *value;
  throw EConvertError(Format(msg::kInvalidDateTime, {text}));
}

}  // namespace qs
