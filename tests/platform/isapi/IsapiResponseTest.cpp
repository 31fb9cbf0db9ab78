/*
 * Checks what a response sends through the control block. The fixture chains a fake server, a
 * request on its block and a response to that request. A test fills the response, sends it, and
 * compares the status text, header block and body bytes the server recorded. The header goes out
 * in one call before the body, which may take many writes, and a refusal of either is raised as a
 * write error.
 */
#include "platform/isapi/IsapiResponse.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/isapi/FakeIsapiServer.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

class IsapiResponseTest : public ::testing::Test {
 protected:
  // The order of declaration is the order of construction: the request needs the block, and the
  // response needs the request.
  FakeIsapiServer server;
  TISAPIRequest request{server.Block()};
  TISAPIResponse response{request};
};

TEST_F(IsapiResponseTest, TheDefaultResponseIsA200HtmlPage) {
  response.SetContent("<p>hi</p>");
  response.SendResponse();
  EXPECT_EQ(server.HeaderCount(), 1);
  EXPECT_EQ(server.Status(), "200 OK");
  EXPECT_EQ(server.Header(), "Content-Type: text/html\r\nContent-Length: 9\r\n\r\n");
  EXPECT_EQ(server.Written(), "<p>hi</p>");
  // Calling Block again refreshes only the request fields, so this is the code the response
  // stored.
  EXPECT_EQ(server.Block().dwHttpStatusCode, 200u);
  EXPECT_TRUE(response.Sent());
}

TEST_F(IsapiResponseTest, HeadersAndCookiesGoInTheHeaderBlock) {
  response.SetStatusCode(404);
  response.SetContentType("text/plain");
  response.SetCustomHeader("Cache-Control", "no-cache");
  TCookie* cookie = response.Cookies().Add();
  cookie->SetName("VellSessionID");
  cookie->SetValue("{A}");
  cookie->SetPath("/quillstead");
  TCookie* second = response.Cookies().Add();
  second->SetName("b");
  second->SetValue("2");
  response.SetContent("gone");
  // The server takes one byte a call, so "gone" needs four writes, each going on where the last
  // one stopped.
  server.LimitWrites(1);
  response.SendResponse();
  EXPECT_EQ(server.Written(), "gone");
  EXPECT_EQ(server.WriteCount(), 4);
  EXPECT_EQ(server.Status(), "404 Not Found");
  // The header block has a fixed order: content type, custom headers, one line for each cookie,
  // then the length. The braces of the cookie value are percent-encoded.
  EXPECT_EQ(server.Header(),
            "Content-Type: text/plain\r\n"
            "Cache-Control: no-cache\r\n"
            "Set-Cookie: VellSessionID=%7bA%7d; path=/quillstead\r\n"
            "Set-Cookie: b=2\r\n"
            "Content-Length: 4\r\n\r\n");
  EXPECT_EQ(server.Block().dwHttpStatusCode, 404u);
}

TEST_F(IsapiResponseTest, AStatusWithoutReasonIsSentAsItsCode) {
  response.SetStatusCode(299);
  response.SendResponse();
  EXPECT_EQ(server.Status(), "299");
  EXPECT_EQ(server.Written(), "");
  // An empty body causes no write at all, not a write of zero bytes.
  EXPECT_EQ(server.WriteCount(), 0);
}

TEST_F(IsapiResponseTest, AContentStreamIsSentWholeFromItsStart) {
  std::string bytes(200000, '\0');
  // The prime period of 251 does not line up with the usual buffer sizes, so a skipped or repeated
  // piece changes the bytes.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  auto stream = std::make_unique<TStringStream>(bytes);
  // The position must not matter: the length and the body both count from the start of the stream.
  stream->SetPosition(1234);
  response.SetContentStream(THandedStream::Owned(std::move(stream)));
  server.LimitWrites(5000);
  response.SendResponse();
  EXPECT_EQ(server.Header(), "Content-Type: text/html\r\nContent-Length: 200000\r\n\r\n");
  EXPECT_EQ(server.Written(), bytes);
  // 200000 bytes at 5000 a call take at least 40 writes. The test expects more, so some writes
  // must be shorter than the limit.
  EXPECT_GT(server.WriteCount(), 40);
}

TEST_F(IsapiResponseTest, ARedirectIsA302WithItsLocationAndCookies) {
  TCookie* cookie = response.Cookies().Add();
  cookie->SetName("a");
  cookie->SetValue("1");
  response.SendRedirect("/quillstead/It");
  EXPECT_EQ(server.Status(), "302 Found");
  EXPECT_EQ(server.Header(),
            "Content-Type: text/html\r\nLocation: /quillstead/It\r\nSet-Cookie: a=1\r\n"
            "Content-Length: 0\r\n\r\n");
  EXPECT_EQ(server.Written(), "");
  EXPECT_EQ(server.Block().dwHttpStatusCode, 302u);
}

TEST_F(IsapiResponseTest, WhatTheServerRefusesIsAWriteError) {
  response.SetContent("x");
  server.RefuseHeader();
  EXPECT_EQ(ErrorMessageOf<EWriteError>([&] { response.SendResponse(); }), "Stream write error");
  // After a refused header the body must not be sent.
  EXPECT_EQ(server.WriteCount(), 0);

  // A second server is needed because the first refuses the header, and the body would never be
  // reached. This one takes the header and fails at the first write.
  FakeIsapiServer refusing;
  refusing.RefuseWrites();
  TISAPIRequest request2(refusing.Block());
  TISAPIResponse response2(request2);
  response2.SetContent("x");
  EXPECT_EQ(ErrorMessageOf<EWriteError>([&] { response2.SendResponse(); }), "Stream write error");
}

}  // namespace
}  // namespace qs::test
