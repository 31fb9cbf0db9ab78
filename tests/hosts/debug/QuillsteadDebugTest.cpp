// The real QuillsteadDebug as webappdbg and developers start it: its switches and registration,
// its start by hand under a (stand-in) debugger, and the upload application served over its
// Unix domain socket, compared with the real extension library behind isapi-httpd.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/upload/Curl.h"
#include "tests/hosts/debug/DebugTestHome.h"
#include "tests/platform/httpd/ServerProcess.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// Names both the server's socket and its registration file; DebugTestHome::RegistrationFile()
// spells out the same ID and has to change with it.
constexpr const char* kClassID = "{6FB24BE3-0378-4C22-B3A1-140842B31266}";

// QuillsteadDebug run in the home, with its output in a file there.
class DebugProcess {
 public:
  // The child's environment is put together by precedence: first the caller's entries, then the
  // home's, then whatever of the test's own environment neither of them names.
  DebugProcess(const DebugTestHome& home, std::vector<std::string> arguments,
               std::vector<std::string> environment = {})
      : log_(home.root / ("QuillsteadDebug-" + std::to_string(++count_) + ".log")) {
    arguments.insert(arguments.begin(), QS_QUILLSTEAD_DEBUG);
    for (const std::string& entry : home.Environment()) environment.push_back(entry);
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      // Inherited QUILLSTEAD_ variables are dropped, so that a developer's own settings cannot
      // change the result. Those a test passes in are already in the list and stay.
      bool overridden = name.rfind("QUILLSTEAD_", 0) == 0;
      for (const std::string& given : environment) {
        // Comparing with the '=' included matches whole names: an entry "PATHS=x" does not
        // override PATH.
        overridden = overridden || given.rfind(name + "=", 0) == 0;
      }
      if (!overridden) environment.push_back(text);
    }
    // The arrays point into the strings of the two vectors, which must not change from here on.
    // They are built before the fork because the child of a process that may have threads should
    // make only async-signal-safe calls, and allocating memory is not one.
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      // The codes tell a failed chdir (126) from a failed execve (127). _exit leaves out the exit
      // handlers and stream buffers the child copied from the test.
      if (::chdir(home.root.c_str()) != 0) ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
  }
  ~DebugProcess() {
    // A negative code means that no end has been recorded yet, so the process is killed and
    // collected and does not outlive its home.
    if (exitCode_ < 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  // The exit code once it has ended (bounded), -1 when it does not.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Once the code is known the loop is skipped, so a repeated call returns the stored value.
    while (exitCode_ < 0 && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Death by a signal is reported as a shell does it: SIGKILL, number 9, gives 137 and
        // cannot be taken for a normal success.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return exitCode_;
  }
  // SIGTERM, then the exit code; a sanitizer's report fails the test.
  int Stop() {
    ::kill(pid_, SIGTERM);
    const int code = Wait();
    // The log is searched after the end of the process, because a sanitizer may report only on
    // exit. "Sanitizer" is part of names such as AddressSanitizer, while the undefined-behaviour
    // checks print "runtime error".
    EXPECT_EQ(Output().find("Sanitizer"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("runtime error"), std::string::npos) << Output();
    return code;
  }
  std::string Output() const {
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Waits (bounded) for the "Serving" line.
  bool WaitUntilServing() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The log is read again from the start on every pass. A process that has ended will not print
    // the line any more, so its end breaks off the wait.
    while (Output().find("Serving ") == std::string::npos) {
      int status = 0;
      if (std::chrono::steady_clock::now() > deadline || ::waitpid(pid_, &status, WNOHANG) != 0) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  // Several processes may share one home within a test; the counter gives each its own log:
  // QuillsteadDebug-1.log, QuillsteadDebug-2.log and so on.
  static inline int count_ = 0;
  fs::path log_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are
// for comparison.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class QuillsteadDebugTest : public ::testing::Test {
 protected:
  fs::path ServerSocket() const {
    return home_.runtime / "quillstead" / (std::string(kClassID) + ".sock");
  }
  DebugTestHome home_;
};

TEST_F(QuillsteadDebugTest, TheSwitchesRegisterAndUnregisterTheClass) {
  // The whole file is compared, so order and spelling of the entries count. The path is made
  // canonical because the registration holds the resolved one.
  const std::string registration =
      "ClassName = Quillstead\nDescription = Quillstead Object\n"
      "Category = Borland Web Application Servers\nTitle = QuillsteadDebug\nExecutable = " +
      fs::canonical(QS_QUILLSTEAD_DEBUG).string() + "\n";
  DebugProcess registering(home_, {"--regserver"});
  ASSERT_EQ(registering.Wait(), 0) << registering.Output();
  EXPECT_EQ(Read(home_.RegistrationFile()), registration);
  EXPECT_FALSE(fs::exists(ServerSocket())) << "--regserver serves";

  DebugProcess unknown(home_, {"--unknown"});
  EXPECT_EQ(unknown.Wait(), 2);
  EXPECT_NE(unknown.Output().find("unknown switch --unknown"), std::string::npos);
  // The rejected switch must leave the registration of the first step alone.
  EXPECT_TRUE(fs::exists(home_.RegistrationFile()));

  DebugProcess unregistering(home_, {"--unregserver"});
  ASSERT_EQ(unregistering.Wait(), 0) << unregistering.Output();
  EXPECT_FALSE(fs::exists(home_.RegistrationFile()));
  DebugProcess again(home_, {"--unregserver"});  // not registered is fine
  EXPECT_EQ(again.Wait(), 0) << again.Output();
}

TEST_F(QuillsteadDebugTest, AStartByHandRegistersServesAndOpensThePageOnTheDebugger) {
  home_.WriteSettings("port = 4711\n");
  StandInDebugger debugger(home_.runtime / "quillstead" / "webappdbg.sock", "on");
  // No switch means a start by hand, and the variable stands in for an attached debugger. It has
  // to be passed here, since an inherited one is filtered out.
  DebugProcess server(home_, {}, {"QUILLSTEAD_DEBUG_RUN=1"});
  ASSERT_TRUE(server.WaitUntilServing()) << server.Output();
  EXPECT_EQ(WaitForFile(home_.opened), "http://127.0.0.1:4711/QuillsteadDebug.Quillstead/\n");
  EXPECT_EQ(debugger.Commands(), std::vector<std::string>{"status"});
  EXPECT_NE(Read(home_.RegistrationFile()).find("Title = QuillsteadDebug\n"), std::string::npos);
  struct stat socket {};
  ASSERT_EQ(::stat(ServerSocket().c_str(), &socket), 0);
  EXPECT_TRUE(S_ISSOCK(socket.st_mode));
  // The mask drops the file type bits; what remains lets only the owner connect.
  EXPECT_EQ(socket.st_mode & 0777, 0600u);
  EXPECT_EQ(server.Stop(), 0) << server.Output();
  // A stop by SIGTERM has to take the socket file with it.
  EXPECT_FALSE(fs::exists(ServerSocket()));
}

// The two builds' pages differ only in their script name and in the state's signature, made
// with a key of each process.
std::string Comparable(std::string page, const std::string& scriptName) {
  const std::string state = "name=\"__FORMSTATE\" type=\"hidden\" value=\"";
  if (size_t at = page.find(state); at != std::string::npos) {
    const size_t end = page.find('"', at + state.size());
    const size_t dot = page.find('.', at + state.size());
    // Cuts from the dot to the closing quote, so value="abc.123" becomes value="abc". A dot beyond
    // the quote belongs to other text, and a missing one is npos, larger than any position; in
    // both cases nothing is cut.
    if (dot < end) page.erase(dot, end - dot);
  }
  // "/quillstead/It" becomes "<script>/It". The search can start from the front each time and
  // still ends, because the replacement does not contain either script name.
  for (size_t at; (at = page.find(scriptName)) != std::string::npos;) {
    page.replace(at, scriptName.size(), "<script>");
  }
  return page;
}

TEST_F(QuillsteadDebugTest, TheUploadPageAndItsFilesAreTheExtensionLibrarys) {
  // Each server stores into its own directory, so neither can pass with the files the other wrote.
  DebugProcess debug(home_, {}, {"QUILLSTEAD_STORAGE=" + (home_.root / "debug_c").string()});
  ServerProcess extension({"--access-log", "no"},
                          {"QUILLSTEAD_STORAGE=" + (home_.root / "extension_c").string()});
  ASSERT_TRUE(debug.WaitUntilServing()) << debug.Output();
  const uint16_t port = extension.WaitUntilListening();
  ASSERT_NE(port, 0) << extension.Output();
  // With this option curl connects to the socket, and the host in the address serves only for the
  // request's Host header.
  const std::vector<std::string> viaSocket = {"--unix-socket", ServerSocket().string()};
  auto fromDebug = [&](std::vector<std::string> arguments, const std::string& path) {
    arguments.insert(arguments.begin(), viaSocket.begin(), viaSocket.end());
    arguments.push_back("http://localhost/QuillsteadDebug.Quillstead/" + path);
    return Comparable(Curl(arguments), "/QuillsteadDebug.Quillstead");
  };
  auto fromExtension = [&](std::vector<std::string> arguments, const std::string& path) {
    arguments.push_back("http://127.0.0.1:" + std::to_string(port) + "/quillstead/" + path);
    return Comparable(Curl(arguments), "/quillstead");
  };

  const std::string page = fromDebug({}, "");
  EXPECT_NE(page.find("<input name=\"FileUpload\" type=\"file\""), std::string::npos) << page;
  EXPECT_EQ(page, fromExtension({}, ""));

  std::string binary(200000, '\0');
  // The bytes begin 0, 13, 26 and take every value, among them NUL and line ends. The i / 97 term
  // shifts the pattern, so neighbouring 256-byte stretches differ and a misplaced piece would
  // show.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 13 + i / 97);
  WriteFile(home_.root / "a.bin", binary);
  // The line starting with "--" resembles a multipart boundary and has to arrive as content.
  WriteFile(home_.root / "b.txt", "second\r\n--\r\n");
  const std::vector<std::string> upload = {"-F", "FileUpload=@" + (home_.root / "a.bin").string(),
                                           "-F", "FileUpload2=@" + (home_.root / "b.txt").string()};
  const std::string uploaded = fromDebug(upload, "It");
  EXPECT_NE(uploaded.find("a.bin</nobr>"), std::string::npos) << uploaded;
  EXPECT_EQ(uploaded, fromExtension(upload, "It"));
  // Equal pages do not prove equal storage, so the stored bytes are compared with the source on
  // both sides.
  for (const char* name : {"a.bin", "b.txt"}) {
    EXPECT_EQ(Read(home_.root / "debug_c" / name), Read(home_.root / name)) << name;
    EXPECT_EQ(Read(home_.root / "extension_c" / name), Read(home_.root / name)) << name;
  }
  EXPECT_EQ(debug.Stop(), 0) << debug.Output();
  EXPECT_EQ(extension.Stop(SIGTERM), 0) << extension.Output();
}

}  // namespace
}  // namespace qs::test
