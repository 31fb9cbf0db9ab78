/*
 * Runs the server executable as a child whose stdout and stderr share one pipe, drained by a
 * reader thread into output_. Callers wait on that text through mutex_ and changed_, first for the
 * line that tells the port, then for whatever else they expect. exitCode_ stays negative until the
 * child has been reaped, which keeps Stop and the destructor from signalling a process id the
 * system may have given to another process.
 */
#include "tests/platform/httpd/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace qs::test {
namespace {

constexpr std::chrono::seconds kPatience{20};

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's convention: a child killed by SIGKILL (9) yields 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> options, std::vector<std::string> environment,
                             std::string extension) {
  std::vector<std::string> arguments = {QS_ISAPI_HTTPD, "--port", "0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (!extension.empty()) arguments.push_back(std::move(extension));
  for (char** entry = environ; *entry; ++entry) {
    // Inherited QUILLSTEAD_ variables are dropped, so the server sees only those the test passes;
    // 11 is the length of the prefix.
    if (std::strncmp(*entry, "QUILLSTEAD_", 11) != 0) environment.emplace_back(*entry);
  }
  // These arrays point into the strings, which must not change or move from here on. They are
  // built before fork because the child of a threaded process should not allocate memory.
  std::vector<char*> argv, envp;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int pipe[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copies made by dup2 lack the
  // flag and survive execve.
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  // The parent's write end is already closed; if it stayed open, read would not reach end of file
  // and joining the reader would hang.
  reader_ = std::thread([this, fd = pipe[0]] { Collect(fd); });
}

ServerProcess::~ServerProcess() {
  // Also true after a Wait that timed out, since that leaves exitCode_ at -1.
  if (exitCode_ < 0 && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (reader_.joinable()) reader_.join();
}

void ServerProcess::Collect(int fd) {
  char chunk[4096];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // Taken only after the blocking read, so waiters can examine the output in the meantime.
    std::lock_guard lock(mutex_);
    if (got <= 0) {
      outputEnded_ = true;
      changed_.notify_all();
      break;
    }
    output_.append(chunk, static_cast<size_t>(got));
    changed_.notify_all();
  }
  ::close(fd);
}

uint16_t ServerProcess::WaitUntilListening() {
  constexpr std::string_view kMarker = "Listening on http://127.0.0.1:";
  std::unique_lock lock(mutex_);
  bool found = changed_.wait_for(lock, kPatience, [&] {
    size_t at = output_.find(kMarker);
    // The slash after the port proves that the number is complete, as a read may end in the middle
    // of its digits.
    return outputEnded_ ||
           (at != std::string::npos && output_.find('/', at + kMarker.size()) != std::string::npos);
  });
  size_t at = output_.find(kMarker);
  if (!found || at == std::string::npos) return 0;
  port_ = static_cast<uint16_t>(std::stoi(output_.substr(at + kMarker.size())));
  return port_;
}

bool ServerProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return output_.find(text) != std::string::npos; });
}

std::string ServerProcess::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

int ServerProcess::Stop(int signal) {
  if (exitCode_ < 0) ::kill(pid_, signal);
  return Wait();
}

int ServerProcess::Wait() {
  if (exitCode_ >= 0) return exitCode_;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // waitpid has no time limit of its own, hence the polling with WNOHANG.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exitCode_ = ExitCodeOf(status);
      // Joining first lets the last output arrive before the exit code is returned.
      if (reader_.joinable()) reader_.join();
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

}  // namespace qs::test
