// isapi-httpd serving the test extension, over real HTTP on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "platform/httpd/QuickCalls.h"
#include "tests/platform/httpd/RandomMultipart.h"
#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// 4194304 bytes. This has to agree with the option given in SetUpTestSuite, since the tests place
// their bodies exactly at and one byte over it.
constexpr size_t kMaxBody = 4 << 20;      // --max-body 4M
// 65536 bytes, which must likewise match the option; the spooling test derives its body size from
// it.
constexpr size_t kMemoryBody = 64 << 10;  // --memory-body 64K

// The same seed gives the same bytes, so a failure can be repeated. The values cover the whole
// byte range, zeros and line breaks included, which would expose any handling of the body as text.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

// The extra headers go in as they are, so each must bring its own line end. The length is always
// added, so a caller must not pass one.
std::string Post(std::string_view target, std::string_view body,
                 std::string_view headers = "Content-Type: application/octet-stream\r\n") {
  return "POST " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// With a chunk size of 2, "abcde" becomes chunks of 2, 2 and 1 bytes followed by the closing zero
// chunk. An empty body gives the closing chunk alone. The size must not be zero, or the loop would
// never advance.
std::string Chunked(std::string_view body, size_t chunkSize) {
  std::string encoded;
  for (size_t at = 0; at < body.size(); at += chunkSize) {
    std::string_view chunk = body.substr(at, chunkSize);
    char size[32];
    // Chunk sizes are written in hexadecimal: 7000 bytes are announced as 1b58.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    encoded += size + std::string(chunk) + "\r\n";
  }
  return encoded + "0\r\n\r\n";
}

// One server for the suite: its client files and spool directory in a scratch directory.
class IsapiServer : public ::testing::Test {
 protected:
  // The server is started once and shared, so its log and spool directory carry over from test to
  // test. Tests that search the log therefore use paths of their own.
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() /
                         ("quillstead-httpd-" + std::to_string(::getpid())));
    fs::create_directories(*root_ / "client" / "js");
    fs::create_directories(*root_ / "spool");
    std::ofstream(*root_ / "client" / "js" / "common.js") << "var LoomCommon = 1;\n";
    std::ofstream(*root_ / "secret.txt") << "outside\n";
    // One link leads out of the client files directory and one stays within it, for the test that
    // only the second is served.
    fs::create_symlink(*root_ / "secret.txt", *root_ / "client" / "out.txt");
    fs::create_symlink(*root_ / "client" / "js" / "common.js", *root_ / "client" / "in.js");
    server_ = new ServerProcess({"--max-body", "4M", "--memory-body", "64K", "--client-files",
                                 (*root_ / "client").string(), "--spool-dir",
                                 (*root_ / "spool").string(), "--document-root", "/srv/www"});
    port_ = server_->WaitUntilListening();
  }
  static void TearDownTestSuite() {
    // A clean stop after all the suite sent, leak checks included in sanitized builds.
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    // The server has stopped by now, so nothing uses the directory any more when it is removed.
    delete server_;
    fs::remove_all(*root_);
    delete root_;
  }
  // A failed start leaves the port at zero. Checking it here makes each test fail with the
  // server's output instead of trying to connect.
  void SetUp() override { ASSERT_NE(port_, 0) << server_->Output(); }

  // Plain pointers, because the objects are to live exactly from suite setup to teardown and not
  // until the program's static objects are destroyed.
  static inline fs::path* root_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
  static inline uint16_t port_ = 0;
};

