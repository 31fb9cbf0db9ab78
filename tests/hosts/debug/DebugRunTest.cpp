// The start-up decisions of the development build, against a stand-in for webappdbg's control
// socket and stand-in programs for webappdbg and the browser.
#include "hosts/debug/DebugRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "hosts/debug/DebuggerSettings.h"
#include "platform/rtl/Exceptions.h"
#include "tests/hosts/debug/DebugTestHome.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

// DebugRun takes its settings from the environment of the process it runs in, so the fixture
// changes the test process's own environment and points it at a fresh home for each test.
class DebugRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& entry : home_.Environment()) {
      // Only the first '=' separates name from value, so a value may itself contain one.
      const size_t equals = entry.find('=');
      Set(entry.substr(0, equals), entry.substr(equals + 1));
    }
    Set("QUILLSTEAD_DEBUG_RUN", "1");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      // An empty optional means the name was not set before; it is then removed, since an empty
      // string would still count as set.
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv runs, because the pointer from getenv may become
    // invalid once the variable changes.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  fs::path ControlSocket() const { return home_.runtime / "quillstead" / "webappdbg.sock"; }
  // DebugRun with what it logged.
  std::string DebugRunLogging() {
    ::testing::internal::CaptureStderr();
    DebugRun("Quillstead");
    return ::testing::internal::GetCapturedStderr();
  }
  std::string URL() const {
    return "http://127.0.0.1:1024/" + ApplicationTitle() + ".Quillstead/\n";
  }

  DebugTestHome home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DebugRunTest, ARunningDebuggerIsSwitchedOnOnlyWhenOff) {
  for (const char* state : {"on", "ON", "off"}) {
    fs::remove(home_.opened);
    StandInDebugger debugger(ControlSocket(), state);
    DebugRunLogging();
    // The answers "on" and "ON" both end the talk after the question, so letter case must not
    // matter; only "off" is followed by a toggle.
    std::vector<std::string> expected = {"status"};
    if (std::string(state) == "off") expected.push_back("toggle");
    EXPECT_EQ(debugger.Commands(), expected) << state;
    EXPECT_EQ(WaitForFile(home_.opened), URL()) << state;
    EXPECT_FALSE(fs::exists(home_.started)) << "started although running, " << state;
  }
}

TEST_F(DebugRunTest, ADebuggerActiveAtStartupIsStartedAndThePageOpenedWithoutWaiting) {
  // A wait would run out and say so; no control socket ever answers here.
  home_.WriteSettings("ActiveAtStartup = true\nStartTimeout = 1\n");
  std::string log = DebugRunLogging();
  EXPECT_EQ(WaitForFile(home_.started), "started\n");
  EXPECT_EQ(WaitForFile(home_.opened), URL());
  // The text is part of the message that a wait logs when it runs out, checked in full two tests
  // further down.
  EXPECT_EQ(log.find("did not answer"), std::string::npos) << log;
}

TEST_F(DebugRunTest, AStartedDebuggerIsWaitedForAndSwitchedOn) {
  home_.WriteSettings("StartTimeout = 20\n");
  std::unique_ptr<StandInDebugger> debugger;
  // The control socket comes up once the stand-in program has been started, as a real one's.
  std::thread comesUp([&] {
    WaitForFile(home_.started);
    debugger = std::make_unique<StandInDebugger>(ControlSocket(), "off");
  });
  std::string log = DebugRunLogging();
  // The pointer may be read only after the join, which orders the other thread's write before the
  // checks.
  comesUp.join();
  ASSERT_TRUE(debugger);
  // Attempts made before the socket listened reach nobody, so just the one answered question and
  // the toggle are recorded.
  EXPECT_EQ(debugger->Commands(), (std::vector<std::string>{"status", "toggle"})) << log;
  EXPECT_EQ(WaitForFile(home_.opened), URL());
}

