// Takes the connections of the listening socket on a thread of its own and hands each over, so
// that stopping can close the socket and have the system refuse new connections at once:
// libmicrohttpd's own listening cannot be ended while its polling threads run. At the
// connection limit it takes none, and new ones wait in the socket's backlog; a connection beyond
// the limit of its client's address is closed at once, so one client cannot take every place.
//
//   ConnectionAcceptor acceptor(ListenOn(host, port), {1000, 64},
//                               [&](int fd, const sockaddr* address, socklen_t length) {
//                                 return MHD_add_connection(daemon, fd, address, length) ==
//                                 MHD_YES;
//                               });
//   acceptor.Start();
//   acceptor.Closed(address);   // whenever a connection handed over has closed
//   acceptor.Close();    // new connections are refused from here on
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/httpd/PosixFiles.h"

namespace qs {

class ConnectionAcceptor {
 public:
  // Takes over the connection's descriptor, closing it when it cannot keep it; true when it
  // keeps the connection.
  using HandOver = std::function<bool(int fd, const sockaddr* address, socklen_t length)>;

  // Connections handed over and not closed at once, in all and from one address (an IPv4 or
  // IPv6 address, the port aside); zero sets no limit.
  struct Limits {
    unsigned connections = 0;
    unsigned perAddress = 0;
  };

  ConnectionAcceptor(UniqueFd listener, Limits limits, HandOver handOver);
  // Closes it.
  ~ConnectionAcceptor();
  ConnectionAcceptor(const ConnectionAcceptor&) = delete;
  ConnectionAcceptor& operator=(const ConnectionAcceptor&) = delete;

  // Starts taking connections; raises std::system_error when the thread cannot start.
  void Start();
  // A connection handed over from the address (null when unknown) has closed: makes room for
  // another.
  void Closed(const sockaddr* address);
  // Stops taking connections and closes the socket; connections still in its backlog are
  // reset. Calling it again does nothing.
  void Close();

 private:
  void Run();
  bool Full() const { return limits_.connections > 0 && open_ >= limits_.connections; }
  bool AcceptWaiting();
  // Counts a connection from the address; false when that address has its limit already.
  bool TakeAddress(const sockaddr* address);
  void ReleaseAddress(const sockaddr* address);
  void Wake();

  UniqueFd listener_;
  UniqueFd wake_;  // an eventfd
  const Limits limits_;
  const HandOver handOver_;
  std::atomic<unsigned> open_ = 0;
  std::mutex addressesMutex_;  // over addresses_, taken by the acceptor and by closing threads
  std::unordered_map<std::string, unsigned> addresses_;  // open connections per address
  std::atomic<bool> closing_ = false;
  std::thread thread_;
};

}  // namespace qs
