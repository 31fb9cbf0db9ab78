// Clients that never return the session cookie, against the real server with a small limit of
// sessions on probation: the server keeps only the newest sessions nobody came back to, while a
// browser that returns its cookie keeps its session throughout.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

constexpr int kProbation = 50;

// The "VellSessionID=..." pair of the response's Set-Cookie header.
std::string SessionCookieOf(const TestResponse& response) {
  const std::string header = response.Header("Set-Cookie");
  return header.substr(0, header.find(';'));
}

// A GET of the upload page, sending the cookie pair when there is one; the cookie it answers.
std::string GetPage(uint16_t port, const std::string& cookie = {}) {
  const TestResponse response =
      Fetch(port, GetRequest("/quillstead/It", cookie.empty() ? "" : "Cookie: " + cookie + "\r\n"));
  EXPECT_EQ(response.status, 200);
  const std::string answered = SessionCookieOf(response);
  EXPECT_TRUE(answered.starts_with("VellSessionID=%7b")) << answered;
  return answered;
}

TEST(SessionFloodTest, OnlyTheNewestUnreturnedSessionsAreKeptAndAReturningBrowserKeepsItsOwn) {
  ServerProcess server({}, {"QUILLSTEAD_PROBATION_SESSIONS=" + std::to_string(kProbation)},
                       QS_EXTENSION);
  const uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();

  const std::string returning = GetPage(port);
  ASSERT_EQ(GetPage(port, returning), returning);
  std::vector<std::string> flood;
  for (int i = 0; i < 4 * kProbation; ++i) flood.push_back(GetPage(port));
  EXPECT_EQ(GetPage(port, returning), returning) << "through the flood";

  // The newest kProbation sessions are still there, every older one has ended: a request
  // with its cookie gets a new session. The kept one goes first, as coming back takes it off
  // probation and the new session of an ended one takes its place there.
  const size_t oldestKept = flood.size() - kProbation;
  EXPECT_EQ(GetPage(port, flood[oldestKept]), flood[oldestKept]);
  EXPECT_NE(GetPage(port, flood[oldestKept - 1]), flood[oldestKept - 1]);
  EXPECT_NE(GetPage(port, flood.front()), flood.front());
  EXPECT_EQ(GetPage(port, returning), returning);

  EXPECT_EQ(server.Stop(SIGTERM), 0) << server.Output();
  EXPECT_EQ(server.Output().find("Sanitizer"), std::string::npos) << server.Output();
}

}  // namespace
}  // namespace qs::test
