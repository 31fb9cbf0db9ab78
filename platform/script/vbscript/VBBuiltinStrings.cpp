/*
 * Searches, cuts, joins, compares and encodes text for scripts. Most functions read their argument
 * as UTF-16 units through WideText, work on 0-based positions and convert back with FromWide,
 * while scripts see positions from 1 with 0 for "not found". Null either passes through as Null or
 * raises, depending on the function, and that check comes before the text is read. Text comparison
 * works by folding both sides, so searching and StrComp agree on which letters are equal. Chr, Asc
 * and String share the Western code page helpers, and Escape and Unescape mirror each other.
 */
#include <algorithm>
#include <array>

#include "platform/rtl/Unicode.h"
#include "platform/script/vbscript/Messages.h"
#include "platform/script/vbscript/VBBuiltinArgs.h"

namespace qs::vbscript {
namespace {

namespace m = msg::vbscript;
using Args = std::span<OleVariant>;

// Characters 128 to 159 of the Western code page that Chr and Asc use (0 where it has none).
constexpr std::array<char16_t, 32> kWestern80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Checks lengths and counts before they become size_t, where a negative number would turn into a
// huge one.
int32_t NonNegative(const OleVariant& value) {
  int32_t n = ToVBLong(value);
  if (n < 0) RaiseRuntime(m::kInvalidCall);
  return n;
}

// The position of `find` in `text` from `start` (0-based), npos if none.
size_t Find(const std::u16string& text, const std::u16string& find, size_t start,
            bool textCompare) {
  // Callers use the position in the unfolded text, so folding has to keep the length and place of
  // every unit.
  if (!textCompare) return text.find(find, start);
  return Folded(text).find(Folded(find), start);
}

// Here `start` is the last position at which a match may begin, as rfind takes it.
size_t FindLast(const std::u16string& text, const std::u16string& find, size_t start,
                bool textCompare) {
  if (!textCompare) return text.rfind(find, start);
  return Folded(text).rfind(Folded(find), start);
}

// Counts UTF-16 units, so a character outside the basic plane counts as 2.
OleVariant Len(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  return OleVariant(static_cast<int32_t>(WideText(a[0]).size()));
}

OleVariant Left(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  // A count beyond the end is cut to the text's length by substr.
  return FromWide(text.substr(0, NonNegative(a[1])));
}

OleVariant Right(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  // Without the limit the subtraction below would wrap around; Right("abc", 5) gives all of "abc".
  size_t n = std::min<size_t>(NonNegative(a[1]), text.size());
  return FromWide(text.substr(text.size() - n));
}

OleVariant Mid(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  int32_t start = ToVBLong(a[1]);
  if (start < 1) RaiseRuntime(m::kInvalidCall);
  // With no length given, the size of the whole text is enough, since substr stops at the end.
  size_t length = IsMissing(a, 2) ? text.size() : NonNegative(a[2]);
  // Must come before substr, which throws when its start lies beyond the end.
  if (static_cast<size_t>(start) > text.size()) return OleVariant("");
  return FromWide(text.substr(start - 1, length));
}

OleVariant InStr(Args a) {
  // InStr([start, ]string1, string2[, compare]): a start only with three arguments or more.
  bool hasStart = a.size() >= 3;
  // Shifts the places of the strings and of the compare argument when a start comes first.
  size_t first = hasStart ? 1 : 0;
  int32_t start = hasStart ? ToVBLong(a[0]) : 1;
  if (start < 1) RaiseRuntime(m::kInvalidCall);
  bool textCompare = IsTextCompare(a, first + 2);
  if (AnyNull(a.subspan(first), 2)) return OleVariant::Null();
  std::u16string text = WideText(a[first]);
  std::u16string find = WideText(a[first + 1]);
  // Also answers 0 for an empty text, since the start is at least 1. An empty search string in a
  // non-empty text is found at the start itself.
  if (static_cast<size_t>(start) > text.size()) return OleVariant(0);
  size_t at = Find(text, find, start - 1, textCompare);
  // InStr(3, "abcabc", "b") searches from index 2, finds index 4 and returns 5.
  return OleVariant(at == std::u16string::npos ? 0 : static_cast<int32_t>(at + 1));
}

// Searches backward from `start`, which is the last character a match may cover; -1 stands for the
// end of the text. The result still counts from the front.
OleVariant InStrRev(Args a) {
  if (AnyNull(a, 2)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  std::u16string find = WideText(a[1]);
  int32_t start = OptionalLong(a, 2, -1);
  if (start == 0 || start < -1) RaiseRuntime(m::kInvalidCall);
  bool textCompare = IsTextCompare(a, 3);
  if (start == -1) start = static_cast<int32_t>(text.size());
  if (static_cast<size_t>(start) > text.size()) return OleVariant(0);
  if (find.empty()) return OleVariant(start);
  // Keeps the subtraction below from going under zero.
  if (find.size() > static_cast<size_t>(start)) return OleVariant(0);
  // Turns the last character covered into the last beginning: in "abcabc", "bc" with start 5 may
  // begin at index 3 at the latest, so the match at index 1 is found and 2 is returned.
  size_t at = FindLast(text, find, start - find.size(), textCompare);
  return OleVariant(at == std::u16string::npos ? 0 : static_cast<int32_t>(at + 1));
}

// Null in any of the three strings raises instead of giving Null. The other arguments are the
// start, the greatest number of replacements (-1 for no limit) and the compare mode.
OleVariant Replace(Args a) {
  for (size_t i = 0; i < 3; ++i) {
    if (DefaultValue(a[i]).IsNull()) RaiseRuntime(m::kInvalidUseOfNull);
  }
  std::u16string text = WideText(a[0]);
  std::u16string find = WideText(a[1]);
  std::u16string with = WideText(a[2]);
  int32_t start = OptionalLong(a, 3, 1);
  int32_t count = OptionalLong(a, 4, -1);
  if (start < 1 || count < -1) RaiseRuntime(m::kInvalidCall);
  bool textCompare = IsTextCompare(a, 5);
  // The result begins at `start`: what comes before it is left out.
  if (static_cast<size_t>(start) > text.size()) return OleVariant("");
  text.erase(0, start - 1);
  // An empty search string matches without moving on, so the loop below would never end with no
  // limit on the count.
  if (find.empty() || count == 0) return FromWide(text);
  std::u16string result;
  size_t from = 0;
  for (int32_t done = 0; count == -1 || done < count; ++done) {
    size_t at = Find(text, find, from, textCompare);
    if (at == std::u16string::npos) break;
    result.append(text, from, at - from).append(with);
    // Continues after the match in the source text, so inserted text is not searched again:
    // replacing "a" by "aa" in "aa" gives "aaaa" and stops.
    from = at + find.size();
  }
  result.append(text, from);
  return FromWide(result);
}

// Empty text or a count of 0 gives an array without elements, whose UBound is -1. An empty
// delimiter gives one element with the whole text.
OleVariant Split(Args a) {
  if (AnyNull(a, 1)) RaiseRuntime(m::kInvalidUseOfNull);
  std::u16string text = WideText(a[0]);
  std::u16string delimiter = IsMissing(a, 1) ? u" " : WideText(a[1]);
  int32_t count = OptionalLong(a, 2, -1);
  if (count < -1) RaiseRuntime(m::kInvalidCall);
  bool textCompare = IsTextCompare(a, 3);
  std::vector<std::u16string> parts;
  if (!text.empty() && count != 0) {
    size_t from = 0;
    // Stops one short of the count, because the rest of the text becomes the last element:
    // Split("a,b,c", ",", 2) gives "a" and "b,c".
    while (delimiter.size() > 0 && (count == -1 || parts.size() + 1 < static_cast<size_t>(count))) {
      size_t at = Find(text, delimiter, from, textCompare);
      if (at == std::u16string::npos) break;
      parts.push_back(text.substr(from, at - from));
      from = at + delimiter.size();
    }
    // Added even when empty, so "a," splits into "a" and "".
    parts.push_back(text.substr(from));
  }
  OleVariant array = OleVariant::Array({{0, static_cast<int32_t>(parts.size())}});
  TOleArray& elements = array.Unshare();
  for (size_t i = 0; i < parts.size(); ++i) elements.Elements[i] = FromWide(parts[i]);
  return array;
}

// Takes arrays of one dimension only. A Null element adds no text but keeps its delimiter: 1,
// Null, 3 joined by "-" gives "1--3".
OleVariant Join(Args a) {
  OleVariant list = DefaultValue(a[0]);
  if (!list.IsArray() || list.ArrayPart()->Bounds.size() != 1) RaiseRuntime(m::kTypeMismatch);
  std::string delimiter = IsMissing(a, 1) ? " " : ToVBString(a[1]);
  std::string result;
  // A flag is needed, as an empty result doesn't mean that no element has been seen: "" and "a"
  // must give "-a".
  bool first = true;
  for (const OleVariant& element : list.ArrayPart()->Elements) {
    if (!first) result += delimiter;
    first = false;
    if (!element.IsNull()) result += ToVBString(element);
  }
  return OleVariant(result);
}

OleVariant UCase(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  for (char16_t& c : text) c = UpperCase(c);
  return FromWide(text);
}

// Uses the folding of text comparison as its lower case, so a change to Folded changes both.
OleVariant LCase(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  return FromWide(Folded(WideText(a[0])));
}

// Removes spaces only; tabs and line breaks stay.
OleVariant Trimmed(Args a, bool left, bool right) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::string text = ToVBString(a[0]);
  size_t begin = left ? text.find_first_not_of(' ') : 0;
  if (begin == std::string::npos) return OleVariant("");
  // For a text of spaces only, with just the right side trimmed, npos + 1 wraps to 0 and the
  // result is empty.
  size_t end = right ? text.find_last_not_of(' ') + 1 : text.size();
  return OleVariant(text.substr(begin, end - begin));
}

OleVariant Trim(Args a) {
  return Trimmed(a, true, true);
}
OleVariant LTrim(Args a) {
  return Trimmed(a, true, false);
}
OleVariant RTrim(Args a) {
  return Trimmed(a, false, true);
}

OleVariant Space(Args a) {
  return OleVariant(std::string(NonNegative(a[0]), ' '));
}

// Codes 128 to 159 go through the table, so 128 gives U+20AC; a code with no entry there keeps its
// own value.
char16_t FromWestern(int32_t code) {
  if (code < 0 || code > 255) RaiseRuntime(m::kInvalidCall);
  if (code >= 0x80 && code < 0xA0 && kWestern80[code - 0x80] != 0) return kWestern80[code - 0x80];
  return static_cast<char16_t>(code);
}

// The inverse lookup: U+20AC sits at index 0 and gives 128, and a character the code page lacks
// gives "?". The zeros in the table can't match, because character 0 is answered by the first
// test.
int32_t ToWestern(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  auto at = std::find(kWestern80.begin(), kWestern80.end(), c);
  return at == kWestern80.end() ? '?' : static_cast<int32_t>(0x80 + (at - kWestern80.begin()));
}

// Repeats the first character of a string, or the character of a code. A code keeps only its low 8
// bits: String(3, 321) uses 65 and gives "AAA".
OleVariant StringOf(Args a) {
  if (AnyNull(a, 2)) return OleVariant::Null();
  int32_t count = NonNegative(a[0]);
  char16_t c = 0;
  if (a[1].Type() == vtString) {
    std::u16string text = WideText(a[1]);
    if (text.empty()) RaiseRuntime(m::kInvalidCall);
    c = text[0];
  } else {
    c = FromWestern(ToVBLong(a[1]) & 0xFF);
  }
  return FromWide(std::u16string(count, c));
}

OleVariant StrComp(Args a) {
  bool textCompare = IsTextCompare(a, 2);
  if (AnyNull(a, 2)) return OleVariant::Null();
  std::u16string x = WideText(a[0]);
  std::u16string y = WideText(a[1]);
  int c = textCompare ? Folded(x).compare(Folded(y)) : x.compare(y);
  // compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return OleVariant::Smallint(static_cast<int16_t>((c > 0) - (c < 0)));
}

OleVariant StrReverse(Args a) {
  if (AnyNull(a, 1)) RaiseRuntime(m::kInvalidUseOfNull);
  std::u16string text = WideText(a[0]);
  std::reverse(text.begin(), text.end());
  return FromWide(text);
}

OleVariant Chr(Args a) {
  return FromWide(std::u16string(1, FromWestern(ToVBLong(a[0]))));
}

// Negative codes are accepted because AscW returns a signed 16-bit number: U+FFFD comes out as -3,
// and the mask turns -3 back into 0xFFFD.
OleVariant ChrW(Args a) {
  int32_t code = ToVBLong(a[0]);
  if (code < -32768 || code > 65535) RaiseRuntime(m::kInvalidCall);
  return FromWide(std::u16string(1, static_cast<char16_t>(code & 0xFFFF)));
}

// Returns the whole text, known to have at least one unit, and the callers take element 0.
std::u16string FirstCharacterOf(Args a) {
  if (AnyNull(a, 1)) RaiseRuntime(m::kInvalidUseOfNull);
  std::u16string text = WideText(a[0]);
  if (text.empty()) RaiseRuntime(m::kInvalidCall);
  return text;
}

OleVariant Asc(Args a) {
  return OleVariant::Smallint(static_cast<int16_t>(ToWestern(FirstCharacterOf(a)[0])));
}

OleVariant AscW(Args a) {
  return OleVariant::Smallint(static_cast<int16_t>(FirstCharacterOf(a)[0]));
}

// Escape leaves letters, digits and @*_+-./ as they are.
bool IsUnescaped(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         std::u16string_view(u"@*_+-./").find(c) != std::u16string_view::npos;
}

// Units below 0x100 become "%" and two digits, the others "%u" and four: U+00E9 gives "%E9" and
// U+20AC gives "%u20AC". The result is plain ASCII, so it needs no conversion back from UTF-16.
OleVariant Escape(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (char16_t c : WideText(a[0])) {
    if (IsUnescaped(c)) {
      result += static_cast<char>(c);
    } else if (c < 0x100) {
      result += {'%', kHex[c >> 4], kHex[c & 15]};
    } else {
      result += {'%', 'u', kHex[c >> 12], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
    }
  }
  return OleVariant(result);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The number of `digits` hexadecimal digits at `at`, -1 if they are not all there.
int HexAt(const std::u16string& text, size_t at, size_t digits) {
  // Checked first so that an escape cut off by the end of the text is never read past it.
  if (at + digits > text.size()) return -1;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Tries the four-digit form, then the two-digit one. If neither is complete, the "%" is copied and
// reading goes on with the next unit.
OleVariant Unescape(Args a) {
  if (AnyNull(a, 1)) return OleVariant::Null();
  std::u16string text = WideText(a[0]);
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%') {
      int wide = text.size() > i + 1 && text[i + 1] == u'u' ? HexAt(text, i + 2, 4) : -1;
      if (wide >= 0) {
        result += static_cast<char16_t>(wide);
        // With the loop's own step this passes all six units of "%uXXXX"; the shorter form adds 2
        // to pass three.
        i += 5;
        continue;
      }
      int narrow = HexAt(text, i + 1, 2);
      if (narrow >= 0) {
        result += static_cast<char16_t>(narrow);
        i += 2;
        continue;
      }
    }
    result += text[i];  // a malformed escape stays as it is
  }
  return FromWide(result);
}

constexpr VBBuiltin kBuiltins[] = {
    {"Len", 1, 1, Len},         {"Left", 2, 2, Left},       {"Right", 2, 2, Right},
    {"Mid", 2, 3, Mid},         {"InStr", 2, 4, InStr},     {"InStrRev", 2, 4, InStrRev},
    {"Replace", 3, 6, Replace}, {"Split", 1, 4, Split},     {"Join", 1, 2, Join},
    {"UCase", 1, 1, UCase},     {"LCase", 1, 1, LCase},     {"Trim", 1, 1, Trim},
    {"LTrim", 1, 1, LTrim},     {"RTrim", 1, 1, RTrim},     {"Space", 1, 1, Space},
    {"String", 2, 2, StringOf}, {"StrComp", 2, 3, StrComp}, {"StrReverse", 1, 1, StrReverse},
    {"Chr", 1, 1, Chr},         {"ChrW", 1, 1, ChrW},       {"Asc", 1, 1, Asc},
    {"AscW", 1, 1, AscW},       {"Escape", 1, 1, Escape},   {"Unescape", 1, 1, Unescape},
};

}  // namespace

// The span refers to a constant table with static storage, so it stays valid for the whole run.
std::span<const VBBuiltin> StringBuiltins() {
  return kBuiltins;
}

}  // namespace qs::vbscript
