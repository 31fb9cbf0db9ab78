/*
 * Pins down dates held in a double, whose whole part counts days from 1899-12-30 and whose
 * fraction, taken without its sign, is the time of day. Encoding and decoding are checked as
 * inverses over the years 1 to 9999; rounding, Unix time, arithmetic and text conversion are then
 * tested through them. Values below zero get cases of their own because day and time run in
 * opposite directions there. The clock tests change the TZ variable of the process and put it back
 * afterwards.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

// 24 * 60 * 60 * 1000. Being a double, it turns a count of milliseconds into a fraction of a day
// without integer division.
constexpr double kMsPerDay = 86'400'000;

// Spells out an expected result without any checking; fields left out mean midnight. The argument
// n is the minute.
DateTimeParts Parts(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return DateTimeParts{{y, m, d}, {h, n, s, ms}};
}

// 1900-01-01 is 2 because 1899-12-30 is 0. 1900-03-01 is 2 + 31 + 28 = 61, so February 1900 has 28
// days here.
TEST(DateTimeEncode, DayNumbersOfKnownDates) {
  struct Case {
    int year, month, day;
    double value;
  };
  const Case cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 31, 1},   {1900, 1, 1, 2},         {1900, 3, 1, 61},
      {1970, 1, 1, 25569},  {2000, 1, 1, 36526}, {2024, 2, 29, 45351},    {1899, 12, 29, -1},
      {1800, 1, 1, -36522}, {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.value) << c.year << "-" << c.month;
    EXPECT_EQ(DecodeDate(c.value), (DateParts{c.year, c.month, c.day})) << c.value;
  }
}

// Walks from 0001-01-01 to 9999-12-31, about 3.65 million days, and requires each date to be the
// direct successor of the one before. ASSERT stops at the first break, which would otherwise be
// reported for day after day.
TEST(DateTimeEncode, EveryDayOfTheCalendarRoundTrips) {
  DateParts previous = DecodeDate(-693593);
  int weekday = DayOfWeek(-693593);
  for (int day = -693592; day <= 2958465; ++day) {
    const DateParts date = DecodeDate(day);
    const bool nextDay =
        date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    // A new month starts on day 1, either in the same year or as January after December.
    const bool nextMonth =
        date.day == 1 &&
        ((date.year == previous.year && date.month == previous.month + 1) ||
         (date.year == previous.year + 1 && date.month == 1 && previous.month == 12));
    ASSERT_TRUE(nextDay || nextMonth) << day;
    ASSERT_EQ(EncodeDate(date.year, date.month, date.day), day);
    // Cycles through 1 to 7: 3 gives 4, and 7 gives 7 % 7 + 1 = 1.
    weekday = weekday % 7 + 1;
    ASSERT_EQ(DayOfWeek(day), weekday) << day;
    previous = date;
  }
  EXPECT_EQ(previous, (DateParts{9999, 12, 31}));
}

TEST(DateTimeEncode, InvalidDatesAndTimes) {
  // 1900 and 2100 are divisible by 100 but not by 400, so they have no February 29, while 2000 has
  // one.
  const int dates[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2100, 2, 29}, {0, 1, 1},
                          {10000, 1, 1}, {2024, 13, 1}, {2024, 0, 1},  {2024, 4, 31},
                          {2024, 1, 0},  {2024, 1, 32}, {-1, 1, 1}};
  // The Try form and the throwing form must agree on each row: an empty result from one, a fixed
  // message from the other.
  for (const auto& d : dates) {
    EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2]).has_value()) << d[0] << "-" << d[1] << "-" << d[2];
    EXPECT_EQ(
        test::ErrorMessageOf<EConvertError>([&] { EncodeDate(d[0], d[1], d[2]); }, "EConvertError"),
        "Invalid argument to date encode");
  }
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29).has_value());
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29).has_value());

  // Each row breaks a single field by one step past its range, so every bound is tested on its
  // own. Second 60 is refused, which rules out leap seconds.
  const int times[][4] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
                          {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
  for (const auto& t : times) {
    EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3]).has_value()) << t[0] << ":" << t[1];
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([&] { EncodeTime(t[0], t[1], t[2], t[3]); },
                                                  "EConvertError"),
              "Invalid argument to time encode");
  }
}

TEST(DateTimeEncode, TimeIsTheFractionOfTheDay) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(0, 0, 0, 1), 1 / kMsPerDay);
  // This time has no exact double, so decoding has to round to the nearest millisecond; cutting
  // off could yield 998.
  EXPECT_EQ(DecodeTime(EncodeTime(23, 59, 59, 999)), (TimeParts{23, 59, 59, 999}));
  EXPECT_EQ(DecodeDateTime(EncodeDateTime(2024, 2, 29, 12, 34, 56, 789)),
            Parts(2024, 2, 29, 12, 34, 56, 789));
  EXPECT_EQ(EncodeDateTime(2024, 2, 29, 18, 0, 0, 0), 45351.75);
}

// -1.25 is day -1, 1899-12-29, plus 0.25 of a day, so 06:00. Within such a day a later time is a
// smaller number: 18:00 would be -1.75.
TEST(DateTimeEncode, BeforeTheEpochTheFractionStillCountsForward) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_EQ(DecodeDateTime(-1.25), Parts(1899, 12, 29, 6));
  EXPECT_EQ(DecodeDateTime(-2.75), Parts(1899, 12, 28, 18));
  // -0.5 has integral part 0: the same moment as 0.5.
  EXPECT_EQ(DecodeDateTime(-0.5), Parts(1899, 12, 30, 12));
  EXPECT_EQ(DecodeDateTime(EncodeDateTime(1, 1, 1, 23, 59, 59, 999)),
            Parts(1, 1, 1, 23, 59, 59, 999));
}

TEST(DateTimeDecode, RoundsTheTimeOfDayAsAWhole) {
  const double day = EncodeDate(2024, 1, 1);
  // 00:00:59.9996 is one minute past midnight, not second 60.
  EXPECT_EQ(DecodeDateTime(day + 59'999.6 / kMsPerDay), Parts(2024, 1, 1, 0, 1, 0, 0));
  // 59999.4 ms rounds down to 59999, which is 59 seconds and 999 ms.
  EXPECT_EQ(DecodeDateTime(day + 59'999.4 / kMsPerDay), Parts(2024, 1, 1, 0, 0, 59, 999));
  // Less than half a millisecond before midnight is midnight of the next day.
  EXPECT_EQ(DecodeDateTime(day + (kMsPerDay - 0.4) / kMsPerDay), Parts(2024, 1, 2));
  EXPECT_EQ(DecodeDateTime(EncodeDate(2024, 12, 31) + (kMsPerDay - 0.4) / kMsPerDay),
            Parts(2025, 1, 1));
  // DayOfWeek has to round like the decoder does. Adding 1 works because 2024-01-01 is a Monday;
  // from a Saturday it would have to wrap from 7 to 1.
  EXPECT_EQ(DayOfWeek(day + (kMsPerDay - 0.4) / kMsPerDay), DayOfWeek(day) + 1);
  // Before the epoch the next day is the one nearer to it.
  EXPECT_EQ(DecodeDateTime(-1 - (kMsPerDay - 0.4) / kMsPerDay), Parts(1899, 12, 30));
}

TEST(DateTimeDecode, ValuesOutsideTheCalendarRaise) {
  // The first two values lie one day beyond each end. NaN compares false with everything, so a
  // test for being below or above the limits would let it through. The huge values must be refused
  // before conversion to an integer, which is undefined when out of range.
  for (double value :
       {2958466.0, -693594.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DecodeDate(value), EConvertError) << value;
    EXPECT_THROW(DayOfWeek(value), EConvertError) << value;
  }
  // The time alone is asked for, yet the day part still has to lie in the calendar.
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>([] { DecodeTime(3e6); }, "EConvertError"),
            "'3000000' is not a valid date and time");
  // Rounding up past 9999-12-31 leaves the calendar too.
  EXPECT_THROW(DecodeDate(2958465 + (kMsPerDay - 0.4) / kMsPerDay), EConvertError);
}

// Days are numbered from 1 for Sunday to 7 for Saturday.
TEST(DateTimeCalendar, DayOfWeekAndLeapYears) {
  EXPECT_EQ(DayOfWeek(0), 7);                        // Saturday
  EXPECT_EQ(DayOfWeek(1.9), 1);                      // Sunday
  // The day is the part before the point, -1. Rounding down would give -2, a Thursday.
  EXPECT_EQ(DayOfWeek(-1.5), 6);                     // Friday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 29)), 5);  // Thursday
  EXPECT_EQ(DayOfWeek(EncodeDate(1970, 1, 1)), 5);   // Thursday
  EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 2)), 1);   // Sunday
  for (int year : {4, 1600, 2000, 2024, 2400}) EXPECT_TRUE(IsLeapYear(year)) << year;
  for (int year : {1, 1700, 1900, 2023, 2100}) EXPECT_FALSE(IsLeapYear(year)) << year;
}

// The epoch is day 25569, so 1899-12-30 comes out at -25569 * 86400 = -2209161600. Both directions
// are tested on either side of that point, since the sign of the fraction changes there.
TEST(DateTimeUnix, SecondsSince1970AsUtc) {
  EXPECT_EQ(DateTimeToUnix(kUnixDateDelta), 0);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2001, 9, 9, 1, 46, 40, 0)), 1'000'000'000);
  EXPECT_EQ(DecodeDateTime(UnixToDateTime(1'000'000'000)), Parts(2001, 9, 9, 1, 46, 40));
  EXPECT_EQ(DecodeDateTime(UnixToDateTime(-1)), Parts(1969, 12, 31, 23, 59, 59));
  // 1899-12-30 is -2209161600; one second earlier is on the negative side.
  EXPECT_EQ(UnixToDateTime(-2'209'161'600), 0);
  EXPECT_EQ(DecodeDateTime(UnixToDateTime(-2'209'161'601)), Parts(1899, 12, 29, 23, 59, 59));
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1899, 12, 29, 23, 59, 59, 0)), -2'209'161'601);
  // Fractions of a second are cut towards zero.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1970, 1, 1, 0, 0, 1, 900)), 1);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1969, 12, 31, 23, 59, 59, 500)), 0);
  // The largest count must be refused as out of range and not wrap into a valid date.
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>(
                [] { UnixToDateTime(std::numeric_limits<int64_t>::max()); }, "EConvertError"),
            "Invalid argument to date encode");
}

TEST(DateTimeArithmetic, IncSecondAndIncMinute) {
  // Half a minute before midnight on February 28 of a leap year, so that 30 seconds more lead to
  // February 29 and not to March 1.
  const double t = EncodeDateTime(2024, 2, 28, 23, 59, 30, 0);
  EXPECT_EQ(DecodeDateTime(IncSecond(t, 30)), Parts(2024, 2, 29));
  EXPECT_EQ(DecodeDateTime(IncSecond(t)), Parts(2024, 2, 28, 23, 59, 31));
  EXPECT_EQ(DecodeDateTime(IncSecond(t, -86400)), Parts(2024, 2, 27, 23, 59, 30));
  EXPECT_EQ(DecodeDateTime(IncMinute(t, 1)), Parts(2024, 2, 29, 0, 0, 30));
  // 366 days and not 365, because the span contains February 29, 2024.
  EXPECT_EQ(DecodeDateTime(IncMinute(t, 60 * 24 * 366)), Parts(2025, 2, 28, 23, 59, 30));
  // Across the epoch, where the day number and the time of day count in opposite directions.
  EXPECT_EQ(DecodeDateTime(IncSecond(0, -1)), Parts(1899, 12, 29, 23, 59, 59));
  // 06:00 plus one hour is 07:00, so the value goes from -1.25 down to -(1 + 7/24) although time
  // moves forward.
  EXPECT_EQ(IncMinute(-1.25, 60), -1 - 7 / 24.0);
  // One day after 06:00 on day -1 is 06:00 on day 0, which is 0.25; plain addition would give
  // -0.25, and that means the same moment as 0.25 only by the rule for day 0.
  EXPECT_EQ(IncMinute(-1.25, 24 * 60), 0.25);
  EXPECT_EQ(IncMinute(0.25, -24 * 60), -1.25);
  EXPECT_EQ(test::ErrorMessageOf<EConvertError>(
                [] { IncSecond(EncodeDateTime(9999, 12, 31, 23, 59, 59, 0)); }, "EConvertError"),
            "Invalid argument to date encode");
  EXPECT_THROW(IncMinute(EncodeDate(1, 1, 1), -1), EConvertError);
}

// The result has no sign, so the order of the arguments does not matter. It must come from real
// moments: for the last pair the raw difference of 1.5 would give 129600 seconds instead of 86400.
TEST(DateTimeArithmetic, SecondsBetween) {
  const double t = EncodeDateTime(2024, 2, 28, 12, 0, 0, 0);
  EXPECT_EQ(SecondsBetween(IncSecond(t, 90), t), 90);
  EXPECT_EQ(SecondsBetween(t, IncSecond(t, 90)), 90);
  EXPECT_EQ(SecondsBetween(t + 1999 / kMsPerDay, t), 1);  // whole seconds only
  EXPECT_EQ(SecondsBetween(t, t), 0);
  // 1899-12-29 06:00 to 1899-12-30 06:00 is one day, though the values differ by 1.5.
  EXPECT_EQ(SecondsBetween(-1.25, 0.25), 86400);
}

// Runs a test under a given time zone and restores the previous one afterwards.
class DateTimeClock : public ::testing::Test {
 protected:
  // Changing the variable is not enough, as the C library may keep the old rules until tzset reads
  // it again.
  void SetTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  // Runs after a failed assertion too, so a foreign zone does not leak into later tests. A
  // variable that was absent before is removed rather than set.
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Filled when the fixture is built, before the test body can change the zone. The text is copied
  // because a later setenv may invalidate the pointer from getenv.
  std::optional<std::string> saved_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(DateTimeClock, NowIsLocalAndNowUtcIsUtc) {
  // Taken before the call, so the time under test must fall between two readings of the system
  // clock.
  const int64_t before = std::time(nullptr);
  const int64_t utc = DateTimeToUnix(NowUTC());
  EXPECT_GE(utc, before);
  EXPECT_LE(utc, std::time(nullptr) + 1);  // DateTimeToUnix rounds to the nearest second

  // POSIX zone strings count the offset westwards, so -3 lies east and +5 lies west.
  SetTimeZone("XYZ-3");  // three hours east of Greenwich
  double local = Now();
  double now = NowUTC();
  // SecondsBetween gives the distance without direction, so a second check tells ahead from
  // behind. The tolerance of 2 covers a second passing between the two clock readings.
  EXPECT_NEAR(SecondsBetween(local, now), 3 * 3600, 2);
  EXPECT_GT(local, now);

  SetTimeZone("XYZ+5");
  local = Now();
  now = NowUTC();
  EXPECT_NEAR(SecondsBetween(local, now), 5 * 3600, 2);
  EXPECT_LT(local, now);
}

TEST(DateTimeText, DateTimeToStr) {
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 2, 29, 13, 45, 0, 0)), "2024-02-29 13:45:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 2, 29)), "2024-02-29");
  // The text has no milliseconds, so half a second past midnight counts as midnight and the time
  // is left out.
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 2, 29, 0, 0, 0, 500)), "2024-02-29");
  EXPECT_EQ(DateTimeToStr(-1.25), "1899-12-29 06:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(1, 1, 1)), "0001-01-01");
  // Rounding comes before formatting and carries into the next day, here even into the next year.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2023, 12, 31) + (kMsPerDay - 0.4) / kMsPerDay), "2024-01-01");
}

TEST(DateTimeText, StrToDateTime) {
  struct Case {
    const char* text;
    DateTimeParts parts;
  };
  // Month, day and hour may have one digit, seconds and milliseconds may be left out, and blanks
  // around the whole text are ignored.
  const Case cases[] = {
      {"2024-02-29", Parts(2024, 2, 29)},
      {"2024-2-9 7:05", Parts(2024, 2, 9, 7, 5)},
      {"2024-02-29 13:45:10", Parts(2024, 2, 29, 13, 45, 10)},
      {"2024-02-29 13:45:10.250", Parts(2024, 2, 29, 13, 45, 10, 250)},
      {" 1899-12-29 06:00 ", Parts(1899, 12, 29, 6)},
      {"0001-01-01 23:59:59.999", Parts(1, 1, 1, 23, 59, 59, 999)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeDateTime(StrToDateTime(c.text)), c.parts) << c.text;
  }
  EXPECT_EQ(StrToDateTime("1899-12-29 06:00"), -1.25);
  // The year needs exactly four digits, milliseconds exactly three, and a time at least hours and
  // minutes. Date and time are parted by a single blank, so a T or two blanks fail, as does
  // trailing text.
  for (const char* text :
       {"", "2024", "2024-02", "24-02-29", "02024-02-29", "2024-02-30", "2024-13-01",
        "2024-02-29T10:00", "2024-02-29 10", "2024-02-29 24:00", "2024-02-29 10:60",
        "2024-02-29 10:00:00.5", "2024-02-29 10:00:00.", "2024-02-29 100:00", "2024/02/29",
        "2024-02-29  10:00", "2024-02-29 10:00 x"}) {
    EXPECT_FALSE(TryStrToDateTime(text).has_value()) << text;
    // The message quotes the input as it was given, so an empty text leaves just the two quotes.
    EXPECT_EQ(test::ErrorMessageOf<EConvertError>([&] { StrToDateTime(text); }, "EConvertError"),
              std::string("'") + text + "' is not a valid date and time");
  }
  // Whole seconds come back as the identical double. Milliseconds would not survive, as the text
  // drops them.
  const double t = EncodeDateTime(2024, 7, 1, 8, 9, 10, 0);
  EXPECT_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

}  // namespace
}  // namespace qs
