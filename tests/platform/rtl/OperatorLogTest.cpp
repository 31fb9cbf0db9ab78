#include "platform/rtl/OperatorLog.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

// A client controls paths and file names: nothing of them may end the line or pass for the
// quoting around them.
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
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteLogText(c.text), c.quoted) << c.text;
}

}  // namespace
}  // namespace qs
