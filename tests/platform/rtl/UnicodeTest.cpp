#include "platform/rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

// Each malformed sequence becomes one U+FFFD for each of its maximal subparts: the lead with
// the continuation bytes that fit it, or a byte that starts nothing. The byte that does not
// fit is read anew.
TEST(Unicode, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  const std::string R = "\xEF\xBF\xBD";
  const struct Case {
    const char* what;
    std::string bytes;
    std::string repaired;
  } cases[] = {
      {"ASCII", "plain.txt", "plain.txt"},
      {"empty", "", ""},
      {"valid two, three and four bytes",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
       "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"NUL and controls are valid", std::string("a\0\x1B", 3), std::string("a\0\x1B", 3)},
      {"overlong two bytes", "\xC0\xAF", R + R},
      {"overlong two bytes, highest", "\xC1\xBF", R + R},
      {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
      {"overlong four bytes", "\xF0\x80\x80\xAF", R + R + R + R},
      {"high surrogate", "\xED\xA0\x80", R + R + R},
      {"low surrogate", "\xED\xBF\xBF", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"lead above F4", "\xF5\x80\x80\x80", R + R + R + R},
      {"truncated three bytes", "\xE2\x82", R},
      {"truncated four bytes before ASCII",
       "\xF0\x9F\x98"
       "a",
       R + "a"},
      {"truncated before a valid sequence", "\xE2\xC3\xA9", R + "\xC3\xA9"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
      {"six-byte lead", "\xFC\x84\x80\x80\x80\x80", R + R + R + R + R + R},
      {"FE and FF", "x\xFE\xFFy", "x" + R + R + "y"},
      {"lone continuation bytes", "\x80\xBF", R + R},
      {"the Unicode standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceInvalidUtf8(c.bytes), c.repaired) << c.what;
}

// The conversion to wide strings reads malformed sequences the same way.
TEST(Unicode, WideTextCountsReplacementsTheSameWay) {
  EXPECT_EQ(Utf8ToUtf16("\xE0\x80\xE2\x82\xAC\xED\xA0\x80"
                        "a"),
            u"\xFFFD\xFFFD\x20AC\xFFFD\xFFFD\xFFFD"
            "a");
}

}  // namespace
}  // namespace qs
