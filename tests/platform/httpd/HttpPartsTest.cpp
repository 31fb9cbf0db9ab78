// The HTTP front's parts on their own: request targets, status and header texts, bodies and
// the client files directory.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/httpd/ClientFiles.h"
#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/HttpServer.h"
#include "platform/httpd/IsapiHeaders.h"
#include "platform/httpd/ListenSocket.h"
#include "platform/httpd/RequestBody.h"
#include "platform/httpd/URLPaths.h"
#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// The target is cut at its first '?', so "/a/b?x=1?y" gives the query "x=1?y". An absolute form
// loses its scheme and host, and a host with nothing after it gives the path "/".
TEST(URLPaths, TargetsSplitAndDecode) {
  struct Case {
    const char* target;
    const char* path;
    const char* query;
  };
  for (const Case& c : {Case{"/a/b?x=1?y", "/a/b", "x=1?y"}, Case{"/a", "/a", ""},
                        Case{"http://host:8080/a?q", "/a", "q"}, Case{"http://host", "/", ""},
                        Case{"/x://y", "/x://y", ""}}) {
    RequestTargetParts parts = SplitRequestTarget(c.target);
    EXPECT_EQ(parts.path, c.path) << c.target;
    EXPECT_EQ(parts.query, c.query) << c.target;
  }
  // A plus sign stays a plus, since it stands for a blank in form data only. An escaped slash
  // turns into a real one, so code after the decoding cannot tell the two apart.
  EXPECT_EQ(DecodeURLPath("/Loomwork%20Framework/a+b%2Fc"), "/Loomwork Framework/a+b/c");
  // One bad escape fails the whole path instead of giving a partly decoded one. That covers an
  // escape cut short, digits that are not hexadecimal and an encoded NUL, which would end the name
  // early in C string functions.
  for (const char* bad : {"/a%2", "/a%zz", "/a%00b", "%"}) {
    EXPECT_FALSE(DecodeURLPath(bad)) << bad;
  }
  // An empty rest still counts as a match, which differs from no match at all. The prefix must end
  // at a segment border, so "/quillsteadX" is not below "/quillstead".
  EXPECT_EQ(PathBelow("/quillstead", "/quillstead"), "");
  EXPECT_EQ(PathBelow("/quillstead/It", "/quillstead"), "/It");
  EXPECT_FALSE(PathBelow("/quillsteadX", "/quillstead"));
  EXPECT_FALSE(PathBelow("/", "/quillstead"));
  // The percent sign is escaped too; otherwise a literal "%20" in a path would read like an
  // escaped blank.
  EXPECT_EQ(EncodeLogPath("/a b\n\"%\x01"), "/a%20b%0A%22%25%01");
}

TEST(IsapiHeaders, StatusTexts) {
  EXPECT_EQ(ParseStatusText("200 OK"), 200u);
  EXPECT_EQ(ParseStatusText("500 Maximum number of concurrent connections exceeded."), 500u);
  EXPECT_EQ(ParseStatusText("302"), 302u);
  EXPECT_EQ(ParseStatusText(" 404 Not Found"), 404u);
  // A status is three digits followed by a blank or the end of the text, which is why "2000 OK"
  // and "200OK" both fail while "302" alone passes.
  for (const char* bad : {"", "OK", "20 OK", "2000 OK", "20x OK", "200OK"}) {
    EXPECT_FALSE(ParseStatusText(bad)) << bad;
  }
}

TEST(IsapiHeaders, HeaderBlocks) {
  // The first blank line ends the headers and everything after it is body, its own line end
  // included. A header without a value is kept here.
  HeaderBlock block =
      ParseHeaderBlock("Content-Type: text/html\r\nContent-Length: 12\r\nContent:\r\n\r\nbody\r\n");
  EXPECT_EQ(block.headers,
            (std::vector<HttpHeader>{
                {"Content-Type", "text/html"}, {"Content-Length", "12"}, {"Content", ""}}));
  EXPECT_EQ(block.body, "body\r\n");

  // Bare line feeds work as line ends, lines with no colon or no name are dropped, and blanks
  // around a value go while those inside stay. With no blank line the whole text is headers.
  HeaderBlock bare = ParseHeaderBlock("A:1\nno colon\n: empty name\nB:  two words  \n");
  EXPECT_EQ(bare.headers, (std::vector<HttpHeader>{{"A", "1"}, {"B", "two words"}}));
  EXPECT_EQ(bare.body, "");
}

class ScratchDirectory : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests running side by side out of each other's files.
  // GoogleTest sets the current test before it builds the fixture, so the name can be read here.
  ScratchDirectory()
      : root_(fs::temp_directory_path() /
              ("quillstead-parts-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(root_);
  }
  // Removing the tree deletes symbolic links themselves and does not follow them, so a link back
  // to the root makes no loop.
  ~ScratchDirectory() override { fs::remove_all(root_); }
  fs::path root_;
};

