#include "hosts/debug/DetachedProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hosts/debug/Messages.h"
#include "platform/httpd/PosixFiles.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"

namespace qs {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string directories = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= directories.size()) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate = directories.substr(start, end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string StartDetached(const std::vector<std::string>& command,
                          const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The grandchild reports a failed exec through the pipe; a successful one closes it empty.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::string(SystemErrorText(errno));
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return std::string(SystemErrorText(error));
  }
  if (child == 0) {
    // Only async-signal-safe calls from here: the parent may have other threads.
    ::setsid();
    if (::fork() != 0) ::_exit(0);  // the grandchild is nobody's child to wait for
    const int out = log.empty() ? ::open("/dev/null", O_WRONLY)
                                : ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    if (in >= 0) ::dup2(in, STDIN_FILENO);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(argv[0], argv.data());
    const int error = errno;
    ssize_t written = ::write(report[1], &error, sizeof error);
    (void)written;
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? std::string(SystemErrorText(error)) : "";
}

void OpenURL(const std::string& url) {
  const char* browser = std::getenv("BROWSER");
  std::string opener = browser && *browser ? browser : (OnPath("xdg-open") ? "xdg-open" : "");
  if (opener.empty() || !StartDetached({opener, url}).empty()) {
    WriteLogLine(Format(msg::debughost::kOpenURL, {url}));
  }
}

}  // namespace qs