TEST_F(IsapiServer, GetHandsTheExtensionTheRequestAndItsVariables) {
  TestResponse response =
      Fetch(port_, GetRequest("/quillstead/echo/sub%20dir?x=1&y=%20", "X-Test: hello\r\n"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Header("Content-Type"), "text/plain");
  EXPECT_EQ(response.Field("method"), "GET");
  EXPECT_EQ(response.Field("request_method"), "GET");
  EXPECT_EQ(response.Field("server_protocol"), "HTTP/1.1");
  // The path reaches the extension decoded and without the script name, while the query further
  // down is handed over exactly as sent, "%20" included.
  EXPECT_EQ(response.Field("path_info"), "/echo/sub dir");
  // The document root followed by the decoded path info; nothing of that name has to exist on
  // disk.
  EXPECT_EQ(response.Field("path_translated"), "/srv/www/echo/sub dir");
  EXPECT_EQ(response.Field("query"), "x=1&y=%20");
  EXPECT_EQ(response.Field("script_name"), "/quillstead");
  EXPECT_EQ(response.Field("url"), "/quillstead/echo/sub dir");
  EXPECT_EQ(response.Field("http_x_test"), "hello");
  EXPECT_EQ(response.Field("remote_addr"), "127.0.0.1");
  EXPECT_EQ(response.Field("server_port"), std::to_string(port_));
  EXPECT_EQ(response.Field("protocol_kept"), "yes");
  EXPECT_EQ(response.Field("unknown"), "error=1413");  // ERROR_INVALID_INDEX
  EXPECT_EQ(response.Field("total"), "0");
  EXPECT_EQ(response.Field("keep_conn"), "yes");
}

TEST_F(IsapiServer, PostBodyIsPreReadWhole) {
  std::string body = "a=1&b=two";
  TestResponse response = Fetch(
      port_, Post("/quillstead/echo", body, "Content-Type: application/x-www-form-urlencoded\r\n"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("content_type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(response.Field("total"), "9");
  // As many bytes are available as there are in total, so the extension has nothing left to fetch,
  // and its own count of bytes read is zero.
  EXPECT_EQ(response.Field("available"), "9");
  EXPECT_EQ(response.Field("read"), "0");
  EXPECT_EQ(response.Field("content_length"), "9");
  EXPECT_EQ(response.Field("checksum"), Checksum(body));
}

TEST_F(IsapiServer, KeepsTheConnectionForTheNextRequest) {
  TestConnection connection(port_);
  connection.Send(GetRequest("/quillstead/echo/first"));
  TestResponse first = connection.Read();
  // Sent only after the first answer has been read in full, so the two requests follow each other
  // on one connection and do not overlap.
  connection.Send(Post("/quillstead/echo/second", "xyz"));
  TestResponse second = connection.Read();
  EXPECT_EQ(first.Field("path_info"), "/echo/first");
  EXPECT_EQ(second.Field("path_info"), "/echo/second");
  EXPECT_EQ(second.Field("checksum"), Checksum("xyz"));
  EXPECT_NE(first.Header("Connection"), "close");
}

TEST_F(IsapiServer, ExpectContinueGetsOneHundredBeforeTheBody) {
  TestConnection connection(port_);
  connection.Send(
      "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
      "Content-Length: 5\r\n\r\n");
  // The interim answer is read as a response of its own. The body goes out only after it, so a
  // server that waited for the body first would hang here.
  EXPECT_EQ(connection.Read().status, 100);
  connection.Send("hello");
  TestResponse response = connection.Read();
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("checksum"), Checksum("hello"));
}

TEST_F(IsapiServer, OversizedContentLengthIsRefusedBeforeContinue) {
  TestConnection connection(port_);
  connection.Send(
      "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
      "Content-Length: " +
      std::to_string(kMaxBody + 1) + "\r\n\r\n");
  // The announced length is one byte over the limit, and the first answer is already the refusal.
  // No 100 comes before it, so the client never has to send the body.
  TestResponse response = connection.Read();
  EXPECT_EQ(response.status, 413);
  EXPECT_EQ(response.Header("Connection"), "close");
  EXPECT_TRUE(connection.PeerClosed());
}

TEST_F(IsapiServer, BodyAtTheLimitIsTaken) {
  // The limit itself is still allowed; only the byte after it is refused.
  std::string body = RandomBytes(kMaxBody, 7);
  TestResponse response = Fetch(port_, Post("/quillstead/echo", body));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("total"), std::to_string(kMaxBody));
  EXPECT_EQ(response.Field("checksum"), Checksum(body));
}

TEST_F(IsapiServer, ChunkedUploadArrivesWhole) {
  std::string body = RandomBytes(200000, 3);
  // The client announces no length. The server collects the whole body first, so the extension
  // still sees a content length of 200000, as if the body had been sent in one piece.
  TestResponse response = Fetch(
      port_,
      "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
          Chunked(body, 7000));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("total"), "200000");
  EXPECT_EQ(response.Field("available"), "200000");
  EXPECT_EQ(response.Field("content_length"), "200000");
  EXPECT_EQ(response.Field("checksum"), Checksum(body));
}

TEST_F(IsapiServer, OversizedChunkedUploadIsRefused) {
  TestConnection connection(port_);
  // Sixty-four full chunks reach the limit and a last chunk of one byte goes over it. Nothing
  // announces the size, so the server can notice only while reading, yet the client must still
  // receive the refusal.
  connection.Send(
      "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
      Chunked(RandomBytes(kMaxBody + 1, 5), 65536));
  TestResponse response = connection.Read();
  EXPECT_EQ(response.status, 413);
  EXPECT_EQ(response.Header("Connection"), "close");
}

TEST_F(IsapiServer, EndlessChunkedUploadLosesItsConnection) {
  TestConnection connection(port_);
  connection.Send(
      "POST /quillstead/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
  std::string chunk = Chunked(std::string(65536, 'x'), 65536);
  // The closing chunk is the five bytes "0\r\n\r\n". With them cut off, the same chunk can be
  // repeated without ever ending the body.
  chunk.resize(chunk.size() - 5);  // without the last chunk
  // Up to 8 MiB are offered in 128 chunks. The lost connection may show as a failed send, or only
  // afterwards as a closed peer, depending on how much the system buffers; either one passes.
  bool refused = false;
  try {
    // The limit and the default 1 MiB that is read past it, and more.
    for (size_t sent = 0; sent < kMaxBody + (4 << 20); sent += 65536) connection.Send(chunk);
  } catch (const std::runtime_error&) {
    refused = true;
  }
  EXPECT_TRUE(refused || connection.PeerClosed(5000));
}

TEST_F(IsapiServer, SpooledBodyArrivesByteIdenticalAsPreReadData) {
  // 3 x 65536 + 17 = 196625 bytes: well over the memory threshold and no multiple of it, so a lost
  // tail would show.
  std::string body = RandomBytes(3 * kMemoryBody + 17, 11);
  TestResponse response = Fetch(port_, Post("/quillstead/echo", body));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Field("total"), std::to_string(body.size()));
  EXPECT_EQ(response.Field("available"), std::to_string(body.size()));
  EXPECT_EQ(response.Field("read"), "0");
  EXPECT_EQ(response.Field("checksum"), Checksum(body));
  // The spool file was unlinked as soon as it was made.
  EXPECT_TRUE(fs::is_empty(*root_ / "spool"));
}

// An extension that reads a multipart body itself gets it as sent, sound or not, in memory or
// spooled; the server's own reading of it only shows through HSE_REQ_GET_MULTIPART_FORM.
TEST_F(IsapiServer, MultipartBodiesReachTheExtensionByteForByte) {
  // The fixed seed makes every run build the same bodies. All draws share this generator, so
  // adding or removing one changes the bodies of the later rounds.
  std::mt19937_64 random(42);
  for (int round = 0; round < 24; ++round) {
    const RandomBody sent = MakeRandomBody(random, 1 << 20);
    // Every third round, from round 2 on, sends a spoiled body. The kind is the round modulo 4,
    // and as 3 and 4 have no common factor, rounds 2, 5, 8 and 11 give kinds 2, 1, 0 and 3.
    const std::string raw =
        round % 3 == 2 ? SpoilBody(random, sent, static_cast<Spoil>(round % 4)) : sent.body;
    const std::string headers = "Content-Type: " + sent.contentType + "\r\n";
    const std::string piece = std::to_string(1 + random() % 100000);
    TestResponse body = Fetch(port_, Post("/quillstead/body?" + piece, raw, headers));
    EXPECT_EQ(body.status, 200) << round;
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the binary
    // bodies.
    EXPECT_TRUE(body.body == raw) << "round " << round << ": " << body.body.size() << " of "
                                  << raw.size() << " bytes";
    // The list of parts is known only for an unspoiled body. Comparing the bytes and not the round
    // number keeps the check for a body that the spoiling happened to leave unchanged.
    if (raw != sent.body) continue;
    TestResponse parts = Fetch(port_, Post("/quillstead/parts", raw, headers));
    std::string expected = "parts=" + std::to_string(sent.parts.size()) + "|complete\n";
    for (const RandomPart& part : sent.parts) {
      // Only an upload that has both a file name and data is reported as a file; an empty upload
      // stays in memory like an ordinary field.
      const bool inFile = part.fileName && !part.data.empty();
      expected += part.name + "|" + part.fileName.value_or("(none)") + "|" + part.contentType +
                  "|" + (inFile ? "file" : "memory") + "|" + Checksum(part.data) + "\n";
    }
    EXPECT_EQ(parts.body, expected) << round;
  }
  // Post sends this as a plain octet stream, so there is no form to ask for, and the extension
  // gets an error instead of an empty list.
  TestResponse plain = Fetch(port_, Post("/quillstead/parts", "a=1"));
  EXPECT_EQ(plain.body, "error=50\n");  // ERROR_NOT_SUPPORTED
  EXPECT_TRUE(fs::is_empty(*root_ / "spool"));
}

TEST_F(IsapiServer, ClientFilesCarryLastModifiedAndAnswerNotModified) {
  TestResponse file = Fetch(port_, GetRequest("/Loomwork%20Framework/js/common.js"));
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, "var LoomCommon = 1;\n");
  EXPECT_EQ(file.Header("Content-Type"), "application/javascript");
  std::string lastModified = file.Header("Last-Modified");
  ASSERT_TRUE(lastModified.ends_with(" GMT")) << lastModified;

  // The server's own date is sent back unchanged. Equal times count as not modified, so the answer
  // has no body but repeats the date.
  TestResponse same = Fetch(port_, GetRequest("/Loomwork%20Framework/js/common.js",
                                              "If-Modified-Since: " + lastModified + "\r\n"));
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(same.Header("Last-Modified"), lastModified);

  // The file was written during this run and is newer than the date given, so it is sent whole.
  TestResponse older =
      Fetch(port_, GetRequest("/Loomwork%20Framework/js/common.js",
                              "If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT\r\n"));
  EXPECT_EQ(older.status, 200);
  EXPECT_EQ(older.body, "var LoomCommon = 1;\n");

  // The answer to HEAD states the length that a GET would send: the file's 20 bytes, line feed
  // included.
  TestResponse head = Fetch(port_,
                            "HEAD /Loomwork%20Framework/js/common.js HTTP/1.1\r\n"
                            "Host: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("Content-Length"), "20");
}

TEST_F(IsapiServer, ClientFilesStayInsideTheirDirectory) {
  struct Case {
    const char* target;
    int status;
  };
  // Ways out of the directory, a directory itself and a missing file all get the same 404, so the
  // answer does not show what lies outside. The encoded NUL makes the path itself invalid and
  // gives 400.
  for (const Case& c : {
           Case{"/Loomwork%20Framework/../secret.txt", 404},
           Case{"/Loomwork%20Framework/js/../../secret.txt", 404},
           Case{"/Loomwork%20Framework/%2e%2e/secret.txt", 404},
           Case{"/Loomwork%20Framework/out.txt", 404},  // a link out of the directory
           Case{"/Loomwork%20Framework/js", 404},       // a directory
           Case{"/Loomwork%20Framework/js/missing.js", 404},
           Case{"/Loomwork%20Framework/in.js", 200},  // a link that stays inside
           Case{"/Loomwork%20Framework/js/%00.js", 400},
       }) {
    TestResponse response = Fetch(port_, GetRequest(c.target));
    EXPECT_EQ(response.status, c.status) << c.target;
    // The file outside holds just this word, so finding it in any answer would mean that the
    // content got out, whatever the status says.
    EXPECT_EQ(response.body.find("outside"), std::string::npos) << c.target;
  }
  // The file exists, so the answer is about the method and not about the path.
  EXPECT_EQ(Fetch(port_, Post("/Loomwork%20Framework/js/common.js", "x")).status, 405);
}

TEST_F(IsapiServer, PathsOutsideTheScriptAreNotFound) {
  // The script name must start the path and end at a segment border; a longer name or a match
  // further inside does not count.
  for (const char* target : {"/", "/quillsteadX/echo", "/other/quillstead/echo"}) {
    EXPECT_EQ(Fetch(port_, GetRequest(target)).status, 404) << target;
  }
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead?x=1")).status, 404);  // the extension's 404
}

TEST_F(IsapiServer, WritesOneAccessLogLinePerRequest) {
  Fetch(port_, GetRequest("/quillstead/echo/logged?secret=1"));
  Fetch(port_, GetRequest("/quillstead/status"));
  Fetch(port_, Post("/quillstead/echo/logged-post", "12345"));
  // The log line may be written after the client already has its answer, so the test waits for it
  // instead of looking once.
  EXPECT_TRUE(server_->WaitForOutput("\"GET /quillstead/echo/logged\" 200 ", milliseconds(5000)))
      << server_->Output();
  EXPECT_TRUE(server_->WaitForOutput("\"GET /quillstead/status\" 404 12 ", milliseconds(5000)));
  std::string output = server_->Output();
  size_t line = output.find("\"GET /quillstead/echo/logged\"");
  // Cuts out the full line around the match. Were it the first line of the output, rfind would
  // return npos, and adding 1 wraps round to 0, the start of the text; the length comes out right
  // in the same way.
  std::string logged = output.substr(output.rfind('\n', line) + 1,
                                     output.find('\n', line) - output.rfind('\n', line) - 1);
  EXPECT_TRUE(logged.starts_with("127.0.0.1 ")) << logged;
  EXPECT_NE(logged.find("ms hse=1"), std::string::npos) << logged;
  EXPECT_EQ(output.find("secret=1"), std::string::npos);  // queries stay out of the log
  // Text that the extension adds to the log is escaped as well, so its blanks do not split it into
  // several fields.
  EXPECT_NE(output.find("hse=1 log=no%20such%20thing"), std::string::npos);
  EXPECT_TRUE(
      server_->WaitForOutput("\"POST /quillstead/echo/logged-post\" 200", milliseconds(5000)));
}

// The method is the client's own text: on the operator's terminal it must not start a control
// sequence, close the quotes around the request or move back over the line.
TEST_F(IsapiServer, TheAccessLogShowsTheMethodEscaped) {
  TestConnection connection(port_);
  // A hexadecimal escape in a C++ literal swallows every hexadecimal digit that follows. Here '['
  // and the backslash end the two escapes; another character in their place could change the bytes
  // sent.
  connection.Send(
      "G\x1B[2JE\"T\x7F\rX /quillstead/echo/odd-method HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(connection.Read().status, 200);
  // The leading line feed ties the match to the start of a line, so the escaped method must follow
  // directly after the client's address.
  EXPECT_TRUE(server_->WaitForOutput(
      "\n127.0.0.1 \"G\\x1B[2JE\\\"T\\x7F\\x0DX /quillstead/echo/odd-method\" 200 ",
      milliseconds(5000)))
      << server_->Output();
  // This goes through everything the server has written so far, lines from other tests included,
  // so no raw control character may appear anywhere in it.
  std::istringstream lines(server_->Output());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find_first_of("\x1B\x7F\r"), std::string::npos) << line;
  }
}

