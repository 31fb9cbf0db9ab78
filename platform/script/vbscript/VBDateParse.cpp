#include <strings.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBValues.h"

namespace qs::vbscript {
namespace {

// The month whose name starts with the word (three letters at least), 1 to 12; 0 for none.
int MonthOfName(const std::string& word) {
  if (word.size() < 3) return 0;
  for (int month = 0; month < 12; ++month) {
    std::string name = msg::vbscript::kMonthNames[month];
    if (word.size() <= name.size() && strncasecmp(name.c_str(), word.c_str(), word.size()) == 0)
      return month + 1;
  }
  return 0;
}

bool IsDayName(const std::string& word) {
  if (word.size() < 3) return false;
  for (const char* name : msg::vbscript::kDayNames) {
    std::string day = name;
    if (word.size() <= day.size() && strncasecmp(day.c_str(), word.c_str(), word.size()) == 0)
      return true;
  }
  return false;
}

// Digits separated by one separator character: "1/2/2003", "13:05:00"; nothing if other
// characters appear.
std::optional<std::vector<int>> NumbersSeparatedBy(const std::string& word, char separator) {
  std::vector<int> numbers;
  std::string digits;
  for (char c : word + separator) {
    if (c == separator) {
      if (digits.empty() || digits.size() > 4) return std::nullopt;
      numbers.push_back(std::stoi(digits));
      digits.clear();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// Two-digit years: 0 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
int FullYear(int year, size_t digits) {
  if (digits > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

struct DateWords {
  std::optional<DateParts> date;
  std::optional<TimeParts> time;
  int month = 0;                                     // from a month name
  std::vector<std::pair<int, size_t>> looseNumbers;  // value and digit count
  int meridiem = 0;                                  // 1 AM, 2 PM
};

bool ReadWord(std::string word, DateWords& words) {
  std::string upper;
  for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "10:00PM": the marker attached to the time.
  for (const char* marker : {"AM", "PM"}) {
    if (upper.size() > 2 && upper.ends_with(marker) &&
        std::isdigit(static_cast<unsigned char>(upper[upper.size() - 3]))) {
      words.meridiem = marker[0] == 'A' ? 1 : 2;
      word.resize(word.size() - 2);
      upper.resize(upper.size() - 2);
    }
  }
  if (upper == "AM" || upper == "PM") {
    words.meridiem = upper == "AM" ? 1 : 2;
    return true;
  }
  if (word.find(':') != std::string::npos) {
    auto parts = NumbersSeparatedBy(word, ':');
    if (!parts || parts->size() > 3 || parts->size() < 2 || words.time) return false;
    words.time = TimeParts{(*parts)[0], (*parts)[1], parts->size() > 2 ? (*parts)[2] : 0, 0};
    return true;
  }
  for (char separator : {'/', '-', '.'}) {
    if (word.find(separator) == std::string::npos) continue;
    auto parts = NumbersSeparatedBy(word, separator);
    if (!parts || parts->size() != 3 || words.date) return false;
    const std::vector<int>& p = *parts;
    if (word.find(separator) == 4)  // year first
      words.date = DateParts{p[0], p[1], p[2]};
    else
      words.date = DateParts{FullYear(p[2], word.size() - word.rfind(separator) - 1), p[0], p[1]};
    return true;
  }
  if (std::isdigit(static_cast<unsigned char>(word[0]))) {
    auto parts = NumbersSeparatedBy(word, '\0');
    if (!parts) return false;
    words.looseNumbers.emplace_back((*parts)[0], word.size());
    return true;
  }
  if (int month = MonthOfName(word); month != 0 && words.month == 0) {
    words.month = month;
    return true;
  }
  return IsDayName(word);
}

}  // namespace

bool ParseVBDate(std::string_view text, TDateTime& date) {
  DateWords words;
  std::string word;
  bool any = false;
  for (char c : std::string(text) + ' ') {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!word.empty() && !ReadWord(word, words)) return false;
      any = any || !word.empty();
      word.clear();
    } else {
      word += c;
    }
  }
  if (!any) return false;
  if (words.month != 0) {  // "January 2, 2003", "2 January 2003"
    if (words.date || words.looseNumbers.size() != 2) return false;
    words.date = DateParts{FullYear(words.looseNumbers[1].first, words.looseNumbers[1].second),
                           words.month, words.looseNumbers[0].first};
    words.looseNumbers.clear();
  }
  // "3 PM": an hour alone.
  if (!words.time && words.meridiem != 0 && words.looseNumbers.size() == 1) {
    words.time = TimeParts{words.looseNumbers[0].first, 0, 0, 0};
    words.looseNumbers.clear();
  }
  if (!words.looseNumbers.empty() || (!words.date && !words.time)) return false;
  if (words.meridiem != 0 && words.time) {
    int& hour = words.time->hour;
    if (hour < 1 || hour > 12) return false;
    hour = hour % 12 + (words.meridiem == 2 ? 12 : 0);
  } else if (words.meridiem != 0) {
    return false;
  }
  TDateTime day = 0;
  if (words.date) {
    auto encoded = TryEncodeDate(words.date->year, words.date->month, words.date->day);
    if (!encoded || words.date->year < 100) return false;
    day = *encoded;
  }
  TDateTime time = 0;
  if (words.time) {
    auto encoded = TryEncodeTime(words.time->hour, words.time->minute, words.time->second, 0);
    if (!encoded) return false;
    time = *encoded;
  }
  // Before day 0 the fraction still counts forward from midnight.
  date = day < 0 ? day - time : day + time;
  return true;
}

}  // namespace qs::vbscript
