// The real webappdbg in a private configuration and runtime directory, on a free loopback port,
// forwarding to a stand-in application server that echoes what it received.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/webappdbg/UnixSockets.h"
#include "tests/platform/httpd/TestClient.h"

// POSIX leaves this declaration to the program. It stands outside the namespaces because inside
// them it would name another variable.
extern char** environ;

namespace qs {
namespace {

namespace fs = std::filesystem;
using test::Fetch;
using test::GetRequest;
using test::TestResponse;

// Names both the registration file and the socket of the class, so the two helpers below build
// their paths from this one value.
constexpr const char* kClassId = "{6FB24BE3-0378-4C22-B3A1-140842B31266}";

// A missing file reads as an empty string, which lets Start poll the log before it exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A process started with extra environment entries and its output in a file.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
            const fs::path& output) {
  // The extra entries come first because getenv takes the first match, so they win over inherited
  // variables of the same name.
  std::vector<std::string> environment(extraEnv);
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // These arrays point into the strings of the two vectors, which must stay unchanged until the
  // exec.
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // Everything that allocates memory is done before the fork. The child just redirects both
  // outputs to the file and executes the program, or ends with 127 when that fails.
  pid_t pid = ::fork();
  if (pid == 0) {
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Exit code, 128 + signal when killed, -1 when it did not end within 20 seconds.
int WaitForExit(pid_t pid) {
  // 2000 rounds of 10 milliseconds make the 20 seconds.
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // A process killed by SIGKILL, signal 9, gives 137. Reading the status also reaps the
      // process, so its number must not be used again.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// Gives each test its own configuration and runtime tree and at most one running webappdbg. A test
// writes the settings before Start, because the port and the initial state come from them, and
// talks to the process afterwards through Get and Control. TearDown ends whatever is still running
// and then deletes the tree.
class DebuggerServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wad-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    config_ = root_ / "config" / "quillstead";
    runtime_ = root_ / "run" / "quillstead";
    fs::create_directories(config_ / "servers");
    // Just the parent is made here; webappdbg creates the runtime directory itself with the mode
    // it demands.
    fs::create_directories(root_ / "run");
  }
  void TearDown() override {
    // The comma sends SIGTERM first and then waits. A result of -1 means the process ignored it
    // for 20 seconds, and SIGKILL follows.
    if (pid_ > 0 && (::kill(pid_, SIGTERM), WaitForExit(pid_)) == -1) {
      ::kill(pid_, SIGKILL);
      WaitForExit(pid_);
    }
    // The stand-in servers, also those webappdbg started, say where they run.
    std::error_code error;
    // With an error code a missing directory gives an empty loop instead of an exception, as when
    // webappdbg never got far enough to create it.
    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
      if (entry.path().extension() == ".pid") ::kill(std::stoi(ReadFile(entry.path())), SIGKILL);
    }
    fs::remove_all(root_);
  }

  void WriteSettings(std::string_view text) { std::ofstream(config_ / "webappdbg.conf") << text; }
  // Registers the class under the title "Echo" with that executable.
  void Register(const fs::path& executable) {
    // The file name is fixed, so another call replaces the registration, even while webappdbg
    // runs.
    std::ofstream(config_ / "servers" / (std::string(kClassId) + ".conf"))
        << "ClassName = Quillstead\nDescription = Quillstead Object\n"
           "Category = Borland Web Application Servers\nTitle = Echo\nExecutable = "
        << executable.string() << "\n";
  }
  // An executable shell script with that body.
  fs::path Script(std::string_view name, std::string_view body) {
    fs::path path = root_ / name;
    // The stream is closed by the end of this statement, which matters because the system refuses
    // to execute a file still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  fs::path Socket() const { return runtime_ / (std::string(kClassId) + ".sock"); }
  // A script that runs the echo server on the class's socket, as a registered executable.
  fs::path EchoScript() {
    // exec keeps the process number of the shell for the echo server, so a signal to that number
    // reaches the server itself. Arguments given to the script are not passed on.
    return Script("echo.sh", "exec " QS_ECHO_SERVER " " + Socket().string());
  }

  // Starts webappdbg; true once it listens (the port read from its log).
  bool Start() {
    // Spawn appends to its output file, so an old log would show the port of the previous run.
    fs::remove(Log());
    pid_ = Spawn({QS_WEBAPPDBG},
                 {"XDG_CONFIG_HOME=" + (root_ / "config").string(),
                  "XDG_RUNTIME_DIR=" + (root_ / "run").string()},
                 Log());
    const std::string marker = "Listening on http://127.0.0.1:";
    for (int i = 0; i < 2000; ++i) {
      std::string log = ReadFile(Log());
      // Waits for both texts. The second one stops after the letter o so that it matches on as
      // well as off.
      if (size_t at = log.find(marker);
          at != std::string::npos && log.find("Server o") != std::string::npos) {
        // With port = 0 in the settings the system picks the port, and the log is where the test
        // learns it. stoi stops at the first character that is not a digit.
        port_ = static_cast<uint16_t>(std::stoi(log.substr(at + marker.size())));
        return true;
      }
      int status = 0;
      // The process ended before it listened. Its number is forgotten because it has been reaped,
      // and TearDown could otherwise signal an unrelated process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After 20 seconds the process may still run, so pid_ stays set for TearDown.
    return false;
  }
  // Sends one command over a new connection and returns the complete answer with its line break.
  std::string Control(std::string_view command) {
    int fd = ConnectUnixSocket(runtime_ / "webappdbg.sock");
    if (fd < 0) return "(no answer)";
    // The newline ends the command. MSG_NOSIGNAL turns a connection closed by the other side into
    // an error instead of a signal that would end the test program.
    std::string line = std::string(command) + "\n";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[256];
    // The answer may arrive in pieces, so reading goes on until the other side closes the
    // connection.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, got);
    ::close(fd);
    return answer;
  }
  TestResponse Get(std::string_view target) { return Fetch(port_, GetRequest(target)); }
  fs::path Log() const { return root_ / "webappdbg.log"; }

  fs::path root_, config_, runtime_;
  // Anything but a positive number means there is no process to end. TearDown tests for that,
  // since kill with -1 would signal all processes it may reach.
  pid_t pid_ = -1;
  int exitCode_ = -1;
  uint16_t port_ = 0;
};

TEST_F(DebuggerServer, ForwardsTheWholeRequestAndTheAnswer) {
  WriteSettings("port = 0\nActiveAtStartup = true\n");
  Register(EchoScript());
  ASSERT_TRUE(Start()) << ReadFile(Log());
  // The echo server is started by the test itself, so its socket answers before the request comes.
  pid_t echo = Spawn({QS_ECHO_SERVER, Socket().string()}, {}, root_ / "echo.log");
  // A result of 0 means the child is still running.
  ASSERT_EQ(::waitpid(echo, nullptr, WNOHANG), 0);
  for (int i = 0; i < 500 && !UnixSocketAnswers(Socket()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  // 10 << 20 is 10485760 bytes, the length expected in the forwarded head. The pattern varies the
  // bytes: the first three are 0, 247 and 238.
  std::string body(10 << 20, '\0');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919) >> 5);
  std::string request =
      "PUT /Echo.Quillstead/rest/more?a=1&b=%20c HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "X-Test: value one\r\nCookie: s=2\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  TestResponse response = Fetch(port_, request);
  ASSERT_EQ(response.status, 200) << response.body.substr(0, 200);
  EXPECT_EQ(response.Header("X-Echo"), "yes");
  EXPECT_EQ(response.Header("Content-Type"), "application/octet-stream");
  // The answer's body is the request as the echo server received it, so the first empty line
  // separates the forwarded head from the forwarded body.
  size_t headEnd = response.body.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  // The two extra characters keep the last header's line break, which the searches for whole lines
  // below rely on.
  std::string head = response.body.substr(0, headEnd + 2);
  EXPECT_TRUE(head.starts_with("PUT /Echo.Quillstead/rest/more?a=1&b=%20c HTTP/1.1\r\n")) << head;
  for (const char* line :
       {"\r\nX-Test: value one\r\n", "\r\nCookie: s=2\r\n", "\r\nX-Forwarded-For: 127.0.0.1\r\n",
        "\r\nContent-Length: 10485760\r\n"}) {
    EXPECT_NE(head.find(line), std::string::npos) << line << " in " << head;
  }
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both bodies of 10 megabytes on a
  // mismatch.
  EXPECT_TRUE(response.body.substr(headEnd + 4) == body) << "body differs";
  ::kill(echo, SIGKILL);
  WaitForExit(echo);
}

TEST_F(DebuggerServer, OffAnswersStoppedUntilToggledAndStopsOnCommand) {
  // Without ActiveAtStartup the server starts switched off.
  WriteSettings("port = 0\n");
  // The executable need not exist: no request in this test is forwarded, and the index page lists
  // the class from its registration.
  Register("/nonexistent/QuillsteadDebug");
  ASSERT_TRUE(Start()) << ReadFile(Log());
  EXPECT_EQ(Control("status"), "off\n");
  // While off, known and unknown paths get the same answer; the 404 for /elsewhere appears after
  // the toggle.
  for (const char* target : {"/", "/Echo.Quillstead/", "/elsewhere"}) {
    TestResponse stopped = Get(target);
    EXPECT_EQ(stopped.status, 503) << target;
    EXPECT_EQ(stopped.body, "stopped") << target;
  }

  EXPECT_EQ(Control("toggle"), "on\n");
  EXPECT_EQ(Control("status"), "on\n");
  TestResponse index = Get("/");
  EXPECT_EQ(index.status, 200);
  EXPECT_NE(index.body.find("<a href=\"/Echo.Quillstead/\">Echo.Quillstead</a> Quillstead Object"),
            std::string::npos)
      << index.body;
  EXPECT_EQ(Get("/elsewhere").status, 404);

  EXPECT_EQ(Control("toggle"), "off\n");
  EXPECT_EQ(Get("/").status, 503);
  EXPECT_EQ(Control("nonsense"), "unknown command\n");

  // The command is answered before the process ends, so the reply and the exit code can both be
  // checked.
  EXPECT_EQ(Control("stop"), "bye\n");
  EXPECT_EQ(WaitForExit(pid_), 0) << ReadFile(Log());
  pid_ = -1;
  EXPECT_FALSE(fs::exists(runtime_ / "webappdbg.sock"));
  EXPECT_NE(ReadFile(Log()).find("Stopping on command stop\n"), std::string::npos);
}

TEST_F(DebuggerServer, StopsCleanlyOnSignals) {
  // Both rounds use the same directories, so the second start also depends on the first run having
  // left nothing in its way.
  for (int signal : {SIGTERM, SIGINT}) {
    WriteSettings("port = 0\nActiveAtStartup = true\n");
    ASSERT_TRUE(Start()) << ReadFile(Log());
    EXPECT_EQ(Control("status"), "on\n");
    ::kill(pid_, signal);
    EXPECT_EQ(WaitForExit(pid_), 0);
    pid_ = -1;
    // sigabbrev_np gives the name without its prefix, TERM or INT.
    EXPECT_NE(ReadFile(Log()).find(std::string("Stopping on signal ") + ::sigabbrev_np(signal)),
              std::string::npos);
    EXPECT_FALSE(fs::exists(runtime_ / "webappdbg.sock"));
  }
}

TEST_F(DebuggerServer, StartsTheRegisteredExecutableWhenItsSocketIsDead) {
  WriteSettings("port = 0\nActiveAtStartup = true\n");
  Register(EchoScript());
  ASSERT_TRUE(Start()) << ReadFile(Log());
  // A socket file left behind by a server that ended answers nothing.
  fs::create_directories(runtime_);
  ::close(ListenUnixSocket(Socket()));

  // Closing the listening descriptor left the socket file without a listener. The request makes
  // webappdbg start the script, wait until the socket answers and then forward.
  TestResponse first = Get("/Echo.Quillstead/It");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_TRUE(first.body.starts_with("GET /Echo.Quillstead/It HTTP/1.1\r\n")) << first.body;
  // The started server's log is named after the class name, not after the title Echo.
  EXPECT_TRUE(fs::exists(runtime_ / "Quillstead.log"));
  EXPECT_EQ(Get("/Echo.Quillstead/again").status, 200);
  // Started once: the second request found it running.
  std::string log = ReadFile(Log());
  // The first and the last occurrence are at the same place when the log does not tell of a second
  // start.
  EXPECT_EQ(log.find("Starting "), log.rfind("Starting ")) << log;
  EXPECT_NE(log.find("--embedding"), std::string::npos) << log;
}

TEST_F(DebuggerServer, AnswersBadGatewayWhenTheServerCannotStartOrNeverListens) {
  // The short timeout limits the wait for the script that never listens to one second instead of
  // the default ten.
  WriteSettings("port = 0\nActiveAtStartup = true\nStartTimeout = 1\n");
  const fs::path missing = root_ / "missing";
  const fs::path quitter = Script("quits.sh", "exit 0");
  // Written without execute permission, so the start fails with another error than for the missing
  // file.
  const fs::path unexecutable = root_ / "plain";
  std::ofstream(unexecutable) << "not a program\n";
  struct Case {
    fs::path executable;
    std::string text;
  } cases[] = {
      {missing, "Cannot start " + missing.string() + ": No such file or directory\n"},
      {unexecutable, "Cannot start " + unexecutable.string() + ": Permission denied\n"},
      {quitter,
       quitter.string() + " did not listen on " + Socket().string() + " within 1 seconds\n"},
  };
  ASSERT_TRUE(Start()) << ReadFile(Log());
  for (const Case& c : cases) {
    // The registration changes while webappdbg runs and the next request already uses it, so one
    // process serves all three cases.
    Register(c.executable);
    TestResponse response = Get("/Echo.Quillstead/");
    EXPECT_EQ(response.status, 502) << c.executable;
    EXPECT_EQ(response.body, c.text);
    // The client and the log get the same text.
    EXPECT_NE(ReadFile(Log()).find(c.text), std::string::npos) << c.text;
  }
}

TEST_F(DebuggerServer, RefusesAnUnsafeRuntimeDirectory) {
  WriteSettings("port = 0\n");
  fs::create_directories(runtime_);
  ::chmod(runtime_.c_str(), 0755);
  // Start returns false because the process ends by itself, and it stores the exit code checked
  // next.
  EXPECT_FALSE(Start());
  EXPECT_EQ(exitCode_, 1);
  EXPECT_NE(ReadFile(Log()).find("webappdbg: The runtime directory " + runtime_.string() +
                                 " is open to group or others (mode 0755); it must be 0700"),
            std::string::npos)
      << ReadFile(Log());
}

TEST_F(DebuggerServer, MalformedSettingIsReportedAndLeavesTheDefault) {
  WriteSettings("port = 0\nActiveAtStartup = yes please\n");
  ASSERT_TRUE(Start()) << ReadFile(Log());
  EXPECT_EQ(Control("status"), "off\n");
  std::string log = ReadFile(Log());
  EXPECT_NE(log.find("webappdbg.conf:2: ignored, invalid value for ActiveAtStartup: yes please"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace qs