TEST_F(IsapiServer, ExtensionFailuresBecomeServerErrors) {
  TestResponse failed = Fetch(port_, GetRequest("/quillstead/fail"));
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.Header("Connection"), "close");

  TestResponse page = Fetch(port_, GetRequest("/quillstead/error500"));
  EXPECT_EQ(page.status, 500);
  EXPECT_EQ(page.Header("Content-Type"), "text/html");
  EXPECT_FALSE(page.HasHeader("Content"));  // libmicrohttpd sends no header without value
  // The extension's page passes through unchanged, with its final line end, and the content length
  // below counts those two bytes too.
  EXPECT_EQ(page.body, "<html><h1>Internal Server Error 500</h1>Something broke</html>\r\n");
  EXPECT_EQ(page.Header("Content-Length"), std::to_string(page.body.size()));

  // An exception inside the extension costs only the call that raised it; the next request shows
  // that the process survived.
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/raise")).status, 500);
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/echo")).status, 200);  // still serving
  EXPECT_TRUE(server_->WaitForOutput("\"GET /quillstead/error500\" 500 ", milliseconds(5000)));
  EXPECT_NE(server_->Output().find("HttpExtensionProc raised: raised on purpose"),
            std::string::npos);
}

TEST_F(IsapiServer, SupportFunctionsAnswer) {
  TestResponse redirect = Fetch(port_, GetRequest("/quillstead/redirect"));
  // The client does not follow the redirect, so both the status and the location can be checked.
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.Header("Location"), "/quillstead/echo?from=redirect");

  // A connection of its own is needed here, since the test has to see the server close it after
  // the answer.
  TestConnection connection(port_);
  connection.Send(GetRequest("/quillstead/header-ex"));
  TestResponse created = connection.Read();
  EXPECT_EQ(created.status, 201);
  EXPECT_EQ(created.Header("X-Test"), "ex");
  EXPECT_EQ(created.body, "created");
  EXPECT_TRUE(connection.PeerClosed());  // fKeepConn FALSE

  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/var?HTTP_NONE")).body, "error=1413");
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/var?SERVER_NAME", "")).body, "127.0.0.1");
  // One variable gives the headers as the client sent them. The other gives names in capitals with
  // a prefix, underscores in place of hyphens, no blank after the colon and a bare line feed.
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/var?ALL_RAW", "X-A: 1\r\n")).body,
            "Host: 127.0.0.1\r\nX-A: 1\r\n");
  EXPECT_EQ(Fetch(port_, GetRequest("/quillstead/var?ALL_HTTP", "X-A: 1\r\n")).body,
            "HTTP_HOST:127.0.0.1\nHTTP_X_A:1\n");
}

