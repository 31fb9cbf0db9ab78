/*
 * Checks how a request reads its control block. Each test sets up a fake server, builds a
 * TISAPIRequest on its block and compares what the request returns, or how often it called back.
 * Fields come from the block or, through GetServerVariable, from the server's variables. The body
 * is complete once the constructor returns: it is either a view of the pre-read data or gathered
 * through ReadClient, and a body that cannot be completed makes the constructor raise.
 */
#include "platform/isapi/IsapiRequest.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/isapi/FakeIsapiServer.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// Bytes for a body in which a lost, repeated or shifted piece shows. They start 7, 38, 69 and wrap
// at 256, so index 9 gives 286 & 255 = 30; as 31 is odd, the sequence repeats only after 256
// bytes.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  return bytes;
}

TEST(IsapiRequestTest, VariablesComeFromTheBlockAndTheServerVariables) {
  FakeIsapiServer server;
  server.SetMethod("POST");
  server.SetQuery("a=1&b=%20");
  server.SetPathInfo("/It");
  server.SetPathTranslated("/srv/www/It");
  server.SetContentType("application/x-www-form-urlencoded");
  server.SetVariable("URL", "/quillstead/It");
  server.SetVariable("HTTP_USER_AGENT", "Mozilla/4.0 (compatible; MSIE 6.0)");
  server.SetVariable("HTTP_COOKIE", "VellSessionID=%7bX%7d");
  server.SetVariable("HTTP_IF_MODIFIED_SINCE", "Sun, 06 Nov 1994 08:49:37 GMT");
  server.SetVariable("REMOTE_HOST", "127.0.0.2");
  server.SetVariable("SERVER_PORT", "8080");
  server.SetBody("x=1", 3);
  TISAPIRequest request(server.Block());

  // These are the raw texts, still encoded as they were sent. A header that was not set, such as
  // the referer, reads as empty and is no error. Protocol, host, remote address and script name
  // are the fake's defaults.
  const std::pair<int, std::string> expected[] = {
      {rvMethod, "POST"},
      {rvProtocolVersion, "HTTP/1.1"},
      {rvURL, "/quillstead/It"},
      {rvQuery, "a=1&b=%20"},
      {rvPathInfo, "/It"},
      {rvPathTranslated, "/srv/www/It"},
      {rvHost, "127.0.0.1"},
      {rvIfModifiedSince, "Sun, 06 Nov 1994 08:49:37 GMT"},
      {rvReferer, ""},
      {rvUserAgent, "Mozilla/4.0 (compatible; MSIE 6.0)"},
      {rvContentType, "application/x-www-form-urlencoded"},
      {rvContentLength, "3"},
      {rvRemoteAddr, "127.0.0.1"},
      {rvRemoteHost, "127.0.0.2"},
      {rvScriptName, "/quillstead"},
      {rvServerPort, "8080"},
      {rvContent, "x=1"},
      {rvCookie, "VellSessionID=%7bX%7d"},
      {rvAuthorization, ""},
  };
  for (const auto& [index, value] : expected)
    EXPECT_EQ(request.GetStringVariable(index), value) << "variable " << index;
  EXPECT_EQ(request.MethodType(), mtPost);
  EXPECT_EQ(request.ServerPort(), 8080);
  EXPECT_EQ(request.IfModifiedSince(), EncodeDateTime(1994, 11, 6, 8, 49, 37, 0));
  // The field lists decode what the raw variables keep: %20 becomes a space, and %7bX%7d becomes
  // {X}.
  EXPECT_EQ(request.QueryFields().Values("b"), " ");
  EXPECT_EQ(request.CookieFields().Values("VellSessionID"), "{X}");
}

TEST(IsapiRequestTest, HeadersByNameAreTheirHttpVariables) {
  FakeIsapiServer server;
  server.SetVariable("HTTP_X_FORWARDED_FOR", "10.1.2.3");
  TISAPIRequest request(server.Block());
  // A name is looked up without regard to case: it is put in upper case, its dashes become
  // underscores and HTTP_ goes in front, giving HTTP_X_FORWARDED_FOR.
  EXPECT_EQ(request.GetFieldByName("X-Forwarded-For"), "10.1.2.3");
  EXPECT_EQ(request.GetFieldByName("x-forwarded-for"), "10.1.2.3");
  EXPECT_EQ(request.GetFieldByName("X-Missing"), "");
}

// The first call offers 256 bytes; a longer value takes a second call with the size the server
// asked for.
TEST(IsapiRequestTest, ServerVariablesFollowTheBufferSizeProtocol) {
  // The terminator counts: 255 characters need 256 bytes and fit the first call, 256 need 257 and
  // take a second. The exact counts also show that the constructor asks for no variable.
  const std::pair<size_t, int> cases[] = {{0, 1}, {255, 1}, {256, 2}, {10000, 2}};
  for (const auto& [length, calls] : cases) {
    FakeIsapiServer server;
    std::string cookie(length, 'c');
    server.SetVariable("HTTP_COOKIE", cookie);
    TISAPIRequest request(server.Block());
    EXPECT_EQ(request.Cookie(), cookie) << length;
    EXPECT_EQ(server.VariableCalls(), calls) << length;
  }
}