using RequestBodyTest = ScratchDirectory;

TEST_F(RequestBodyTest, StaysInMemoryUpToTheThreshold) {
  // The arguments are the memory threshold, the spool directory and the size announced in advance.
  // Two appends of four bytes reach the threshold of 8 exactly, which still fits.
  RequestBody body(8, root_, 0);
  body.Append("1234");
  body.Append("5678");
  body.Finish();
  EXPECT_FALSE(body.Spooled());
  EXPECT_EQ(body.View(), "12345678");
}

TEST_F(RequestBodyTest, SpoolsBeyondTheThresholdToAnUnlinkedFile) {
  RequestBody body(8, root_, 0);
  body.Append("12345");
  body.Append("6789");  // crosses the threshold: what was in memory moves to the file
  body.Append(std::string(100000, 'z'));
  EXPECT_TRUE(body.Spooled());
  // The directory is empty although the file is in use: an open file keeps its data after its name
  // is gone, and the system frees it when the process ends.
  EXPECT_TRUE(fs::is_empty(root_));
  body.Finish();
  ASSERT_EQ(body.Size(), 100009u);
  // The first ten bytes span all three appends, so a wrong order or a lost piece at either seam
  // would show.
  EXPECT_EQ(body.View().substr(0, 10), "123456789z");
  EXPECT_EQ(body.View().find_first_not_of('z', 9), std::string_view::npos);
}

TEST_F(RequestBodyTest, KnownLargeBodySpoolsAtOnceAndZeroSpoolsAll) {
  // An announced size of 9 is over the threshold of 8, so the body spools before a single byte
  // arrives.
  RequestBody announced(8, root_, 9);
  EXPECT_TRUE(announced.Spooled());
  RequestBody zero(0, root_, 0);
  zero.Append("x");
  zero.Finish();
  EXPECT_TRUE(zero.Spooled());
  EXPECT_EQ(zero.View(), "x");
  // A body with no bytes needs care when it is mapped, because mmap refuses a length of zero.
  RequestBody empty(0, root_, 0);
  empty.Finish();
  EXPECT_EQ(empty.View(), "");
}

// Released pages of a mapped body leave the process and read back as the file holds them, so
// even a byte written into the private mapping comes back as the client sent it.
TEST_F(RequestBodyTest, ReleasedPagesOfAMappedBodyReadBackFromTheFile) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // The extra 123 bytes leave a part page at the end, so the size is no multiple of the page size.
  const std::string sent(8 * page + 123, 'b');
  RequestBody body(0, root_, sent.size());
  body.Append(sent);
  body.Finish();
  char* mapped = const_cast<char*>(body.View().data());
  mapped[3 * page] = 'X';  // inside a whole page of the range
  mapped[page / 2] = 'Y';  // in the part page the range starts in, which stays
  // The arguments are an offset and a length, and only whole pages inside the range are dropped.
  // With 4096-byte pages the range runs from 2048 to 30720, so the pages from 4096 to 28672 go.
  EXPECT_TRUE(body.ReleasePages(page / 2, 7 * page));
  EXPECT_EQ(body.View()[3 * page], 'b');
  EXPECT_EQ(body.View()[page / 2], 'Y');
  // This page was never released and still holds the 'Y', so it is put right by hand before the
  // whole body is compared.
  mapped[page / 2] = 'b';
  EXPECT_EQ(body.View(), sent);

  // A range may end exactly at the body's end. Offset 1 with the full length passes it by one byte
  // and is refused.
  EXPECT_TRUE(body.ReleasePages(0, sent.size()));
  EXPECT_FALSE(body.ReleasePages(sent.size(), 1));
  EXPECT_FALSE(body.ReleasePages(1, sent.size()));
  RequestBody inMemory(1 << 20, root_, 0);
  inMemory.Append(sent);
  inMemory.Finish();
  EXPECT_FALSE(inMemory.ReleasePages(0, page));
  EXPECT_EQ(body.View(), sent);
}

TEST_F(RequestBodyTest, SpoolingIntoAMissingDirectoryFails) {
  // Building the body succeeds, since nothing is announced; the missing directory matters only
  // once an append passes the threshold.
  RequestBody body(1, root_ / "missing", 0);
  EXPECT_THROW(body.Append("too much"), EOSError);
}

using ClientFilesTest = ScratchDirectory;

