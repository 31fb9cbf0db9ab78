// Takes the connections of the listening socket on a thread of its own and hands each over, so
// that stopping can close the socket and have the system refuse new connections at once:
// libmicrohttpd's own listening cannot be ended while its polling threads run. At the
// connection limit it takes none, and new ones wait in the socket's backlog.
//
//   ConnectionAcceptor acceptor(ListenOn(host, port), 1000,
//                               [&](int fd, const sockaddr* address, socklen_t length) {
//                                 return MHD_add_connection(daemon, fd, address, length) ==
//                                 MHD_YES;
//                               });
//   acceptor.Start();
//   acceptor.Closed();   // whenever a connection handed over has closed
//   acceptor.Close();    // new connections are refused from here on
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/httpd/PosixFiles.h"

namespace qs {

class ConnectionAcceptor {
 public:
  // Takes over the connection's descriptor, closing it when it cannot keep it; true when it
  // keeps the connection.
  using HandOver = std::function<bool(int fd, const sockaddr* address, socklen_t length)>;

  // For the listening socket, with at most `limit` connections handed over and not closed at
  // once; zero sets no limit.
  ConnectionAcceptor(UniqueFd listener, unsigned limit, HandOver handOver);
  // Closes it.
  ~ConnectionAcceptor();
  ConnectionAcceptor(const ConnectionAcceptor&) = delete;
  ConnectionAcceptor& operator=(const ConnectionAcceptor&) = delete;

  // Starts taking connections; raises std::system_error when the thread cannot start.
  void Start();
  // A connection handed over has closed: makes room for another.
  void Closed();
  // Stops taking connections and closes the socket; connections still in its backlog are
  // reset. Calling it again does nothing.
  void Close();

 private:
  void Run();
  bool Full() const { return limit_ > 0 && open_ >= limit_; }
  bool AcceptWaiting();
  void Wake();

  UniqueFd listener_;
  UniqueFd wake_;  // an eventfd
  const unsigned limit_;
  const HandOver handOver_;
  std::atomic<unsigned> open_ = 0;
  std::atomic<bool> closing_ = false;
  std::thread thread_;
};

}  // namespace qs