TEST_F(IsapiServer, PendingSessionsAnswerWhenDone) {
  // Repeated until the quick calls run on the polling thread, which answers them differently.
  for (unsigned i = 0; i < QuickCalls::kQuickInARow + 2; ++i) {
    TestResponse pending = Fetch(port_, GetRequest("/quillstead/pending"));
    EXPECT_EQ(pending.status, 200) << i;
    EXPECT_EQ(pending.body, "pending done") << i;
    TestResponse early = Fetch(port_, GetRequest("/quillstead/early-done"));
    EXPECT_EQ(early.status, 200) << i;
    EXPECT_EQ(early.body, "done early") << i;
    // The exception must be caught on the polling thread as well; the next round's requests show
    // that the server still answers.
    TestResponse failed = Fetch(port_, GetRequest("/quillstead/raise"));
    EXPECT_EQ(failed.status, 500) << i;
  }
}

TEST_F(IsapiServer, LargeResponseBodyArrivesWhole) {
  constexpr size_t kSize = 5'000'000;
  TestResponse response = Fetch(port_, GetRequest("/quillstead/large?" + std::to_string(kSize)));
  // The sizes must agree before the contents are compared, and a cut answer is reported by its
  // length.
  ASSERT_EQ(response.body.size(), kSize);
  std::string expected(kSize, '\0');
  // The same formula as the extension's: byte 0 is 7, byte 1 is 38, byte 8 is 255, and byte 9 is
  // 286 cut to 30. The pattern repeats only every 256 bytes, so most shifted or swapped pieces
  // would show.
  for (size_t i = 0; i < kSize; ++i) expected[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  EXPECT_TRUE(response.body == expected);
}

TEST_F(IsapiServer, SixtyFourClientsAreAllAnsweredWhileSomeCallsAreSlow) {
  using Clock = std::chrono::steady_clock;
  constexpr int kClients = 64;
  constexpr int kSlowEvery = 8;  // 8 calls of 1.5 s hold 8 of the 32 workers
  std::vector<std::future<std::pair<int, milliseconds>>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::async(std::launch::async, [this, i] {
      // The clock starts inside the client's own thread, so the time until that thread gets going
      // is not counted.
      Clock::time_point start = Clock::now();
      std::string target =
          i % kSlowEvery == 0 ? "/quillstead/sleep?1500" : "/quillstead/echo/" + std::to_string(i);
      int status = Fetch(port_, GetRequest(target)).status;
      return std::pair{status, std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
    }));
  }
  // Only the 56 fast calls enter this maximum. One that had to wait for a slow call would take
  // about 1500 ms, so the bound of 1200 ms tells the two cases apart and still allows for a busy
  // machine.
  milliseconds slowestFast{0};
  for (int i = 0; i < kClients; ++i) {
    auto [status, elapsed] = clients[i].get();
    EXPECT_EQ(status, 200) << i;
    if (i % kSlowEvery != 0) slowestFast = std::max(slowestFast, elapsed);
  }
  // The fast calls did not wait for the slow ones.
  EXPECT_LT(slowestFast.count(), 1200);
}

}  // namespace
}  // namespace qs::test
