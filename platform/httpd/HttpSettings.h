// The settings of the HTTP front: one struct, each member with its unit, its default and what
// zero means. Every limit is set here at start-up; nothing is fixed at compile time.
//
//   HttpSettings settings;            // 127.0.0.1:8080, "/quillstead", 1 GiB bodies, ...
//   settings.port = 0;                // let the kernel choose; HttpServer::Port() tells
//   settings.workerThreads = 8;
//   ValidateHttpSettings(settings);   // raises EHttpOptionError for a value that cannot work
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qs {

// Whether an upload is on disk before it is answered.
enum class Durability {
  kFull,  // the stored file and its directory entry are synced first
  kNone,  // nothing is synced: the system writes it back in its own time
};

// The setting's name as options and the extension read it: "full", "none".
const char* DurabilityName(Durability durability);

// The defaults of HttpSettings, by name.
namespace http_defaults {
inline constexpr const char* kHost = "127.0.0.1";
inline constexpr uint16_t kPort = 8080;
inline constexpr const char* kScriptName = "/quillstead";
inline constexpr const char* kClientFilesDirectory = "client";
inline constexpr const char* kClientFilesURL = "/Loomwork Framework/";
// A file of 1 GiB with the form around it.
inline constexpr uint64_t kMaxBodyBytes = (uint64_t{1} << 30) + (uint64_t{1} << 20);
inline constexpr uint64_t kDiscardBytes = uint64_t{1} << 20;     // 1 MiB
inline constexpr uint64_t kMemoryBodyBytes = uint64_t{1} << 20;  // 1 MiB
inline constexpr std::chrono::seconds kClientTimeout{60};
// Ample for a header sent over a poor mobile link, short enough that connections which trickle
// one never hold their slots for long.
inline constexpr std::chrono::milliseconds kHeaderDeadline{30000};
// An upload over a poor mobile link still makes this on average, stalls included.
inline constexpr uint64_t kMinBodyRate = 500;  // bytes per second
inline constexpr std::chrono::milliseconds kBodyRateWindow{30000};
// Connections cost a socket and a little memory until used: room for thousands of clients, each
// trickling or not.
inline constexpr unsigned kMaxConnections = 8192;
// Enough for the browsers of an office or a mobile carrier behind one address, few enough that
// a single address cannot take every connection.
inline constexpr unsigned kMaxConnectionsPerAddress = 256;
inline constexpr size_t kConnectionMemoryBytes = size_t{64} << 10;  // 64 KiB
inline constexpr unsigned kPollThreads = 2;
// As many calls at once as the extension has module lists in its pool.
inline constexpr unsigned kWorkerThreads = 32;
inline constexpr std::chrono::milliseconds kShutdownGrace{10000};
// Long enough for a page answered from memory, short enough that the connections sharing a
// polling thread barely notice a call that turns slow.
inline constexpr std::chrono::milliseconds kQuickCall{1};
inline constexpr Durability kDurability = Durability::kFull;
inline constexpr std::chrono::milliseconds kScriptTimeout{5000};
}  // namespace http_defaults

struct HttpSettings {
  // Address to listen on: an IPv4 or IPv6 literal ("127.0.0.1", "::1", "0.0.0.0").
  std::string host = http_defaults::kHost;
  // TCP port; zero lets the kernel pick a free one.
  uint16_t port = http_defaults::kPort;
  // A Unix domain socket to listen on in place of host and port (made with mode 0600, a socket
  // left there by an ended process replaced); empty listens on TCP. Only a forwarding server of
  // the same user reaches it, so a request's remoteAddress is the last X-Forwarded-For entry.
  std::filesystem::path unixSocket;
  // URL path the handler serves, itself and below: starts with "/" and does not end with one;
  // empty hands every path to the handler.
  std::string scriptName = http_defaults::kScriptName;
  // Directory of the client files; empty serves none. A relative path is taken from the working
  // directory.
  std::filesystem::path clientFilesDirectory = http_defaults::kClientFilesDirectory;
  // URL path under which the client files are served: starts and ends with "/".
  std::string clientFilesURL = http_defaults::kClientFilesURL;
  // Directory PATH_TRANSLATED maps path infos into (nothing is served from it); empty: the
  // working directory.
  std::filesystem::path documentRoot;
  // Largest request body in bytes, chunked or not; a larger one is answered with 413. Zero
  // accepts no body at all.
  uint64_t maxBodyBytes = http_defaults::kMaxBodyBytes;
  // How much of a body beyond maxBodyBytes is still read (and dropped) to answer 413, which
  // libmicrohttpd sends only after the whole body; matters for chunked bodies, whose size shows
  // only as they arrive. One that goes on longer has its connection closed without an answer.
  // Zero closes it at once.
  uint64_t discardBytes = http_defaults::kDiscardBytes;
  // Bodies up to this many bytes stay in memory; larger ones spool to an unlinked temporary file
  // that is memory-mapped. Zero spools every non-empty body.
  uint64_t memoryBodyBytes = http_defaults::kMemoryBodyBytes;
  // Directory of the spool files; empty: $TMPDIR, else /tmp. Start makes it when it is
  // missing and refuses to start when it takes no file.
  std::filesystem::path spoolDirectory;
  // Directory the extension stores uploaded files in, handed to it as QUILLSTEAD_STORAGE in the
  // process environment before it is loaded; empty leaves that variable as it is. The data of
  // the file parts of multipart/form-data bodies are written into unnamed files here (in the
  // spool directory when it is empty), so that storing one is a link, not a copy.
  std::filesystem::path storageDirectory;
  // Whether uploads are on disk before they are answered (no unit): with kFull (the default)
  // the file parts' data are written back as they arrive, so that the final sync is short, and
  // the extension, told through QUILLSTEAD_DURABILITY, syncs each stored file and its directory
  // entry before it answers; kNone syncs nothing.
  Durability durability = http_defaults::kDurability;
  // The longest run of one page's server-side script (milliseconds); a longer one is stopped
  // and answered as a script error, and its thread serves the next request. Zero: no limit.
  // The extension is told through QUILLSTEAD_SCRIPT_TIMEOUT.
  std::chrono::milliseconds scriptTimeout = http_defaults::kScriptTimeout;
  // A connection that sends or takes nothing for this long is closed (requests being served do
  // not count); zero never closes one. Every byte restarts it, so it cannot stop a client that
  // trickles: headerDeadline and minBodyRate do.
  std::chrono::seconds clientTimeout = http_defaults::kClientTimeout;
  // A request's header must be complete within this time, counted from the connection's opening
  // or from the end of the previous response on it (so a kept-alive connection waits at most this
  // long for its next request); the connection is closed otherwise. Zero: no deadline.
  std::chrono::milliseconds headerDeadline = http_defaults::kHeaderDeadline;
  // A request body must arrive at this many bytes per second at least, on average over each
  // bodyRateWindow, or its connection is closed without an answer; a body that stops altogether
  // is left to clientTimeout. Zero: no minimum.
  uint64_t minBodyRate = http_defaults::kMinBodyRate;
  // The time over which minBodyRate is measured; must not be zero while minBodyRate is set.
  std::chrono::milliseconds bodyRateWindow = http_defaults::kBodyRateWindow;
  // Client connections open at once; further ones wait in the kernel's listen queue. Start
  // raises the process's open-file limit to fit them (two files each, a socket and a body or
  // client file) and, where its hard limit is lower, serves fewer and says so. Zero:
  // libmicrohttpd's default for each polling thread
  // (about 1000).
  unsigned maxConnections = http_defaults::kMaxConnections;
  // Client connections open at once from one address; a further one is closed at once. Zero:
  // no limit.
  unsigned maxConnectionsPerAddress = http_defaults::kMaxConnectionsPerAddress;
  // Memory per connection in bytes; it bounds the size of a request's header and the chunks an
  // upload is read in. Zero: libmicrohttpd's default (32 KiB).
  size_t connectionMemoryBytes = http_defaults::kConnectionMemoryBytes;
  // Threads that poll the connections, each with its own epoll set; zero: one per processor.
  unsigned pollThreads = http_defaults::kPollThreads;
  // Handler calls that run at once, on worker threads or (see quickCall) on the polling threads;
  // further requests wait in arrival order. Zero is refused.
  unsigned workerThreads = http_defaults::kWorkerThreads;
  // A request without a body whose method and path have been answered faster than this several
  // times in a row is handled on the polling thread that read it, saving two thread switches;
  // its first slower call sends that kind back to the workers. Zero: every call on a worker.
  std::chrono::milliseconds quickCall = http_defaults::kQuickCall;
  // How long stopping takes at most, in all, for the requests begun before it to be received,
  // handled and answered; its last tenth (at most half a second) is for the 503 answers to
  // exchanges a handler left unanswered. What is still in transfer then is cut, and logged.
  // Zero: nothing is waited for. Handler calls already started always finish, even past it.
  std::chrono::milliseconds shutdownGrace = http_defaults::kShutdownGrace;
  // One access-log line per request on stderr.
  bool accessLog = true;
};

// Raises EHttpOptionError for settings the server cannot work with: a script name or client
// files URL of the wrong form, no worker threads, a minimum body rate without a window.
void ValidateHttpSettings(const HttpSettings& settings);

}  // namespace qs
