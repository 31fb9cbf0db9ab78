#include "platform/httpd/ConnectionAcceptor.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace qs {
namespace {

// How long the backlog waits when the system is short of descriptors or memory, or reports an
// error of its own, rather than the loop spinning on it.
constexpr int kRestMs = 100;

// The address's bytes, without the port; empty for a family other than IPv4 and IPv6.
std::string AddressKey(const sockaddr* address) {
  if (address == nullptr) return {};
  if (address->sa_family == AF_INET) {
    const auto& in = *reinterpret_cast<const sockaddr_in*>(address);
    return std::string(reinterpret_cast<const char*>(&in.sin_addr), sizeof in.sin_addr);
  }
  if (address->sa_family == AF_INET6) {
    const auto& in6 = *reinterpret_cast<const sockaddr_in6*>(address);
    return std::string(reinterpret_cast<const char*>(&in6.sin6_addr), sizeof in6.sin6_addr);
  }
  return {};
}

}  // namespace

ConnectionAcceptor::ConnectionAcceptor(UniqueFd listener, Limits limits, HandOver handOver)
    : listener_(std::move(listener)), limits_(limits), handOver_(std::move(handOver)) {}

ConnectionAcceptor::~ConnectionAcceptor() {
  Close();
}

void ConnectionAcceptor::Start() {
  wake_ = UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake_) throw std::system_error(errno, std::generic_category(), "eventfd");
  thread_ = std::thread([this] { Run(); });
}

void ConnectionAcceptor::Closed(const sockaddr* address) {
  ReleaseAddress(address);
  // Only a close that ends a wait at the limit needs to wake the thread.
  if (open_.fetch_sub(1) == limits_.connections) Wake();
}

bool ConnectionAcceptor::TakeAddress(const sockaddr* address) {
  if (limits_.perAddress == 0) return true;
  std::string key = AddressKey(address);
  if (key.empty()) return true;
  std::lock_guard lock(addressesMutex_);
  unsigned& open = addresses_[std::move(key)];
  if (open >= limits_.perAddress) return false;
  ++open;
  return true;
}

void ConnectionAcceptor::ReleaseAddress(const sockaddr* address) {
  if (limits_.perAddress == 0) return;
  const std::string key = AddressKey(address);
  if (key.empty()) return;
  std::lock_guard lock(addressesMutex_);
  auto open = addresses_.find(key);
  if (open == addresses_.end()) return;
  if (--open->second == 0) addresses_.erase(open);
}

void ConnectionAcceptor::Close() {
  if (thread_.joinable()) {
    closing_ = true;
    Wake();
    thread_.join();
  }
  listener_ = UniqueFd();
}

void ConnectionAcceptor::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wake_.Get(), &one, sizeof one);
}

void ConnectionAcceptor::Run() {
  bool resting = false;
  while (!closing_) {
    const bool taking = !resting && !Full();
    pollfd watched[] = {{wake_.Get(), POLLIN, 0},
                        {listener_.Get(), static_cast<short>(taking ? POLLIN : 0), 0}};
    ::poll(watched, 2, resting ? kRestMs : -1);
    resting = false;
    if (watched[0].revents & POLLIN) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t read = ::read(wake_.Get(), &count, sizeof count);
    }
    if (watched[1].revents & POLLIN) resting = !AcceptWaiting();
  }
}

// False when the thread is to rest before it takes more.
bool ConnectionAcceptor::AcceptWaiting() {
  while (!Full() && !closing_) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(listener_.Get(), reinterpret_cast<sockaddr*>(&address), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    const auto* from = reinterpret_cast<const sockaddr*>(&address);
    if (!TakeAddress(from)) {
      ::close(fd);
      continue;
    }
    // Counted first: the connection may close before the hand-over returns.
    ++open_;
    if (!handOver_(fd, from, length)) {
      --open_;
      ReleaseAddress(from);
    }
  }
  return true;
}

}  // namespace qs
