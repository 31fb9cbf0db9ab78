/*
 * Checks how TISAPIRequest answers from an extension control block: variables, headers, the body
 * and the posted form. A test sets up the fake server completely before it builds the request from
 * Block(), because the request can turn to the server while it is constructed. The fake's call
 * counters then show where an answer came from: ReadCalls stays 0 while no more of the body is
 * fetched, and VariableCalls counts the trips for server variables.
 */
#include "platform/isapi/IsapiRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/platform/isapi/FakeIsapiServer.h"
#include "tests/support/ErrorMessage.h"

namespace qs::test {
namespace {

// As 31 is odd, the sequence 7, 38, 69, ... passes through all 256 byte values before it repeats.
// Bodies therefore hold zero bytes and bytes above 127, and a piece put in the wrong place shows
// unless it is off by a multiple of 256.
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

  // Variables the server does not know, here the referer and the authorization, are expected as
  // empty strings and not as errors. The query and the cookie are expected as sent, still encoded;
  // decoding is left to the field lists checked below.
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
  // The GMT time is taken as it stands, without a shift to local time: 08:49:37 stays hour 8.
  EXPECT_EQ(request.IfModifiedSince(), EncodeDateTime(1994, 11, 6, 8, 49, 37, 0));
  EXPECT_EQ(request.QueryFields().Values("b"), " ");
  EXPECT_EQ(request.CookieFields().Values("VellSessionID"), "{X}");
}

// The name is put in upper case, its dashes become underscores and HTTP_ goes in front, so
// X-Forwarded-For is looked up as HTTP_X_FORWARDED_FOR and the case of the asked name does not
// matter.
TEST(IsapiRequestTest, HeadersByNameAreTheirHttpVariables) {
  FakeIsapiServer server;
  server.SetVariable("HTTP_X_FORWARDED_FOR", "10.1.2.3");
  TISAPIRequest request(server.Block());
  EXPECT_EQ(request.GetFieldByName("X-Forwarded-For"), "10.1.2.3");
  EXPECT_EQ(request.GetFieldByName("x-forwarded-for"), "10.1.2.3");
  EXPECT_EQ(request.GetFieldByName("X-Missing"), "");
}

// The first call offers 256 bytes; a longer value takes a second call with the size the server
// asked for.
TEST(IsapiRequestTest, ServerVariablesFollowTheBufferSizeProtocol) {
  // Pairs of value length and expected calls. The terminating zero counts too: 255 characters need
  // 256 bytes and just fit, 256 characters need 257 and cost a second call.
  const std::pair<size_t, int> cases[] = {{0, 1}, {255, 1}, {256, 2}, {10000, 2}};
  for (const auto& [length, calls] : cases) {
    FakeIsapiServer server;
    std::string cookie(length, 'c');
    server.SetVariable("HTTP_COOKIE", cookie);
    TISAPIRequest request(server.Block());
    EXPECT_EQ(request.Cookie(), cookie) << length;
    // The count includes the construction of the request, which therefore must not ask for
    // variables itself.
    EXPECT_EQ(server.VariableCalls(), calls) << length;
  }
}

TEST(IsapiRequestTest, AFailingServerVariableIsEmpty) {
  FakeIsapiServer server;
  server.FailVariables(ERROR_INVALID_PARAMETER);
  TISAPIRequest request(server.Block());
  EXPECT_EQ(request.ScriptName(), "");
  // One call only: an error other than a buffer that is too small is not tried again.
  EXPECT_EQ(server.VariableCalls(), 1);
}

TEST(IsapiRequestTest, AWholePreReadBodyIsAViewOfTheBlocksData) {
  FakeIsapiServer server;
  server.SetBody(Pattern(100000), 100000);
  EXTENSION_CONTROL_BLOCK& ecb = server.Block();
  TISAPIRequest request(ecb);
  // Comparing addresses proves that nothing was copied, so the block's data has to outlive the
  // request and the views taken from it.
  EXPECT_EQ(static_cast<const void*>(request.Content().data()), ecb.lpbData);
  EXPECT_EQ(request.Content(), Pattern(100000));
  EXPECT_EQ(request.ContentLength(), 100000);
  EXPECT_EQ(server.ReadCalls(), 0);
}

// A large body the server keeps mapped is given back behind its readers: the request asks
// once whether the server can, and then passes on the ranges readers are done with.
TEST(IsapiRequestTest, AMappedBodyIsReleasedThroughTheServer) {
  const size_t size = 3 * kReleaseStep + 100;
  for (bool mapped : {true, false}) {
    FakeIsapiServer server;
    server.SetBody(Pattern(size), size);
    if (mapped) server.AcceptReleases();
    TISAPIRequest request(server.Block());
    // The question was already asked while the request was constructed, as a range of length 0.
    ASSERT_EQ(server.Releases().size(), 1u);
    EXPECT_EQ(server.Releases()[0].length, 0u);
    // The view begins one step into the body and reaches the server as an offset from the body's
    // start, with a length of two whole steps.
    ReleaseMemory(request.Content().substr(kReleaseStep, 2 * kReleaseStep));
    if (mapped) {
      ASSERT_EQ(server.Releases().size(), 2u);
      EXPECT_EQ(server.Releases()[1].offset, kReleaseStep);
      EXPECT_EQ(server.Releases()[1].length, 2 * kReleaseStep);
    } else {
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
  // Pairs of bytes pre-read and the most one ReadClient call returns: nothing pre-read, pieces
  // that do not divide the rest evenly, a single missing byte, and a server that could return more
  // than the 99950 bytes still due.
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
    // The server gives 100 + 500 of the 1000 bytes, then either reports 0 bytes or fails. Both
    // must end in the same error, or a truncated body would pass for a whole one.
    server.CutBodyAfter(500, failRead);
    TISAPIRequest request(server.Block());
    // The length is the declared one and needs no reading, so the error comes only when the
    // content is asked for.
    EXPECT_EQ(request.ContentLength(), 1000);
    EXPECT_EQ(ErrorMessageOf<EReadError>([&] { request.Content(); }), "Stream read error");
  }
}

// A body as a browser posts two files and a field, and what each part holds.
struct PostedForm {
  // The delimiter lines of the body carry this boundary after two dashes, so the two must be
  // changed together.
  std::string contentType = "multipart/form-data; boundary=XyZ";
  std::string body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"FileUpload\"; filename=\"a.bin\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\nfile one\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"FileUpload2\"; filename=\"b.txt\"\r\n"
      "Content-Type: text/plain\r\n\r\nsecond\r\n--XyZ--\r\n";
};

TEST(IsapiRequestTest, TheServersPartsAreTheFormAndTheBodyIsReadOnlyWhenAsked) {
  PostedForm posted;
  FakeIsapiServer server;
  server.SetMethod("POST");
  server.SetContentType(posted.contentType);
  // With only 20 bytes pre-read and 7 a call, any look at the whole body would show in ReadCalls.
  server.SetBody(posted.body, 20, 7);
  // The first file lies in a file of its own, the rest in the server's memory.
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("file one", file);
  // Without the flush the bytes could still lie in the stdio buffer while the table promises 8
  // bytes in the file.
  std::fflush(file);
  const std::string note = "hello", second = "second";
  // The entry keeps pointers, not copies, so the strings passed in must outlive the table. A null
  // file name marks a plain field, and hFile -1 a part whose bytes lie in memory.
  auto entry = [](const char* name, const char* fileName, const char* type) {
    HSE_MULTIPART_PART part{};
    part.pszName = name;
    part.cchName = static_cast<DWORD>(std::strlen(name));
    part.pszFileName = fileName;
    part.cchFileName = fileName ? static_cast<DWORD>(std::strlen(fileName)) : 0;
    part.pszContentType = type;
    part.cchContentType = static_cast<DWORD>(std::strlen(type));
    part.hFile = -1;
    return part;
  };
  std::vector<HSE_MULTIPART_PART> table = {entry("FileUpload", "a.bin", "application/octet-stream"),
                                           entry("note", nullptr, ""),
                                           entry("FileUpload2", "b.txt", "text/plain")};
  table[0].hFile = ::fileno(file);
  table[0].cbData = 8;
  table[1].pbData = reinterpret_cast<const uint8_t*>(note.data());
  table[1].cbData = note.size();
  table[2].pbData = reinterpret_cast<const uint8_t*>(second.data());
  table[2].cbData = second.size();
  server.SetMultipartForm(table, true);

  TISAPIRequest request(server.Block());
  const TMultipartForm* form = request.MultipartForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->complete);
  ASSERT_EQ(form->parts.size(), 3u);
  EXPECT_EQ(form->parts[0].name, "FileUpload");
  EXPECT_EQ(form->parts[0].fileName, "a.bin");
  EXPECT_EQ(form->parts[0].contentType, "application/octet-stream");
  EXPECT_EQ(form->parts[0].fd, ::fileno(file));
  EXPECT_EQ(form->parts[0].size, 8u);
  // No file name at all, which differs from an empty one: this part is a field and not a file.
  EXPECT_EQ(form->parts[1].fileName, std::nullopt);
  EXPECT_EQ(form->parts[1].data, "hello");
  EXPECT_EQ(form->parts[1].data.data(), note.data());  // the server's bytes, not a copy
  EXPECT_EQ(form->parts[2].data, "second");
  EXPECT_EQ(form->parts[2].fd, -1);
  // The form is kept after the first call, so pointers to it stay good for later callers.
  EXPECT_EQ(request.MultipartForm(), form);
  EXPECT_EQ(request.ContentLength(), static_cast<int64_t>(posted.body.size()));
  EXPECT_EQ(server.ReadCalls(), 0);
  // Asked for, the body is read whole, byte for byte.
  EXPECT_EQ(request.Content(), posted.body);
  EXPECT_GT(server.ReadCalls(), 0);
  std::fclose(file);
}

// The fake has no table here and refuses the request for one, so the form must come from the body
// itself, read in pieces of up to 50 bytes.
TEST(IsapiRequestTest, WithoutTheServersPartsTheBodyIsParsedOnce) {
  PostedForm posted;
  FakeIsapiServer server;
  server.SetMethod("POST");
  server.SetContentType(posted.contentType);
  server.SetBody(posted.body, 0, 50);
  TISAPIRequest request(server.Block());
  const TMultipartForm* form = request.MultipartForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->complete);
  ASSERT_EQ(form->parts.size(), 3u);
  EXPECT_EQ(form->parts[0].data, "file one");
  EXPECT_EQ(form->parts[0].fd, -1);
  EXPECT_EQ(form->parts[2].fileName, "b.txt");
  const int reads = server.ReadCalls();
  EXPECT_GT(reads, 0);
  // The second call must return the kept form; the unchanged read count shows that the body was
  // not fetched again.
  EXPECT_EQ(request.MultipartForm(), form);
  EXPECT_EQ(server.ReadCalls(), reads);
}

TEST(IsapiRequestTest, ContentFieldsSplitAPostedForm) {
  FakeIsapiServer server;
  server.SetMethod("POST");
  // Only "__FOR" of the 22 bytes is pre-read, so the fields come out right only if the rest is
  // fetched before splitting. In a value, "+" stands for a space.
  server.SetBody("__FORMNAME=It&name=a+b", 5);
  TISAPIRequest request(server.Block());
  EXPECT_EQ(request.ContentFields().Values("__FORMNAME"), "It");
  EXPECT_EQ(request.ContentFields().Values("name"), "a b");
}

}  // namespace
}  // namespace qs::test
