// Closes the connections of clients that send too slowly for the idle time-out to notice:
// libmicrohttpd restarts that at every byte, so one byte every few seconds would keep a
// connection, and its slot under the connection limit, for as long as the client likes. A sweep
// thread shuts down the socket of a connection whose request header is not complete by the
// header deadline, or whose body arrived slower than the minimum rate over the last window;
// libmicrohttpd then reads the end of the stream and closes the connection as any other.
//
//   SlowClients slow({std::chrono::seconds(30), 500, std::chrono::seconds(30)});
//   slow.Start();
//   SlowClients::Client* client = slow.Opened(fd);  // a connection was accepted
//   slow.HeaderArrived(*client, true);               // a body follows: its rate is watched
//   client->BodyRead(bytes);                         // as it arrives, on the polling thread
//   slow.BodyArrived(*client);                       // the request goes to its handler
//   slow.AwaitHeader(*client);                       // answered: the next header is due
//   slow.Closed(*client);                            // before libmicrohttpd closes the socket
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace qs {

class SlowClients {
 public:
  using Clock = std::chrono::steady_clock;

  struct Limits {
    std::chrono::milliseconds headerDeadline;  // zero: none
    uint64_t minBodyRate;                      // bytes per second; zero: none
    std::chrono::milliseconds bodyRateWindow;  // not zero while minBodyRate is set
  };

  // One client connection. Kept alive by whoever holds it, a request past its connection's end
  // included; watched from Opened to Closed.
  class Client : public std::enable_shared_from_this<Client> {
   public:
    // Counts body bytes received; lock-free, for the connection's polling thread.
    void BodyRead(uint64_t bytes) { bodyBytes_.fetch_add(bytes, std::memory_order_relaxed); }
    // Why the sweep shut the connection down, for the access log: "header-deadline",
    // "body-too-slow"; empty when it did not.
    std::string_view ShutFor() const;

   private:
    friend class SlowClients;
    enum class Phase { kHeader, kBody, kOther };
    enum class Shut { kNo, kHeader, kBody };

    int fd_ = -1;
    std::atomic<uint64_t> bodyBytes_ = 0;
    std::atomic<Shut> shut_ = Shut::kNo;
    // The rest under this mutex, which only the connection's polling thread and the sweep take.
    std::mutex mutex_;
    Phase phase_ = Phase::kOther;
    Clock::time_point due_;                               // of the header, in kHeader
    Clock::time_point windowFrom_;                        // of the body rate's window, in kBody
    uint64_t windowBytes_ = 0;                            // bodyBytes_ at windowFrom_
    std::list<std::shared_ptr<Client>>::iterator place_;  // under the owner's mutex
  };

  explicit SlowClients(Limits limits);
  // Stops the sweep.
  ~SlowClients();
  SlowClients(const SlowClients&) = delete;
  SlowClients& operator=(const SlowClients&) = delete;

  // Whether any limit is set; connections need not be reported otherwise.
  bool Watching() const;
  // Starts the sweep when watching.
  void Start();

  // A connection on the socket was accepted: its first header is due. Watched until Closed.
  Client* Opened(int fd);
  // The header is complete; the body that follows, if any, must keep the minimum rate.
  void HeaderArrived(Client& client, bool bodyFollows);
  // The body is complete.
  void BodyArrived(Client& client);
  // The request was answered: the connection's next header is due.
  void AwaitHeader(Client& client);
  // The connection ends: from here on the sweep leaves the socket alone.
  void Closed(Client& client);

 private:
  void Sweep();
  void Watch(Client& client, Client::Phase phase, Clock::time_point now);

  const Limits limits_;
  std::mutex mutex_;  // over the list; the sweep holds it, so a socket is not closed under it
  std::condition_variable wake_;
  bool stopping_ = false;
  std::list<std::shared_ptr<Client>> clients_;  // from Opened to Closed
  std::thread sweeper_;
};

}  // namespace qs
