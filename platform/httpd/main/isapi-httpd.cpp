// isapi-httpd: the web server that loads an ISAPI extension library and serves it under the
// script name, until SIGINT or SIGTERM.
//
//   isapi-httpd --port 8080 ./QuillsteadExtension.so
//
// Exit codes: 0 after a clean stop, 1 when the extension or the server cannot start, 2 for a
// bad command line.
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/HttpServer.h"
#include "platform/httpd/IsapiExtension.h"
#include "platform/httpd/IsapiHandler.h"
#include "platform/httpd/Messages.h"
#include "platform/httpd/ServerOptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kProgram = "isapi-httpd";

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

std::filesystem::path AbsoluteDirectory(const std::filesystem::path& directory) {
  return directory.empty() ? std::filesystem::current_path() : std::filesystem::absolute(directory);
}

int Serve(const ServerCommandLine& line) {
  if (line.arguments.empty()) throw EHttpOptionError(msg::httpd::kIsapiNoExtension);
  if (line.arguments.size() > 1) {
    throw EHttpOptionError(Format(msg::httpd::kIsapiOneExtension, {line.arguments[1]}));
  }
  ValidateHttpSettings(line.settings);
  ValidateIsapiSettings(line.settings);
  sigset_t stopSignals = BlockStopSignals();

  // The extension reads its storage directory, durability and script time-out from the
  // environment when it is loaded.
  if (!line.settings.storageDirectory.empty()) {
    ::setenv("QUILLSTEAD_STORAGE", line.settings.storageDirectory.c_str(), 1);
  }
  ::setenv("QUILLSTEAD_DURABILITY", DurabilityName(line.settings.durability), 1);
  ::setenv("QUILLSTEAD_SCRIPT_TIMEOUT",
           (IntToStr(line.settings.scriptTimeout.count()) + "ms").c_str(), 1);
  std::string path = std::filesystem::absolute(line.arguments[0]).lexically_normal().string();
  IsapiExtension extension(path);
  DWORD version = extension.Version().dwExtensionVersion;
  WriteLogLine(Format(msg::httpd::kIsapiLoaded,
                      {path, version >> 16, version & 0xFFFF, extension.Description()}));
  IsapiHandler handler(extension, {AbsoluteDirectory(line.settings.documentRoot),
                                   std::string(kProgram) + "/" + QUILLSTEAD_VERSION});
  HttpServer server(line.settings, handler);
  server.Start();
  WriteLogLine(Format(msg::httpd::kHttpListening, {server.URL()}));

  int signal = 0;
  sigwait(&stopSignals, &signal);
  WriteLogLine(Format(msg::httpd::kHttpStopping, {::sigabbrev_np(signal)}));
  server.Stop();
  extension.Terminate();
  handler.ReleasePending();
  WriteLogLine(msg::httpd::kHttpStopped);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  using namespace qs;
  try {
    ServerCommandLine line =
        ParseServerCommandLine(argc, argv, [](const char* name) { return std::getenv(name); });
    if (line.help) {
      std::cout << ServerOptionsHelp(Format(msg::httpd::kIsapiUsage, {kProgram}));
      return EXIT_SUCCESS;
    }
    return Serve(line);
  } catch (const EHttpOptionError& e) {
    WriteLogLine(Format("%s: %s", {kProgram, e.Message()}));
    return 2;
  } catch (const std::exception& e) {
    WriteLogLine(Format("%s: %s", {kProgram, e.what()}));
    return EXIT_FAILURE;
  }
}
