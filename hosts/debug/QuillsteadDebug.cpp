// QuillsteadDebug: the development build. The same framework and application as the extension
// library, serving the requests that the development web server (webappdbg) forwards to it over
// a Unix domain socket, until SIGINT or SIGTERM.
//
//   QuillsteadDebug                  register, serve; with a source debugger attached, also
//                                    start webappdbg, switch it on and open the page
//   QuillsteadDebug --regserver      register with webappdbg and exit
//   QuillsteadDebug --unregserver    remove the registration and exit
//   QuillsteadDebug --embedding      as started by webappdbg: as with no switch
//
// Exit codes: 0 after a clean stop or a switch done, 1 when it cannot start, 2 for a bad
// command line.
#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "app/HomeDM.h"
#include "app/UploadPage.h"
#include "hosts/debug/DebugFileManager.h"
#include "hosts/debug/DebugRun.h"
#include "hosts/debug/LinkedExtension.h"
#include "hosts/debug/Messages.h"
#include "hosts/debug/ServerRegistration.h"
#include "hosts/extension/HostUnits.h"
#include "platform/httpd/HttpServer.h"
#include "platform/httpd/IsapiExtension.h"
#include "platform/httpd/IsapiHandler.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ExceptionDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"

namespace qs {
namespace {

enum class Switch { kNone, kRegister, kUnregister, kEmbedding };

// Blocks the stop signals in this thread and every thread started after it, so that only
// sigwait takes them; a dropped client must not kill the process either.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return signals;
}

// The units in the order of this program: the platform's, the development file manager's, the
// framework's, then the application's with the home module before the page module.
void InitializeUnits() {
  CheckHostSettings();
  InitializePlatformUnits();
  // Templates handed over by the development environment, only under a source debugger.
  if (IsSourceDebuggerAttached()) InstallDebugFileManager();
  InitializeFrameworkUnits();
  InitializeHomeDM();
  InitializeUploadPage();
}

// The units in the reverse order.
void FinalizeUnits() noexcept {
  RemoveDebugFileManager();
  FinalizeHostUnits();
}

int Serve(const std::string& title, const sigset_t& stopSignals) {
  IsapiExtension extension(LinkedGetExtensionVersion, LinkedHttpExtensionProc, nullptr);
  HttpSettings settings;
  settings.unixSocket = ServerSocketPath();
  settings.scriptName = "/" + title + "." + kServerClassName;
  settings.storageDirectory = StorageDirectorySetting();
  IsapiHandler handler(extension, {std::filesystem::current_path(), title});
  HttpServer server(settings, handler);
  server.Start();
  WriteLogLine(Format(msg::debughost::kServing, {server.URL()}));
  DebugRun(kServerClassName);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  WriteLogLine(Format(msg::debughost::kStopping, {::sigabbrev_np(signal)}));
  server.Stop();
  extension.Terminate();
  handler.ReleasePending();
  return 0;
}

int Run(Switch given) {
  const sigset_t stopSignals = BlockStopSignals();
  try {
    InitializeUnits();
    int code = 0;
    // The switches of a server the development web server starts, as its COM server had them;
    // every start but an unregistering one registers.
    const std::string title = ApplicationTitle();
    if (given == Switch::kUnregister) {
      UnregisterServer();
      WriteLogLine(Format(msg::debughost::kUnregistered, {RegistrationFile().string()}));
    } else {
      RegisterServer(title, std::filesystem::read_symlink("/proc/self/exe"));
      if (given == Switch::kRegister) {
        WriteLogLine(Format(msg::debughost::kRegistered, {RegistrationFile().string()}));
      } else {
        code = Serve(title, stopSignals);
      }
    }
    FinalizeUnits();
    return code;
  } catch (...) {
    TExceptionDescription description = DescribeException(std::current_exception());
    WriteLogLine(
        Format(msg::debughost::kStartFailed, {description.ClassName, description.Message}));
    FinalizeUnits();
    return 1;
  }
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  using qs::Switch;
  Switch given = Switch::kNone;
  if (argc > 2) {
    qs::WriteLogLine(qs::msg::debughost::kUsage);
    return 2;
  }
  if (argc == 2) {
    const std::string argument = argv[1];
    if (argument == "--regserver") {
      given = Switch::kRegister;
    } else if (argument == "--unregserver") {
      given = Switch::kUnregister;
    } else if (argument == "--embedding") {
      given = Switch::kEmbedding;
    } else {
      qs::WriteLogLine(qs::Format(qs::msg::debughost::kUnknownSwitch, {argument}));
      qs::WriteLogLine(qs::msg::debughost::kUsage);
      return 2;
    }
  }
  return qs::Run(given);
}
