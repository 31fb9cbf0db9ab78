// The access log line: what a client sends reaches it only escaped.
#include "platform/httpd/AccessLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace qs {
namespace {

using std::chrono::microseconds;

std::string LineFor(std::string_view method, std::string_view path) {
  return AccessLogLine({"127.0.0.1", method, path, 200, 12, microseconds(1500), "hse=1", ""});
}

TEST(AccessLog, TheMethodAndThePathAreEscaped) {
  const struct Case {
    std::string method, path, request;
  } cases[] = {
      {"GET", "/quillstead/It", "GET /quillstead/It"},
      {"G\x1B[2J\x1B[1;1HET", "/", "G\\x1B[2J\\x1B[1;1HET /"},
      {"A\"B\\C", "/", "A\\\"B\\\\C /"},
      {"DEL\x7F", "/", "DEL\\x7F /"},
      {"C\rR", "/", "C\\x0DR /"},
      {"\xC3\xA9\x9B", "/", "\\xC3\\xA9\\x9B /"},
      {"GET", "/a\\b\"c d\x1B\xC3\xA9%", "GET /a%5Cb%22c%20d%1B%C3%A9%25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineFor(c.method, c.path), "127.0.0.1 \"" + c.request + "\" 200 12 1.5ms hse=1")
        << c.request;
  }
}

// Whatever the method and the path hold, the line is printable ASCII in which only the two
// quotes around the request are not escaped.
TEST(AccessLog, NoByteOfTheRequestLeavesItsQuotes) {
  std::string everyByte;
  for (int code = 0; code < 256; ++code) everyByte += static_cast<char>(code);
  const std::string line = LineFor(everyByte, everyByte);
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    ASSERT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int(byte) << " at " << i;
  }
  int quotes = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;  // the escaped character
    } else if (line[i] == '"') {
      ++quotes;
    }
  }
  EXPECT_EQ(quotes, 2) << line;
}

}  // namespace
}  // namespace qs