TEST_F(DebugRunTest, ADebuggerThatNeverAnswersEndsTheWaitWithAMessage) {
  home_.WriteSettings("StartTimeout = 1\n");
  std::string log = DebugRunLogging();
  EXPECT_NE(log.find("The development web server did not answer within 1 s; serving without it"),
            std::string::npos)
      << log;
  EXPECT_EQ(WaitForFile(home_.opened), URL());
}

TEST_F(DebugRunTest, ADebuggerThatCannotBeStartedStillOpensThePage) {
  // With the program gone and PATH cut down to this directory, an installed webappdbg cannot be
  // found in its place. The browser still starts because BROWSER holds its full path.
  fs::remove(home_.bin / "webappdbg");
  Set("PATH", home_.bin.string());
  std::string log = DebugRunLogging();
  EXPECT_NE(log.find("Cannot start webappdbg: "), std::string::npos) << log;
  EXPECT_EQ(WaitForFile(home_.opened), URL());
}

TEST_F(DebugRunTest, WithoutASourceDebuggerNothingIsStartedOrOpened) {
  ::unsetenv("QUILLSTEAD_DEBUG_RUN");
  // Under a real debugger DebugRun would act even without the variable, and the checks below would
  // mean nothing.
  ASSERT_FALSE(IsSourceDebuggerAttached());  // the test itself runs untraced
  StandInDebugger debugger(ControlSocket(), "off");
  DebugRunLogging();
  EXPECT_TRUE(debugger.Commands().empty());
  EXPECT_FALSE(fs::exists(home_.started));
  // That nothing opens can only be shown by waiting; the one second replaces the default of
  // twenty, which would be used up in full here.
  EXPECT_EQ(WaitForFile(home_.opened, std::chrono::seconds(1)), "");
}

TEST_F(DebugRunTest, SettingsComeFromTheFileWithDefaultsForWhatIsMissingOrWrong) {
  struct Case {
    const char* file;
    uint16_t port;
    bool active;
    int timeout;
  };
  // The third case skips the commented-out port, accepts PORT in capitals, drops the trailing
  // comment and takes 10 for the timeout it does not mention. In the fourth no value is usable
  // (70000 exceeds the 65535 of a 16-bit port), so all the defaults come back.
  for (const Case& c : {
           Case{nullptr, 1024, false, 10},
           Case{"port = 4711\nActiveAtStartup = true\nStartTimeout = 3\n", 4711, true, 3},
           Case{"# port = 1\n  PORT=8000  # comment\nactiveatstartup = False\n", 8000, false, 10},
           Case{"port = 70000\nport = x\nActiveAtStartup = maybe\nStartTimeout = -1\n", 1024, false,
                10},
       }) {
    // Removing the file of the case before keeps the "no file" case independent of its place in
    // the table.
    fs::remove(home_.config / "quillstead" / "webappdbg.conf");
    if (c.file) home_.WriteSettings(c.file);
    TDebuggerSettings settings = ReadDebuggerSettings();
    EXPECT_EQ(settings.port, c.port) << (c.file ? c.file : "no file");
    EXPECT_EQ(settings.activeAtStartup, c.active) << (c.file ? c.file : "no file");
    EXPECT_EQ(settings.startTimeout.count(), c.timeout) << (c.file ? c.file : "no file");
  }
  home_.WriteSettings("port = 4711\n");
  EXPECT_EQ(GetDebuggerURL("Quillstead"),
            "http://127.0.0.1:4711/" + ApplicationTitle() + ".Quillstead/");
}

TEST_F(DebugRunTest, ARuntimeDirectoryOthersCanReachIsRefused) {
  // The home creates only the parent directory, so it is this call that makes the subdirectory.
  EXPECT_EQ(RuntimeDirectory(), home_.runtime / "quillstead");
  EXPECT_EQ(fs::status(RuntimeDirectory()).permissions() & fs::perms::all, fs::perms::owner_all);
  ::chmod((home_.runtime / "quillstead").c_str(), 0755);
  // Mode 0755 lets group and others read and enter the directory, which is enough for a refusal.
  EXPECT_THROW(RuntimeDirectory(), EOSError);
}

}  // namespace
}  // namespace qs::test
