/*
 * Turns HTTP date texts into date-times and back. ParseHTTPDate reads the leading day name, and
 * the comma after it, or its absence, picks ReadDayFirst or ReadAsctime for the rest. Both share
 * one DateScanner by reference, whose position only moves forward, so the parts must be read in
 * the order they stand in the text. The first part that doesn't fit ends the parse with nullopt,
 * and the numbers meet in Encode. In the other direction both text functions go through DateText
 * and differ only in the separator.
 */
#include "platform/web/HTTPDates.h"

#include <array>
#include <cctype>

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Reads the text token by token: words, numbers and the separators between them.
class DateScanner {
 public:
  explicit DateScanner(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool Expect(char c) {
    // A mismatch leaves the position alone, so a caller can use this as a test, as ReadDayFirst
    // does with the dash.
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::string_view Word() {
    size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // Up to maxDigits digits; -1 when there are none.
  int Number(size_t maxDigits) {
    size_t start = pos_;
    int value = 0;
    while (pos_ < text_.size() && pos_ - start < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text_[pos_])))
      value = value * 10 + (text_[pos_++] - '0');
    // A read zero and a missing number must stay apart: "00" gives 0, no digit gives -1.
    return pos_ == start ? -1 : value;
  }
  size_t Position() const { return pos_; }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

int MonthOf(std::string_view name) {
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (SameText(name, kMonths[i])) return static_cast<int>(i) + 1;
  // 0 can't be a month because the matches count from 1: "Nov" at index 10 gives 11. The whole
  // word must match, so "November" gives 0.
  return 0;
}

bool ReadTime(DateScanner& s, int& hour, int& minute, int& second) {
  hour = s.Number(2);
  if (hour < 0 || !s.Expect(':')) return false;
  minute = s.Number(2);
  if (minute < 0 || !s.Expect(':')) return false;
  second = s.Number(2);
  return second >= 0;
}

std::optional<TDateTime> Encode(int year, int month, int day, int hour, int minute, int second) {
  std::optional<TDateTime> date = TryEncodeDate(year, month, day);
  std::optional<TDateTime> time = TryEncodeTime(hour, minute, second, 0);
  // ReadTime and the readers check only that digits are there; a value out of range, such as day
  // 31 in February, is refused here.
  if (!date || !time) return std::nullopt;
  return *date + *time;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" and "Sunday, 06-Nov-94 08:49:37 GMT", after the comma.
std::optional<TDateTime> ReadDayFirst(DateScanner& s) {
  s.SkipBlanks();
  int day = s.Number(2);
  if (day < 0) return std::nullopt;
  bool dashed = s.Expect('-');
  if (!dashed) s.SkipBlanks();
  int month = MonthOf(s.Word());
  if (month == 0) return std::nullopt;
  if (dashed) {
    if (!s.Expect('-')) return std::nullopt;
  } else {
    s.SkipBlanks();
  }
  size_t yearStart = s.Position();
  int year = s.Number(4);
  if (year < 0) return std::nullopt;
  // The digits read decide, not the value: "94" becomes 1994 and "69" becomes 2069, while "0094"
  // stays 94.
  if (s.Position() - yearStart == 2) year += year < 70 ? 2000 : 1900;
  s.SkipBlanks();
  int hour, minute, second;
  if (!ReadTime(s, hour, minute, second)) return std::nullopt;
  s.SkipBlanks();
  // AtEnd skips trailing blanks first, so these may follow "GMT" but nothing else may.
  if (!SameText(s.Word(), "GMT") || !s.AtEnd()) return std::nullopt;
  return Encode(year, month, day, hour, minute, second);
}

// "Sun Nov  6 08:49:37 1994", after the day name.
std::optional<TDateTime> ReadAsctime(DateScanner& s) {
  s.SkipBlanks();
  int month = MonthOf(s.Word());
  if (month == 0) return std::nullopt;
  s.SkipBlanks();
  int day = s.Number(2);
  if (day < 0) return std::nullopt;
  s.SkipBlanks();
  int hour, minute, second;
  if (!ReadTime(s, hour, minute, second)) return std::nullopt;
  s.SkipBlanks();
  int year = s.Number(4);
  if (year < 0 || !s.AtEnd()) return std::nullopt;
  return Encode(year, month, day, hour, minute, second);
}

std::string DateText(TDateTime value, const char* separator) {
  DateTimeParts parts = DecodeDateTime(value);
  // DayOfWeek counts from 1 for Sunday and months count from 1, while both name tables start at 0,
  // hence the two subtractions.
  return Format("%s, %.2d%s%s%s%.4d %.2d:%.2d:%.2d GMT",
                {kDays[static_cast<size_t>(DayOfWeek(value) - 1)], parts.date.day, separator,
                 kMonths[static_cast<size_t>(parts.date.month - 1)], separator, parts.date.year,
                 parts.time.hour, parts.time.minute, parts.time.second});
}

}  // namespace

std::optional<TDateTime> ParseHTTPDate(std::string_view text) {
  DateScanner s(text);
  s.SkipBlanks();
  if (s.Word().empty()) return std::nullopt;
  return s.Expect(',') ? ReadDayFirst(s) : ReadAsctime(s);
}

std::string HTTPDateText(TDateTime value) {
  return DateText(value, " ");
}

std::string CookieExpiresText(TDateTime value) {
  return DateText(value, "-");
}

}  // namespace qs
