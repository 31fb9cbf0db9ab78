/*
 * Pins down the Format function through two tables, one of accepted formats with their exact
 * output and one of calls that must raise EConvertError. The rows hold callables rather than
 * finished strings, so formatting happens inside the loops; for the second table this lets each
 * exception be caught and matched to its row. The rows cover argument order, width, precision, and
 * the match between conversion letter and argument type.
 */
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

struct Case {
  std::function<std::string()> format;
  const char* expected;
};

TEST(FormatTest, Placeholders) {
  // Captured by reference in one of the rows, so it has to stay alive until the loop has run.
  const std::string owned = "owned";
  // An index also moves the running position: in "%1:s %s %0:s %s" the arguments a, b, c give b,
  // then c, then a, then b. Precision applies before width, so 7 under "%6.3d" becomes "007" and
  // is then padded to six characters. Width never cuts text, whereas the precision of %s does. A
  // star takes its number from the argument list ahead of the value, as in 6, 3, 5 for "%*.*d".
  // For %u the argument's type decides the range: -1 gives 4294967295 as int but
  // 18446744073709551615 as int64_t.
  const Case cases[] = {
      {[] { return Format("plain text"); }, "plain text"},
      {[] { return Format("%s", {"abc"}); }, "abc"},
      {[&] { return Format("<%s>", {owned}); }, "<owned>"},
      {[] { return Format("%s", {std::string_view("view")}); }, "view"},
      {[] {
         return Format("%s|%s", {"", "b"});
       },
       "|b"},
      {[] { return Format("%d", {-42}); }, "-42"},
      {[] { return Format("%d", {std::numeric_limits<int64_t>::min()}); }, "-9223372036854775808"},
      {[] { return Format("%.5d", {-42}); }, "-00042"},
      {[] { return Format("%u", {-1}); }, "4294967295"},
      {[] { return Format("%u", {int64_t{-1}}); }, "18446744073709551615"},
      {[] { return Format("%u", {3000000000u}); }, "3000000000"},
      {[] { return Format("%x", {255}); }, "FF"},
      {[] { return Format("%x", {-1}); }, "FFFFFFFF"},
      {[] { return Format("%.2x", {10}); }, "0A"},
      {[] { return Format("%.2x", {0x1FF}); }, "1FF"},
      {[] { return Format("%.8x", {0xBEEF}); }, "0000BEEF"},
      {[] {
         return Format("%0:s=%1:u (%1:x)", {"size", 255u});
       },
       "size=255 (FF)"},
      {[] {
         return Format("%0:s-%1:s-%0:s", {"a", "b"});
       },
       "a-b-a"},
      {[] {
         return Format("%1:s %s %0:s %s", {"a", "b", "c"});
       },
       "b c a b"},
      {[] {
         return Format("[%5d][%-5d]", {42, 42});
       },
       "[   42][42   ]"},
      {[] {
         return Format("[%-4s][%4s][%2s]", {"ab", "ab", "abcd"});
       },
       "[ab  ][  ab][abcd]"},
      {[] { return Format("[%6.3d]", {7}); }, "[   007]"},
      {[] { return Format("%.2s", {"abcdef"}); }, "ab"},
      {[] {
         return Format("%1:-4s|", {"a", "b"});
       },
       "b   |"},
      {[] { return Format("%%d %d%%", {5}); }, "%d 5%"},
      {[] {
         return Format("%*d", {5, 42});
       },
       "   42"},
      {[] {
         return Format("%-*d|", {4, 7});
       },
       "7   |"},
      {[] {
         return Format("%.*s", {2, "abc"});
       },
       "ab"},
      {[] {
         return Format("%*.*d", {6, 3, 5});
       },
       "   005"},
      {[] {
         return Format("%S %D %X", {"a", 1, 171});
       },
       "a 1 AB"},
      {[] {
         return Format("%f|%.1f|%.0f", {1.5, 2.26, 2.0});
       },
       "1.50|2.3|2"},
      {[] { return Format("%n", {1234567.891}); }, "1,234,567.89"},
      {[] { return Format("%n", {-123456.0}); }, "-123,456.00"},
      {[] { return Format("%e", {1.5}); }, "1.50000000000000E+000"},
      {[] { return Format("%g", {1.5}); }, "1.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(), c.expected);
}

TEST(FormatTest, MismatchOrMissingArgumentRaises) {
  struct Bad {
    const char* format;
    // Takes the format as a parameter, so that one text in the row serves both the call and the
    // expected message.
    std::function<std::string(const char*)> call;
  };
  // Types are not converted: an integer is refused by %s and %f, and a float by %d. Running out of
  // arguments can be indirect: "%1:s %s" uses index 1 and then wants index 2 of two arguments, and
  // "%*d" with only a 3 spends it on the width. The last rows end before a conversion letter or
  // use an unknown one.
  const Bad cases[] = {
      {"%d", [](const char* f) { return Format(f, {"abc"}); }},
      {"%d", [](const char* f) { return Format(f, {1.5}); }},
      {"%x", [](const char* f) { return Format(f, {"abc"}); }},
      {"%s", [](const char* f) { return Format(f, {5}); }},
      {"%f", [](const char* f) { return Format(f, {5}); }},
      {"%d", [](const char* f) { return Format(f); }},
      {"%s %s", [](const char* f) { return Format(f, {"a"}); }},
      {"%2:s",
       [](const char* f) {
         return Format(f, {"a", "b"});
       }},
      {"%1:s %s",
       [](const char* f) {
         return Format(f, {"a", "b"});
       }},
      {"%*d",
       [](const char* f) {
         return Format(f, {"x", 1});
       }},
      {"%*d", [](const char* f) { return Format(f, {3}); }},
      {"abc%", [](const char* f) { return Format(f, {1}); }},
      {"%5", [](const char* f) { return Format(f, {1}); }},
      {"%q", [](const char* f) { return Format(f, {1}); }},
  };
  for (const Bad& c : cases) {
    try {
      c.call(c.format);
      ADD_FAILURE() << "no EConvertError for " << c.format;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(),
                std::string("Format '") + c.format + "' invalid or incompatible with argument");
    }
  }
}

}  // namespace
}  // namespace qs
