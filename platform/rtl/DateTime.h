// Date-times as the platform counts them: a double of days since 1899-12-30 00:00, the fraction
// being the time of day. Before that day the integral part counts days back and the fraction is
// still the time after midnight, so -1.25 is 1899-12-29 06:00. The calendar is the Gregorian one
// for years 1 to 9999. Decoding rounds to the nearest millisecond, carrying into the next day.
//
//   TDateTime t = EncodeDateTime(2024, 2, 29, 13, 45, 0, 0);
//   DecodeDate(t).month;            // 2
//   DateTimeToStr(IncMinute(t, 15));  // "2024-02-29 14:00:00"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

using TDateTime = double;

// 1970-01-01 00:00, the start of Unix time.
inline constexpr TDateTime kUnixDateDelta = 25569;

// A calendar date.
struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const DateParts&, const DateParts&) = default;
};

// A time of day.
struct TimeParts {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  friend bool operator==(const TimeParts&, const TimeParts&) = default;
};

// A calendar date with its time of day.
struct DateTimeParts {
  DateParts date;
  TimeParts time;
  friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

// True for Gregorian leap years.
bool IsLeapYear(int year);
// The date at midnight. Raises EConvertError "Invalid argument to date encode" for a year
// outside 1..9999, a month outside 1..12 or a day not in the month.
TDateTime EncodeDate(int year, int month, int day);
// As EncodeDate, nothing in place of the error.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
// The fraction of a day. Raises EConvertError "Invalid argument to time encode" unless
// hour < 24, minute < 60, second < 60 and millisecond < 1000, none negative.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// As EncodeTime, nothing in place of the error.
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int millisecond);
// EncodeDate and EncodeTime joined by the platform's rule for days before 1899-12-30.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond);

// The calendar date. Raises EConvertError "'%s' is not a valid date and time" for a value
// outside the years 1 to 9999; so do the other functions that take a TDateTime.
DateParts DecodeDate(TDateTime value);
// The time of day, rounded to the millisecond.
TimeParts DecodeTime(TDateTime value);
// Date and time of day, rounded to the millisecond.
DateTimeParts DecodeDateTime(TDateTime value);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime value);

// The local wall-clock time.
TDateTime Now();
// The current UTC time.
TDateTime NowUTC();
// Whole seconds since 1970-01-01 00:00 of a UTC date-time, truncated towards zero.
int64_t DateTimeToUnix(TDateTime value);
// The UTC date-time of a count of seconds since 1970-01-01 00:00.
TDateTime UnixToDateTime(int64_t seconds);

// The date-time `count` seconds later (earlier when negative). Raises EConvertError
// "Invalid argument to date encode" when the result leaves the years 1 to 9999; so does
// IncMinute.
TDateTime IncSecond(TDateTime value, int64_t count = 1);
// The date-time `count` minutes later (earlier when negative).
TDateTime IncMinute(TDateTime value, int64_t count = 1);
// The whole seconds between the two, never negative.
int64_t SecondsBetween(TDateTime a, TDateTime b);

// "yyyy-mm-dd hh:nn:ss"; without the time part when it is midnight to the second.
std::string DateTimeToStr(TDateTime value);
// The date-time in "yyyy-mm-dd[ hh:nn[:ss[.zzz]]]": four digits of year, three of milliseconds,
// one or two of the others; blanks around it allowed. Raises EConvertError
// "'%s' is not a valid date and time".
TDateTime StrToDateTime(std::string_view text);
// As StrToDateTime, nothing in place of the error.
std::optional<TDateTime> TryStrToDateTime(std::string_view text);

}  // namespace qs
