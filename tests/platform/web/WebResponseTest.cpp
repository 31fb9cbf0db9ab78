/*
 * Follows a response from its defaults through headers, cookies and body to the moment it is sent.
 * The tests change the response through its setters and compare either the header list it would
 * produce or, through the Sent accessors of TTestWebResponse, what actually went out. The first
 * send is final: later changes still reach the response object but not the recorded answer. A body
 * is either a string or a stream, and setting a string drops the stream.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Streams.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

class WebResponseTest : public ::testing::Test {
 protected:
  TTestWebRequest request;
  // Bound to the request by reference, so it is declared after it: members are destroyed in
  // reverse order and the request outlives the response.
  TTestWebResponse response{request};
};

TEST_F(WebResponseTest, DefaultsAre200AndTextHtml) {
  EXPECT_EQ(response.StatusCode(), 200);
  EXPECT_EQ(response.ReasonString(), "OK");
  EXPECT_EQ(response.ContentType(), "text/html");
  EXPECT_EQ(response.Content(), "");
  EXPECT_EQ(response.ContentStream(), nullptr);
  EXPECT_FALSE(response.Sent());
  EXPECT_EQ(&response.HTTPRequest(), &request);
  EXPECT_EQ(response.HeaderFields(), (std::vector<THeaderField>{{"Content-Type", "text/html"}}));
}

TEST_F(WebResponseTest, TheSessionCookieHeader) {
  TCookie* cookie = response.Cookies().Add();
  cookie->SetName("VellSessionID");
  cookie->SetValue("{6E39CB2C-D67E-47D4-8829-BBC45982CB91}");
  cookie->SetPath("/scripts/app.dll");
  // The value is encoded, which turns the braces into %7b and %7d, while the path goes out as
  // given. Attributes that were not set leave no trace.
  EXPECT_EQ(cookie->HeaderValue(),
            "VellSessionID=%7b6E39CB2C-D67E-47D4-8829-BBC45982CB91%7d; path=/scripts/app.dll");
  cookie->SetHttpOnly(true);
  cookie->SetSameSite("Lax");
  EXPECT_EQ(cookie->HeaderValue(),
            "VellSessionID=%7b6E39CB2C-D67E-47D4-8829-BBC45982CB91%7d; path=/scripts/app.dll; "
            "HttpOnly; SameSite=Lax");
  // Find ignores case and returns the very cookie that Add handed out, so later changes through
  // either pointer meet.
  EXPECT_EQ(response.Cookies().Find("vellsessionid"), cookie);
  EXPECT_EQ(response.Cookies().Find("other"), nullptr);
}

TEST_F(WebResponseTest, EveryCookieAttributeInOrder) {
  TCookie* cookie = response.Cookies().Add();
  cookie->SetName("a b");
  cookie->SetValue("");
  cookie->SetDomain("example.com");
  cookie->SetPath("/");
  // The time is written as GMT without a shift of zone: 3:04:05 goes in and 03:04:05 comes out.
  cookie->SetExpires(EncodeDateTime(2030, 1, 2, 3, 4, 5, 0));
  cookie->SetSecure(true);
  cookie->SetHttpOnly(true);
  cookie->SetSameSite("Strict");
  EXPECT_EQ(cookie->HeaderValue(),
            "a+b=; domain=example.com; path=/; expires=Wed, 02-Jan-2030 03:04:05 GMT; secure; "
            "HttpOnly; SameSite=Strict");
}

TEST_F(WebResponseTest, HeaderFieldsInOrderAndWithoutLineBreaks) {
  response.SetContentType("text/plain");
  response.SetCustomHeader("Cache-Control", "no-cache");
  // The line break is encoded as %0D%0A, so the text after it stays inside this value instead of
  // becoming a header line.
  response.SetCustomHeader("X-Path", "/a\r\nSet-Cookie: evil=1");
  response.Cookies().Add()->SetName("one");
  response.Cookies().Add()->SetName("two");
  EXPECT_EQ(response.HeaderFields(),
            (std::vector<THeaderField>{{"Content-Type", "text/plain"},
                                       {"Cache-Control", "no-cache"},
                                       {"X-Path", "/a%0D%0ASet-Cookie: evil=1"},
                                       {"Set-Cookie", "one="},
                                       {"Set-Cookie", "two="}}));
  // An empty value removes the header, which leaves X-Path as the one custom header; cookies are
  // kept apart.
  response.SetCustomHeader("Cache-Control", "");
  EXPECT_EQ(response.CustomHeaders().Count(), 1);
}

TEST_F(WebResponseTest, SendsOnce) {
  response.SetContent("<p>hi</p>");
  response.SendResponse();
  response.SetContent("changed");
  response.SendResponse();
  // After a send the redirect has no effect either, so the status checked below stays 200.
  response.SendRedirect("/elsewhere");
  EXPECT_TRUE(response.Sent());
  EXPECT_EQ(response.SentCount(), 1);
  EXPECT_EQ(response.SentStatus(), 200);
  EXPECT_EQ(response.SentContent(), "<p>hi</p>");
  EXPECT_EQ(response.SentHeader("content-type"), "text/html");
}

TEST_F(WebResponseTest, RedirectSends302WithLocation) {
  response.SetContent("dropped");
  // The redirect sends at once, without SendResponse, and discards the body. Braces in the
  // location stay as they are, but the line break is encoded.
  response.SendRedirect("/app/{ID}/It\r\nX: y");
  EXPECT_EQ(response.SentCount(), 1);
  EXPECT_EQ(response.SentStatus(), 302);
  EXPECT_EQ(response.ReasonString(), "Found");
  EXPECT_EQ(response.SentHeader("Location"), "/app/{ID}/It%0D%0AX: y");
  EXPECT_EQ(response.SentContent(), "");
  EXPECT_TRUE(response.Sent());
}

// A stream that tells when it is freed.
class WatchedStream : public TStringStream {
 public:
  WatchedStream(std::string data, bool& freed) : TStringStream(std::move(data)), freed_(freed) {}
  ~WatchedStream() override { freed_ = true; }

 private:
  // The flag lives outside the stream, since it is read after the stream is gone, and it must
  // outlive the stream.
  bool& freed_;
};

TEST_F(WebResponseTest, AContentStreamIsTheBodyAndAnOwnedOneIsFreed) {
  // The fixture's response outlives this local, so the response has to free the stream before the
  // test ends; the destructor would otherwise write to a dead variable.
  bool freed = false;
  response.SetContent("text");
  response.SetContentStream(THandedStream::Owned(std::make_unique<WatchedStream>("bytes", freed)));
  // The stream's 5 bytes count, not the 4 of the text set before it.
  EXPECT_EQ(response.ContentLength(), 5);
  response.SendResponse();
  EXPECT_EQ(response.SentContent(), "bytes");
  EXPECT_FALSE(freed);
  response.SetContent("again");  // drops the stream
  EXPECT_TRUE(freed);
  EXPECT_EQ(response.ContentStream(), nullptr);
  EXPECT_EQ(response.ContentLength(), 5);
}

TEST_F(WebResponseTest, ABorrowedContentStreamStaysWithItsOwner) {
  bool freed = false;
  {
    WatchedStream stream("kept", freed);
    response.SetContentStream(THandedStream::Borrowed(&stream));
    EXPECT_EQ(response.ContentStream(), &stream);
    // An empty THandedStream detaches the borrowed stream before the block ends and destroys it,
    // so the response keeps no dangling pointer.
    response.SetContentStream(THandedStream());
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace qs