TEST(IsapiRequestTest, AFailingServerVariableIsEmpty) {
  FakeIsapiServer server;
  server.FailVariables(ERROR_INVALID_PARAMETER);
  TISAPIRequest request(server.Block());
  EXPECT_EQ(request.ScriptName(), "");
  // Only a buffer that is too small is worth another call; for a different error the request gives
  // up after the first.
  EXPECT_EQ(server.VariableCalls(), 1);
}

TEST(IsapiRequestTest, AWholePreReadBodyIsAViewOfTheBlocksData) {
  FakeIsapiServer server;
  server.SetBody(Pattern(100000), 100000);
  EXTENSION_CONTROL_BLOCK& ecb = server.Block();
  TISAPIRequest request(ecb);
  // The same address proves that nothing was copied, so the block's data must outlive the request.
  EXPECT_EQ(static_cast<const void*>(request.Content().data()), ecb.lpbData);
  EXPECT_EQ(request.Content(), Pattern(100000));
  EXPECT_EQ(request.ContentLength(), 100000);
  EXPECT_EQ(server.ReadCalls(), 0);
}

// A large body the server keeps mapped is given back behind its readers: the request asks
// once whether the server can, and then passes on the ranges readers are done with.
TEST(IsapiRequestTest, AMappedBodyIsReleasedThroughTheServer) {
  // Large enough for releases to be considered, with a tail of 100 bytes that fills no step.
  const size_t size = 3 * kReleaseStep + 100;
  for (bool mapped : {true, false}) {
    FakeIsapiServer server;
    server.SetBody(Pattern(size), size);
    if (mapped) server.AcceptReleases();
    TISAPIRequest request(server.Block());
    // The constructor has put its question, a range of length zero, before a reader released
    // anything.
    ASSERT_EQ(server.Releases().size(), 1u);
    EXPECT_EQ(server.Releases()[0].length, 0u);
    // Releases the second and third step. The server is told the offset within the body, not an
    // address.
    ReleaseMemory(request.Content().substr(kReleaseStep, 2 * kReleaseStep));
    if (mapped) {
      ASSERT_EQ(server.Releases().size(), 2u);
      EXPECT_EQ(server.Releases()[1].offset, kReleaseStep);
      EXPECT_EQ(server.Releases()[1].length, 2 * kReleaseStep);
    } else {
      // The fake records refused requests too, so a count that stays at one means that no second
      // request was made.
      EXPECT_EQ(server.Releases().size(), 1u) << "a server that cannot is not asked again";
    }
  }
  // A small body is not worth it, and the server is not asked.
  FakeIsapiServer small;
  small.SetBody(Pattern(1000), 1000);
  small.AcceptReleases();
  TISAPIRequest request(small.Block());
  ReleaseMemory(request.Content());
  EXPECT_TRUE(small.Releases().empty());
}

TEST(IsapiRequestTest, TheRestOfTheBodyIsReadThroughReadClient) {
  // The pairs are the pre-read size and the most ReadClient gives per call. They cover no pre-read
  // data, at least 15 short reads for the remaining 99990 bytes, a single missing byte, and a
  // limit larger than the body.
  const std::pair<size_t, size_t> cases[] = {{0, 4096}, {10, 7000}, {99999, 1}, {50, 1000000}};
  for (const auto& [preRead, piece] : cases) {
    FakeIsapiServer server;
    server.SetBody(Pattern(100000), preRead, piece);
    TISAPIRequest request(server.Block());
    EXPECT_EQ(request.Content(), Pattern(100000)) << preRead << " " << piece;
    EXPECT_EQ(request.ContentLength(), 100000);
    EXPECT_GT(server.ReadCalls(), 0);
  }
}

TEST(IsapiRequestTest, ABodyThatEndsEarlyIsAReadError) {
  for (bool failRead : {false, true}) {
    FakeIsapiServer server;
    server.SetBody(Pattern(1000), 100);
    // The block still announces 1000 bytes, but 100 pre-read and 500 read make 600. The next call
    // then gives either zero bytes or FALSE, and both must end in the same error instead of a
    // short body or an endless loop.
    server.CutBodyAfter(500, failRead);
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { TISAPIRequest request(server.Block()); }),
              "Stream read error");
  }
}

TEST(IsapiRequestTest, ContentFieldsSplitAPostedForm) {
  FakeIsapiServer server;
  server.SetMethod("POST");
  // The pre-read part ends inside the first field name, after "__FOR", so the form can be split
  // only once both parts are joined.
  server.SetBody("__FORMNAME=It&name=a+b", 5);
  TISAPIRequest request(server.Block());
  EXPECT_EQ(request.ContentFields().Values("__FORMNAME"), "It");
  EXPECT_EQ(request.ContentFields().Values("name"), "a b");
}

}  // namespace
}  // namespace qs::test
