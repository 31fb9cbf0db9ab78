// What the end-to-end suites of test extensions share: one isapi-httpd for the whole suite,
// with one extension worker (so that every request goes through the same module list and
// whatever one request left behind would show in the next) and no client files, and the
// checks of the page texts it answers with.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {

// The text between the first `before` and the next `after`; "(missing)" without them.
inline std::string Between(const std::string& text, std::string_view before,
                           std::string_view after) {
  const size_t start = text.find(before);
  if (start == std::string::npos) return "(missing)";
  const size_t from = start + before.size();
  const size_t end = text.find(after, from);
  return end == std::string::npos ? "(missing)" : text.substr(from, end - from);
}

// Stops the server with SIGTERM: it exits with 0 and without a sanitizer report.
inline void ExpectCleanStop(ServerProcess& server) {
  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  const std::string output = server.Output();
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

class PageServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess({"--workers", "1", "--client-files", ""});
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    ExpectCleanStop(*server_);
    delete server_;
  }
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  static inline ServerProcess* server_ = nullptr;
  static inline uint16_t port_ = 0;
};

}  // namespace qs::test
