// The development web server's parts without a server: settings files, the runtime
// directory's checks, the registry of servers and the answers of the application server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/webappdbg/DebuggerDirectories.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/DebuggerSettings.h"
#include "platform/webappdbg/RequestForwarding.h"
#include "platform/webappdbg/ServerRegistry.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// A directory of its own for one test, deleted with its contents when the object goes out of
// scope.
class TempDirectory {
 public:
  TempDirectory() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer, which the local string
    // provides.
    std::string pattern = (fs::temp_directory_path() / "webappdbg-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDirectory() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  void Write(const fs::path& name, std::string_view text) const {
    fs::create_directories((path_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // test reads it.
    std::ofstream(path_ / name) << text;
  }

 private:
  fs::path path_;
};

// Collects warning lines in the order they come. The sink holds a pointer to this object, which
// must therefore outlive the sink.
struct Warnings {
  std::vector<std::string> lines;
  SettingsWarning Sink() {
    return [this](std::string_view line) { lines.emplace_back(line); };
  }
};

TEST(DebuggerSettings, MissingFilesGiveTheDefaults) {
  TempDirectory dir;
  Warnings warnings;
  DebuggerSettings settings = ReadDebuggerSettings(
      {dir.Path() / "missing.conf", dir.Path() / "also.conf"}, warnings.Sink());
  EXPECT_EQ(settings.port, 1024);
  EXPECT_FALSE(settings.activeAtStartup);
  EXPECT_EQ(settings.startTimeout, std::chrono::seconds(10));
  // Two missing paths give one line in total, not one for each path.
  EXPECT_EQ(warnings.lines, std::vector<std::string>{"No settings file; using the defaults"});
  EXPECT_FALSE(fs::exists(dir.Path() / "missing.conf"));
}

TEST(DebuggerSettings, FirstReadableFileWins) {
  TempDirectory dir;
  dir.Write("system.conf", "port = 9000\n");
  // This text mixes what the parser has to accept: a comment, leading blanks, no blanks around the
  // equals sign, a trailing blank with a carriage return, a value in capitals and an empty line.
  dir.Write("user.conf", "# mine\n  port=8123 \r\nActiveAtStartup = TRUE\n\nStartTimeout = 3\n");
  Warnings warnings;
  // The missing file is passed over and user.conf ends the search, so the port 9000 of system.conf
  // has no effect.
  DebuggerSettings settings = ReadDebuggerSettings(
      {dir.Path() / "missing.conf", dir.Path() / "user.conf", dir.Path() / "system.conf"},
      warnings.Sink());
  EXPECT_EQ(settings.port, 8123);
  EXPECT_TRUE(settings.activeAtStartup);
  EXPECT_EQ(settings.startTimeout, std::chrono::seconds(3));
  EXPECT_EQ(warnings.lines,
            std::vector<std::string>{"Settings from " + (dir.Path() / "user.conf").string()});
}

TEST(DebuggerSettings, MalformedLinesAreReportedAndLeaveTheDefault) {
  Warnings warnings;
  DebuggerSettings settings = ParseDebuggerSettings(
      "port 8000\nport = 70000\nActiveAtStartup = maybe\nStartTimeout = -1\nUnknown = 1\n"
      "ActiveAtStartup = true\n",
      "w.conf", warnings.Sink());
  EXPECT_EQ(settings.port, 1024);
  EXPECT_TRUE(settings.activeAtStartup);
  EXPECT_EQ(settings.startTimeout, std::chrono::seconds(10));
  EXPECT_EQ(warnings.lines, (std::vector<std::string>{
                                "w.conf:1: ignored, not a setting: port 8000",
                                "w.conf:2: ignored, invalid value for port: 70000",
                                "w.conf:3: ignored, invalid value for ActiveAtStartup: maybe",
                                "w.conf:4: ignored, invalid value for StartTimeout: -1",
                            }));
}

TEST(DebuggerDirectories, FromTheEnvironment) {
  auto env = [](std::vector<std::pair<const char*, const char*>> values) {
    // The list is captured by value because the parameter is gone when the returned function is
    // called.
    return [values](const char* name) -> const char* {
      for (auto [key, value] : values) {
        if (std::string_view(key) == name) return value;
      }
      // A null pointer means an unset variable, as with getenv.
      return nullptr;
    };
  };
  EXPECT_EQ(ConfigDirectory(env({{"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}})), "/x/quillstead");
  // An empty XDG_CONFIG_HOME counts as unset, so the path comes from HOME.
  EXPECT_EQ(ConfigDirectory(env({{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}})),
            "/h/.config/quillstead");
  // With neither variable there is no place to fall back to. The runtime directory differs: it
  // falls back to a path under /tmp that carries the user's number and so keeps users apart.
  EXPECT_THROW(ConfigDirectory(env({})), EDebuggerError);
  EXPECT_EQ(RuntimeDirectory(env({{"XDG_RUNTIME_DIR", "/run/user/5"}})), "/run/user/5/quillstead");
  EXPECT_EQ(RuntimeDirectory(env({})), "/tmp/quillstead-" + std::to_string(::getuid()));
}

TEST(DebuggerDirectories, RuntimeDirectoryIsCreatedPrivate) {
  TempDirectory dir;
  fs::path runtime = dir.Path() / "quillstead";
  PrepareRuntimeDirectory(runtime);
  struct stat status {};
  ASSERT_EQ(::stat(runtime.c_str(), &status), 0);
  // The mask removes the file type bits, which stat reports in the same field.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A second call accepts the private directory that the first one made.
  EXPECT_NO_THROW(PrepareRuntimeDirectory(runtime));
}

TEST(DebuggerDirectories, UnsafeRuntimeDirectoryIsRefused) {
  TempDirectory dir;
  fs::path open = dir.Path() / "open";
  // The umask limits the mode given at creation, so the chmod that follows sets exactly 0750,
  // which lets the group read and enter.
  fs::create_directory(open);
  ::chmod(open.c_str(), 0750);
  EXPECT_EQ(test::ErrorMessageOf<EDebuggerError>([&] { PrepareRuntimeDirectory(open); }),
            "The runtime directory " + open.string() +
                " is open to group or others (mode 0750); it must be 0700");

  // The target is a directory with mode 0700 and would pass by itself. The refusal therefore shows
  // that the link is examined, not what it points to.
  fs::path link = dir.Path() / "link";
  fs::path target = dir.Path() / "target";
  fs::create_directory(target);
  ::chmod(target.c_str(), 0700);
  fs::create_directory_symlink(target, link);
  EXPECT_EQ(test::ErrorMessageOf<EDebuggerError>([&] { PrepareRuntimeDirectory(link); }),
            "The runtime directory " + link.string() + " is not a directory");

  dir.Write("file", "x");
  EXPECT_THROW(PrepareRuntimeDirectory(dir.Path() / "file"), EDebuggerError);
}

TEST(ServerRegistry, ReadsRegistrationsAndFindsByPath) {
  TempDirectory dir;
  // The file name without .conf becomes the class ID, so the braces belong to it.
  dir.Write("servers/{B}.conf",
            "ClassName = Quillstead\nDescription = Quillstead Object\n"
            "Category = Borland Web Application Servers\nTitle = QuillsteadDebug\n"
            "Executable = /opt/q/QuillsteadDebug\n");
  dir.Write("servers/{A}.conf", "ClassName = Other\nTitle = Tool\n");
  // This entry lacks a class name and the next file has another extension; neither appears in the
  // result. The entry for {A} has no executable and is listed all the same.
  dir.Write("servers/{C}.conf", "Description = no class name\n");
  dir.Write("servers/notes.txt", "ClassName = X\nTitle = Y\n");
  std::vector<RegisteredServer> servers = ReadServerRegistry(dir.Path() / "servers");
  ASSERT_EQ(servers.size(), 2u);
  // {B} was written first, yet {A} comes first: the result is ordered by class ID.
  EXPECT_EQ(servers[0].classId, "{A}");
  EXPECT_EQ(servers[1].classId, "{B}");
  // The path is a slash, the title, a dot and the class name.
  EXPECT_EQ(servers[1].Path(), "/QuillsteadDebug.Quillstead");
  EXPECT_EQ(servers[1].executable, "/opt/q/QuillsteadDebug");
  EXPECT_EQ(servers[1].category, "Borland Web Application Servers");

  EXPECT_EQ(FindServerForPath(servers, "/QuillsteadDebug.Quillstead/It")->classId, "{B}");
  EXPECT_EQ(FindServerForPath(servers, "/QuillsteadDebug.Quillstead")->classId, "{B}");
  // A match has to end at a slash or at the end of the path, so a longer name with the same
  // beginning finds nothing.
  EXPECT_FALSE(FindServerForPath(servers, "/QuillsteadDebug.QuillsteadX/It"));
  EXPECT_FALSE(FindServerForPath(servers, "/QuillsteadDebug"));
  // A missing directory is an empty registry, not an error.
  EXPECT_TRUE(ReadServerRegistry(dir.Path() / "none").empty());
}

TEST(RequestForwarding, AnswersOfTheApplicationServer) {
  HttpResponse plain = ParseForwardedAnswer(
      "HTTP/1.1 201 Created\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
      "Connection: close\r\nSet-Cookie: a=1\r\n\r\nhello");
  EXPECT_EQ(plain.status, 201u);
  EXPECT_EQ(plain.body, "hello");
  // Content-Length and Connection concern the connection to the application server and are left
  // out of the headers passed on.
  EXPECT_EQ(plain.headers,
            (std::vector<HttpHeader>{{"Content-Type", "text/plain"}, {"Set-Cookie", "a=1"}}));
  // Chunk sizes are hexadecimal: 3 bytes, then a for 10 bytes, then 0 for the end, which gives a
  // body of 13 bytes.
  HttpResponse chunked = ParseForwardedAnswer(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
      "chunked\r\n\r\n3\r\nabc\r\na\r\n0123456789\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.body, "abc0123456789");
  EXPECT_TRUE(chunked.headers.empty());
  // With neither a length nor chunks, the body runs to the end of the answer.
  EXPECT_EQ(ParseForwardedAnswer("HTTP/1.0 404 Not Found\r\n\r\nuntil the end").body,
            "until the end");
  // Answers without a body, although their Content-Length tells the size of one.
  EXPECT_EQ(ParseForwardedAnswer("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", true).body, "");
  // Here no extra argument is needed, since the status 304 itself rules out a body.
  EXPECT_EQ(ParseForwardedAnswer("HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n\r\n").status,
            304u);

  // Each text fails at another point: nothing at all, no status line, 5 of 9 promised bytes, 2
  // bytes of a chunk of 5, a header without a colon and a status line without a number.
  for (const char* broken :
       {"", "garbage\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
        "HTTP/1.1 200 OK\r\nno colon\r\n\r\n", "HTTP/1.1 OK\r\n\r\n"}) {
    EXPECT_THROW(ParseForwardedAnswer(broken), EDebuggerError) << broken;
  }
}

TEST(RequestForwarding, HeadKeepsTheTargetAndDropsHopHeaders) {
  HttpRequest request;
  request.method = "POST";
  request.target = "/Q.Quillstead/It?a=%20b";
  request.remoteAddress = "127.0.0.1";
  // Host and Cookie pass through. Connection, Transfer-Encoding and Expect are dropped, and the
  // sender's X-Forwarded-For gives way to the remote address.
  request.headers = {{"Host", "127.0.0.1:1024"},
                     {"Connection", "keep-alive"},
                     {"Transfer-Encoding", "chunked"},
                     {"X-Forwarded-For", "10.0.0.9"},
                     {"Cookie", "s=1"},
                     {"Expect", "100-continue"}};
  request.body = RequestBody(1 << 20, fs::temp_directory_path(), 5);
  request.body.Append("12345");
  request.body.Finish();
  // The target keeps its %20 undecoded. The length is taken from the 5 bytes held, since the
  // chunked framing of the original request is gone.
  EXPECT_EQ(ForwardedRequestHead(request),
            "POST /Q.Quillstead/It?a=%20b HTTP/1.1\r\nHost: 127.0.0.1:1024\r\nCookie: s=1\r\n"
            "Content-Length: 5\r\nX-Forwarded-For: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace qs