TEST_F(ClientFilesTest, OpensOnlyRegularFilesInside) {
  fs::create_directories(root_ / "files" / "js");
  std::ofstream(root_ / "files" / "js" / "menu.js") << "menu";
  std::ofstream(root_ / "outside.txt") << "secret";
  // Three links: one straight to a file outside, one to the parent directory, and one that stays
  // inside. What counts is where a link leads, not that it is a link.
  fs::create_symlink(root_ / "outside.txt", root_ / "files" / "leak.txt");
  fs::create_symlink(root_, root_ / "files" / "up");
  fs::create_symlink("js/menu.js", root_ / "files" / "alias.js");
  ClientFiles files(root_ / "files");
  ASSERT_TRUE(files.Available());

  std::optional<ClientFile> menu = files.Open("js/menu.js");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->size, 4u);
  EXPECT_EQ(menu->contentType, "application/javascript");
  EXPECT_GT(menu->modified, 0);
  EXPECT_TRUE(files.Open("alias.js"));
  for (const char* refused : {"../outside.txt", "js/../../outside.txt", "leak.txt",
                              "up/outside.txt", "js", "", "missing.js"}) {
    EXPECT_FALSE(files.Open(refused)) << refused;
  }
  // A missing directory does not make the constructor throw; the object merely reports that it is
  // not available.
  EXPECT_FALSE(ClientFiles(root_ / "none").Available());
  EXPECT_FALSE(ClientFiles("").Open("js/menu.js"));
}

using UnixSocketTest = ScratchDirectory;

// A socket file a killed server left behind is taken over; one a server still listens on, and
// a file of another kind, are not.
TEST_F(UnixSocketTest, ReplacesOnlyASocketNobodyListensOn) {
  const fs::path path = root_ / "app.sock";
  {
    UniqueFd first = ListenOnUnixSocket(path);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // The first descriptor is still open here, so the socket has a listener and must not be
    // replaced.
    EXPECT_THROW(ListenOnUnixSocket(path), EHttpServerError);
  }
  ASSERT_TRUE(fs::exists(path));  // closed, not removed: as after a kill
  UniqueFd second = ListenOnUnixSocket(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the field holds keeps the final zero that the braces put there.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  UniqueFd client(::socket(AF_UNIX, SOCK_STREAM, 0));
  // The system completes a connection into the listen backlog, so this succeeds although nobody
  // calls accept.
  EXPECT_EQ(::connect(client.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const fs::path plain = root_ / "plain";
  std::ofstream(plain) << "data";
  EXPECT_THROW(ListenOnUnixSocket(plain), EHttpServerError);
  std::ifstream kept(plain);
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "data");
}

// Answers with the client's address as the request names it.
class EchoAddress : public HttpHandler {
  // The brackets show where the address starts and ends, so stray blanks or a list that was not
  // cut down would fail the comparison.
  void Handle(std::shared_ptr<HttpExchange> exchange) override {
    HttpResponse response;
    response.body = "[" + exchange->Request().remoteAddress + "]";
    exchange->Respond(std::move(response));
  }
};

// One request over the socket; the whole answer.
std::string AskUnixSocket(const fs::path& path, const std::string& headers) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  UniqueFd client(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (::connect(client.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return "no connection";
  }
  // Asking for the connection to be closed is what ends the read loop below; on a kept connection
  // it would go on waiting.
  const std::string request =
      "GET /app/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n";
  if (::write(client.Get(), request.data(), request.size()) < 0) return "not sent";
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = ::read(client.Get(), buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, got);
  }
  return answer;
}

TEST_F(UnixSocketTest, AServerThereTakesTheClientFromTheLastForwardedAddress) {
  HttpSettings settings;
  settings.unixSocket = root_ / "app.sock";
  settings.scriptName = "/app";
  settings.clientFilesDirectory.clear();
  settings.spoolDirectory = root_;
  settings.accessLog = false;
  // Declared before the server, the handler is destroyed after it.
  EchoAddress handler;
  HttpServer server(settings, handler);
  server.Start();
  EXPECT_EQ(server.URL(), "unix:" + settings.unixSocket.string() + ":/app");
  // Without the header there is no address to give, because a Unix socket peer has none, and "-"
  // stands in. From a list the last entry counts, stripped of its blanks.
  for (const auto& [headers, client] : std::vector<std::pair<std::string, std::string>>{
           {"", "[-]"},
           {"X-Forwarded-For: 192.0.2.7\r\n", "[192.0.2.7]"},
           {"X-Forwarded-For: 10.0.0.1,  2001:db8::1 \r\n", "[2001:db8::1]"},
       }) {
    std::string answer = AskUnixSocket(settings.unixSocket, headers);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    EXPECT_TRUE(answer.ends_with(client)) << headers << answer;
  }
  // An orderly stop removes the socket file, unlike merely closing the descriptor.
  server.Stop();
  EXPECT_FALSE(fs::exists(settings.unixSocket));
}

TEST(ClientFileTypes, ByExtension) {
  EXPECT_EQ(ContentTypeForFile("a/1x1.GIF"), "image/gif");
  EXPECT_EQ(ContentTypeForFile("menu.js"), "application/javascript");
  // The dot belongs to the directory name, so the file has no extension and gets the general type.
  EXPECT_EQ(ContentTypeForFile("a.b/noext"), "application/octet-stream");
}

}  // namespace
}  // namespace qs
