#include "platform/webappdbg/ServerLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/rtl/RetryOnInterrupt.h"
#include "platform/webappdbg/DebuggerErrors.h"
#include "platform/webappdbg/UnixSockets.h"

namespace qs {

namespace {

// In the forked child: only async-signal-safe calls. Reports errno over the pipe when the
// program cannot be executed.
[[noreturn]] void ExecDetached(const char* executable, const char* log, int errorPipe) {
  if (::fork() != 0) ::_exit(0);  // the grandchild runs on; the intermediate ends at once
  ::setsid();
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  int input = ::open("/dev/null", O_RDONLY);
  int output = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (input < 0 || output < 0) {
    int error = errno;
    (void)::write(errorPipe, &error, sizeof error);
    ::_exit(127);
  }
  ::dup2(input, 0);
  ::dup2(output, 1);
  ::dup2(output, 2);
  char embedding[] = "--embedding";
  char* const arguments[] = {const_cast<char*>(executable), embedding, nullptr};
  ::execv(executable, arguments);
  int error = errno;
  (void)::write(errorPipe, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

void LaunchDetached(const std::filesystem::path& executable, const std::filesystem::path& log) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw EDebuggerError(std::strerror(errno));
  const std::string program = executable.string();
  const std::string logName = log.string();
  pid_t child = ::fork();
  if (child == 0) ExecDetached(program.c_str(), logName.c_str(), pipeEnds[1]);
  int forkError = errno;
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    throw EDebuggerError(std::strerror(forkError));
  }
  RetryOnInterrupt([&] { return ::waitpid(child, nullptr, 0); });
  // The pipe closes on a successful exec; an error number arrives otherwise.
  int error = 0;
  ssize_t got = RetryOnInterrupt([&] { return ::read(pipeEnds[0], &error, sizeof error); });
  ::close(pipeEnds[0]);
  if (got == sizeof error) throw EDebuggerError(std::strerror(error));
}

bool WaitForSocket(const std::filesystem::path& socket, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (UnixSocketAnswers(socket)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace qs
