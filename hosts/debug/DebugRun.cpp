#include "hosts/debug/DebugRun.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "hosts/debug/DebuggerControl.h"
#include "hosts/debug/DebuggerSettings.h"
#include "hosts/debug/DetachedProcess.h"
#include "hosts/debug/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kDebuggerProgram = "webappdbg";

// The debugger's state once it answers, or none when it has not within the timeout.
std::optional<std::string> WaitForDebugger(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (std::optional<std::string> state = DebuggerCommand("status")) return state;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

bool IsSourceDebuggerAttached() {
  const char* forced = std::getenv("QUILLSTEAD_DEBUG_RUN");
  if (forced && std::string(forced) == "1") return true;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      return StrToIntDef(line.substr(line.find_first_not_of(" \t", 10)), 0) != 0;
    }
  }
  return false;
}

std::string ApplicationTitle() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.stem().string();
}

uint16_t GetDebuggerPort() {
  return ReadDebuggerSettings().port;
}

bool IsDebuggerActiveAtStartup() {
  return ReadDebuggerSettings().activeAtStartup;
}

std::string GetDebuggerURL(const std::string& className) {
  std::string url = "http://127.0.0.1:" + IntToStr(GetDebuggerPort()) + "/" + ApplicationTitle() +
                    "." + className;
  if (url.back() != '/') url += '/';
  return url;
}

void StartWebAppDebugger() {
  const TDebuggerSettings settings = ReadDebuggerSettings();
  std::optional<std::string> state = DebuggerCommand("status");
  if (!state) {
    std::string failure = StartDetached({kDebuggerProgram}, RuntimeDirectory() / "webappdbg.log");
    if (!failure.empty()) {
      WriteLogLine(Format(msg::debughost::kDebuggerNotStarted, {kDebuggerProgram, failure}));
      return;
    }
  }
  if (settings.activeAtStartup) return;  // it switches itself on
  if (!state) state = WaitForDebugger(settings.startTimeout);
  if (!state) {
    WriteLogLine(Format(msg::debughost::kDebuggerNotAnswering,
                        {static_cast<int>(settings.startTimeout.count())}));
    return;
  }
  if (!SameText(*state, "on")) DebuggerCommand("toggle");
}

void DebugRun(const std::string& className) {
  if (!IsSourceDebuggerAttached()) return;
  StartWebAppDebugger();
  OpenURL(GetDebuggerURL(className));
}

}  // namespace qs
