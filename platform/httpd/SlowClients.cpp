/*
 * Puts each connection in a phase, awaiting a header, receiving a body or neither, and has one
 * thread check the phases against the limits at intervals. The reporting methods set the phase
 * under the client's own mutex; the list has a second mutex, which the sweep holds for a whole
 * pass. The sweep takes the list's mutex first and a client's inside it, so nothing may nest them
 * the other way round. The byte count and the shut reason are atomics.
 */
#include "platform/httpd/SlowClients.h"

#include <sys/socket.h>

#include <algorithm>

namespace qs {
namespace {

using std::chrono::milliseconds;

// How often the sweep looks: often enough to keep to the shortest limit closely, at most once a
// second, as that costs a pass over every connection.
milliseconds SweepInterval(const SlowClients::Limits& limits) {
  milliseconds shortest = milliseconds::max();
  if (limits.headerDeadline.count() > 0) shortest = limits.headerDeadline;
  if (limits.minBodyRate > 0) shortest = std::min(shortest, limits.bodyRateWindow);
  // For limits of 30 s the quarter, 7.5 s, is cut to 1 s; a limit of 200 ms gives 50 ms, and one
  // of 20 ms gives 10 ms, not 5.
  return std::clamp(shortest / 4, milliseconds(10), milliseconds(1000));
}

}  // namespace

std::string_view SlowClients::Client::ShutFor() const {
  switch (shut_.load(std::memory_order_relaxed)) {
    case Shut::kHeader:
      return "header-deadline";
    case Shut::kBody:
      return "body-too-slow";
    case Shut::kNo:
      break;
  }
  return "";
}

SlowClients::SlowClients(Limits limits) : limits_(limits) {}

SlowClients::~SlowClients() {
  {
    // Under the mutex the change cannot fall between the sweep's check and its wait, where the
    // wake-up would be lost and the join would last up to an interval longer.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (sweeper_.joinable()) sweeper_.join();
}

bool SlowClients::Watching() const {
  return limits_.headerDeadline.count() > 0 || limits_.minBodyRate > 0;
}

void SlowClients::Start() {
  if (Watching() && !sweeper_.joinable()) sweeper_ = std::thread([this] { Sweep(); });
}

SlowClients::Client* SlowClients::Opened(int fd) {
  auto client = std::make_shared<Client>();
  client->fd_ = fd;
  Watch(*client, Client::Phase::kHeader, Clock::now());
  std::lock_guard lock(mutex_);
  client->place_ = clients_.insert(clients_.end(), client);
  return client.get();
}

void SlowClients::HeaderArrived(Client& client, bool bodyFollows) {
  Watch(client, bodyFollows ? Client::Phase::kBody : Client::Phase::kOther, Clock::now());
}

void SlowClients::BodyArrived(Client& client) {
  std::lock_guard lock(client.mutex_);
  client.phase_ = Client::Phase::kOther;
}

void SlowClients::AwaitHeader(Client& client) {
  Watch(client, Client::Phase::kHeader, Clock::now());
}

void SlowClients::Closed(Client& client) {
  std::lock_guard lock(mutex_);
  clients_.erase(client.place_);  // may free it
}

void SlowClients::Watch(Client& client, Client::Phase phase, Clock::time_point now) {
  // With a zero deadline the header would be due at once, so a phase without a limit becomes
  // kOther, which the sweep passes over.
  if (phase == Client::Phase::kHeader && limits_.headerDeadline.count() == 0) {
    phase = Client::Phase::kOther;
  } else if (phase == Client::Phase::kBody && limits_.minBodyRate == 0) {
    phase = Client::Phase::kOther;
  }
  std::lock_guard lock(client.mutex_);
  client.phase_ = phase;
  client.due_ = now + limits_.headerDeadline;
  client.windowFrom_ = now;
  // bodyBytes_ runs on over the whole connection, so a later request's body is measured from the
  // count at this point.
  client.windowBytes_ = client.bodyBytes_.load(std::memory_order_relaxed);
}

void SlowClients::Sweep() {
  const milliseconds interval = SweepInterval(limits_);
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
    const Clock::time_point now = Clock::now();
    for (const std::shared_ptr<Client>& client : clients_) {
      std::lock_guard clientLock(client->mutex_);
      Client::Shut shut = Client::Shut::kNo;
      if (client->phase_ == Client::Phase::kHeader) {
        if (now >= client->due_) shut = Client::Shut::kHeader;
      } else if (client->phase_ == Client::Phase::kBody &&
                 now - client->windowFrom_ >= limits_.bodyRateWindow) {
        uint64_t bytes = client->bodyBytes_.load(std::memory_order_relaxed);
        double seconds = std::chrono::duration<double>(now - client->windowFrom_).count();
        // At 500 bytes per second, a window of 30 s needs 15000 new bytes; a pass that comes after
        // 30.5 s asks for 15250.
        if (static_cast<double>(bytes - client->windowBytes_) <
            static_cast<double>(limits_.minBodyRate) * seconds) {
          shut = Client::Shut::kBody;
        } else {
          client->windowFrom_ = now;
          client->windowBytes_ = bytes;
        }
      }
      if (shut == Client::Shut::kNo) continue;
      // The socket stays open until Closed, which waits for this lock.
      client->shut_.store(shut, std::memory_order_relaxed);
      client->phase_ = Client::Phase::kOther;
      ::shutdown(client->fd_, SHUT_RDWR);
    }
  }
}

}  // namespace qs
