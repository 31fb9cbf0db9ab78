/*
 * Checks the answer sent for an exception that ended a request: AnswerServerError turns an
 * exception_ptr into a status line, a header block and an HTML page, written through the control
 * block of a fake server. The expected page and headers are built here by Page and Header, the
 * length being taken from the page. The last two tests have the server refuse the header or the
 * body, to pin down where the answer stops.
 */
#include "hosts/extension/ServerErrorAnswer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/web/WebExceptions.h"
#include "tests/platform/isapi/FakeIsapiServer.h"

namespace qs::test {
namespace {

std::string Page(const std::string& className, const std::string& message) {
  return "<html><title>Internal Server Error 500</title>\r\n"
         "<h1>Internal Server Error 500</h1><hr>\r\n"
         "Exception: " +
         className +
         "<br>\r\n"
         "Message: " +
         message + "<br></html>\r\n";
}

std::string Header(size_t length) {
  return "Content-Type: text/html\r\nContent-Length: " + std::to_string(length) +
         "\r\nContent:\r\n\r\n";
}

TEST(ServerErrorAnswerTest, AnswersWithThe500PageNamingTheException) {
  // The status line carries the message unescaped but with CR and LF each turned into a space, so
  // it stays one line; the page escapes "<" and "&" and keeps line breaks. "a<b>&amp;" therefore
  // appears in the page as "a&lt;b>&amp;amp;". A thrown 7 has a type name but no message.
  struct Case {
    std::exception_ptr error;
    std::string status;
    std::string page;
  } cases[] = {
      {std::make_exception_ptr(EWebBrokerException("No data modules registered")),
       "500 No data modules registered", Page("EWebBrokerException", "No data modules registered")},
      {std::make_exception_ptr(EWebBrokerException("a<b>&amp;")), "500 a<b>&amp;",
       Page("EWebBrokerException", "a&lt;b>&amp;amp;")},
      {std::make_exception_ptr(std::runtime_error("two\r\nlines")), "500 two  lines",
       Page("std::runtime_error", "two\r\nlines")},
      {std::make_exception_ptr(7), "500 ", Page("int", "")},
  };
  for (const Case& c : cases) {
    FakeIsapiServer server;
    AnswerServerError(server.Block(), c.error);
    EXPECT_EQ(server.Block().dwHttpStatusCode, 500u);
    EXPECT_EQ(server.HeaderCount(), 1);
    EXPECT_EQ(server.Status(), c.status);
    EXPECT_EQ(server.Header(), Header(c.page.size()));
    EXPECT_EQ(server.Written(), c.page);
  }
}

TEST(ServerErrorAnswerTest, AServerThatRefusesTheHeaderGetsNoBody) {
  FakeIsapiServer server;
  server.RefuseHeader();
  AnswerServerError(server.Block(), std::make_exception_ptr(EWebBrokerException("x")));
  EXPECT_EQ(server.Block().dwHttpStatusCode, 500u);
  EXPECT_EQ(server.WriteCount(), 0);
}

TEST(ServerErrorAnswerTest, AServerThatRefusesTheBodyRaisesNothing) {
  FakeIsapiServer server;
  server.RefuseWrites();
  AnswerServerError(server.Block(), std::make_exception_ptr(EWebBrokerException("x")));
  EXPECT_EQ(server.HeaderCount(), 1);
  // The body is tried once and not repeated after the refusal.
  EXPECT_EQ(server.WriteCount(), 1);
}

}  // namespace
}  // namespace qs::test
