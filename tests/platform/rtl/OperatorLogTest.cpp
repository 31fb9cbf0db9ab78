#include "platform/rtl/OperatorLog.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

// A client controls paths and file names: nothing of them may end the line, pass for the
// quoting around them or reach the terminal as a control, not even a C1 control in UTF-8.
TEST(OperatorLog, QuotedTextCannotEndTheLineOrItsQuotes) {
  const struct Case {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"/quillstead/It", "\"/quillstead/It\""},
      {"a\r\nb", "\"a\\x0D\\x0Ab\""},
      {std::string("nul\0tab\tesc\x1b"
                   "del\x7f",
                   16),
       "\"nul\\x00tab\\x09esc\\x1Bdel\\x7F\""},
      {"say \"hi\" c:\\x\\", "\"say \\\"hi\\\" c:\\\\x\\\\\""},
      {"caf\xc3\xa9", "\"caf\\xC3\\xA9\""},
      {"csi\x9b"
       "31m u+9b\xc2\x9b"
       "31m bad\xff",
       "\"csi\\x9B31m u+9b\\xC2\\x9B31m bad\\xFF\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteLogText(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace qs
