#include "platform/httpd/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/httpd/AccessLog.h"
#include "platform/httpd/ClientFiles.h"
#include "platform/httpd/ConnectionAcceptor.h"
#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/ListenSocket.h"
#include "platform/httpd/Messages.h"
#include "platform/httpd/OpenFileLimit.h"
#include "platform/httpd/QuickCalls.h"
#include "platform/httpd/RequestFraming.h"
#include "platform/httpd/SlowClients.h"
#include "platform/httpd/URLPaths.h"
#include "platform/httpd/WorkerPool.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TemporaryFiles.h"
#include "platform/rtl/WritableDirectory.h"
#include "platform/web/HTTPDates.h"
#include "platform/web/MultipartForm.h"

namespace qs {
namespace {

using Clock = std::chrono::steady_clock;

// File parts up to this size would stay in memory with the rest of a multipart body. None do: the
// storage writes a file from memory into an unnamed file of its own anyway, and 10 KiB uploads
// took no less server time that way, durable ones more.
constexpr uint64_t kMemoryFileBytes = 0;

// The most of the shutdown grace kept at its end for the 503 answers to exchanges a handler left
// unanswered: small answers, sent at once.
constexpr std::chrono::milliseconds kAnswerTime{500};

// What the path asks for: chosen when the header arrives, acted upon once the body has been read.
enum class Route { kHandler, kClientFile, kNotFound, kBadRequest };

// A client connection libmicrohttpd has open.
struct OpenConnection {
  int fd = -1;
  bool busy = false;  // a request on it has begun and not completed
};

class ServerExchange;

// One request on a connection, from its request line to its completion. Only the connection's
// polling thread touches it, except `answer`, which the core's mutex guards.
struct RequestState {
  MHD_Connection* connection = nullptr;
  std::shared_ptr<SlowClients::Client> client;  // the connection's, when slow clients are watched
  Clock::time_point start = Clock::now();
  std::string remoteAddress = "-";
  uint16_t remotePort = 0;
  std::string target;
  std::string method;  // kept for the log line once the request has gone to the handler
  std::string path;
  bool begun = false;      // the access handler has seen the header
  bool afterStop = false;  // began once stopping had begun: answered 503
  Route route = Route::kNotFound;
  std::string filePath;  // below the client files URL
  HttpRequest request;
  bool bodyFollows = false;  // the header announced a body, which is not refused
  uint64_t received = 0;
  bool tooLarge = false;
  bool bodyFailed = false;
  std::weak_ptr<ServerExchange> exchange;  // while the handler has the request
  std::optional<HttpResponse> answer;      // the handler's response, until queued
  unsigned status = 0;                     // what went out, for the log
  uint64_t bytes = 0;
  std::string note;
};

// For an address that is neither IPv4 nor IPv6 the state keeps its defaults, "-" and port 0.
void AddAddress(RequestState& state, const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    auto* ip = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text);
    state.remotePort = ntohs(ip->sin_port);
  } else if (address->sa_family == AF_INET6) {
    auto* ip = reinterpret_cast<const sockaddr_in6*>(address);
    ::inet_ntop(AF_INET6, &ip->sin6_addr, text, sizeof text);
    state.remotePort = ntohs(ip->sin6_port);
  }
  if (text[0]) state.remoteAddress = text;
}

// A header sent without a value arrives with a null pointer and is stored as empty text. MHD_YES
// asks for the next header.
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, size_t keySize,
                         const char* value, size_t valueSize) {
  auto* headers = static_cast<std::vector<HttpHeader>*>(cls);
  headers->push_back({std::string(key, keySize), value ? std::string(value, valueSize) : ""});
  return MHD_YES;
}

// HTTP/1.1 connections stay open by default and older ones do not, so each version is searched for
// the word that departs from its default. An HTTP/1.0 request without the header gives false.
bool WantsKeepAlive(const HttpRequest& request) {
  const std::string* connection = request.Header("Connection");
  if (request.version == MHD_HTTP_VERSION_1_1) {
    return !(connection && ContainsText(*connection, "close"));
  }
  return connection && ContainsText(*connection, "keep-alive");
}

// The empty text for a normal completion makes AccessLogLine leave the ending out.
const char* EndText(MHD_RequestTerminationCode code) {
  switch (code) {
    case MHD_REQUEST_TERMINATED_COMPLETED_OK:
      return "";
    case MHD_REQUEST_TERMINATED_TIMEOUT_REACHED:
      return "timeout";
    case MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN:
      return "shutdown";
    case MHD_REQUEST_TERMINATED_CLIENT_ABORT:
      return "aborted";
    case MHD_REQUEST_TERMINATED_READ_ERROR:
      return "read-error";
    default:
      return "error";
  }
}

HttpResponse TooLarge() {
  HttpResponse response = HttpResponse::Error(MHD_HTTP_CONTENT_TOO_LARGE);
  response.closeConnection = true;  // the rest of the body is not read
  return response;
}

// A response that owns its body until libmicrohttpd lets go of it.
MHD_Response* BodyResponse(std::string body) {
  // The response points into this string's buffer instead of copying it, so the string sits on the
  // heap, where it does not move. Ownership passes to the response only when that was created;
  // otherwise `owned` still frees the text.
  auto owned = std::make_unique<std::string>(std::move(body));
  MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
      owned->size(), owned->data(), [](void* text) { delete static_cast<std::string*>(text); },
      owned.get());
  if (response) owned.release();
  return response;
}

// The setting wins over TMPDIR, and an empty TMPDIR counts as unset.
std::filesystem::path SpoolDirectory(const HttpSettings& settings) {
  if (!settings.spoolDirectory.empty()) return settings.spoolDirectory;
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Where the file parts of multipart bodies are written: on the storage's file system, so that
// storing one is a link.
std::filesystem::path UploadDirectory(const HttpSettings& settings) {
  return settings.storageDirectory.empty() ? SpoolDirectory(settings) : settings.storageDirectory;
}

}  // namespace

class HttpServer::Core {
 public:
  Core(HttpSettings settings, HttpHandler& handler)
      : settings_(std::move(settings)),
        handler_(handler),
        clientFiles_(settings_.clientFilesDirectory),
        spoolDirectory_(SpoolDirectory(settings_)),
        uploadDirectory_(UploadDirectory(settings_)) {}
  ~Core() { Stop(); }

  void Start();
  void Stop();
  uint16_t Port() const { return port_; }
  bool OnUnixSocket() const { return !settings_.unixSocket.empty(); }
  std::string URL() const {
    if (!settings_.unixSocket.empty()) {
      return "unix:" + settings_.unixSocket.string() + ":" + settings_.scriptName;
    }
    return "http://" + HostAndPort(settings_.host, port_) + settings_.scriptName;
  }

  // libmicrohttpd's callbacks.
  void Opened(MHD_Connection* connection, void** context);
  void Closed(MHD_Connection* connection, void** context);
  RequestState* BeginRequest(const char* uri, MHD_Connection* connection);
  MHD_Result Access(RequestState& state, const char* method, const char* version,
                    const char* upload, size_t* uploadSize);
  void Completed(RequestState* state, MHD_RequestTerminationCode code);

  // The exchange's answer: queued by the polling thread once the connection is resumed.
  void Answer(RequestState& state, HttpResponse response);
  // Parks the connection until Answer: from the access handler only.
  void Suspend(RequestState& state);

 private:
  MHD_Result ReadHeader(RequestState& state, const char* method, const char* version);
  // The header is complete: the body is read from here on, or the request answered at once.
  MHD_Result StartBody(RequestState& state, const RequestFraming& framing);
  // An empty body for the request to the handler: parsed as it arrives when it is a multipart
  // form.
  RequestBody NewBody(const HttpRequest& request, uint64_t expected) const;
  // False when the connection is to be closed: a refused body goes on too long.
  bool ReadBody(RequestState& state, std::string_view data);
  MHD_Result Dispatch(RequestState& state);
  MHD_Result CallHandler(RequestState& state);
  void RunHandler(const std::shared_ptr<ServerExchange>& exchange);
  MHD_Result ServeClientFile(RequestState& state);
  MHD_Result Queue(RequestState& state, HttpResponse response);
  MHD_Result QueueMHD(RequestState& state, unsigned status, MHD_Response* response, uint64_t bytes);
  void StopDaemons();
  void BeginStopping();
  bool WaitForRequests(Clock::time_point deadline);
  void AnswerUnanswered();

  const HttpSettings settings_;
  HttpHandler& handler_;
  const ClientFiles clientFiles_;
  const std::filesystem::path spoolDirectory_;
  const std::filesystem::path uploadDirectory_;
  uint16_t port_ = 0;
  std::unique_ptr<WorkerPool> pool_;
  QuickCalls quickCalls_{settings_.quickCall};
  SlowClients slowClients_{
      {settings_.headerDeadline, settings_.minBodyRate, settings_.bodyRateWindow}};
  // One per polling thread, each with its own epoll set, dealt the connections in turn:
  // libmicrohttpd's own thread pool picks a thread by the descriptor's number, which can leave
  // most of a few busy connections on one thread.
  std::vector<MHD_Daemon*> daemons_;
  size_t nextDaemon_ = 0;  // the acceptor's thread only
  std::unique_ptr<ConnectionAcceptor> acceptor_;

  // Set when stopping, under the mutex: requests begun before finish as usual, later ones get
  // 503, and every connection closes once it has no request.
  std::atomic<bool> stopping_ = false;

  std::mutex mutex_;
  std::condition_variable idle_;
  int activeRequests_ = 0;                       // request states alive
  std::unordered_set<RequestState*> suspended_;  // waiting for the handler's answer
  std::unordered_map<MHD_Connection*, OpenConnection> connections_;
};

namespace {

// A request with the handler. Its call runs on a worker, the connection suspended until the
// answer, or on the polling thread itself, which then queues an answer given during the call at
// once and suspends the connection only for one that comes later (a pending session).
class ServerExchange final : public HttpExchange {
 public:
  ServerExchange(HttpServer::Core& core, RequestState& state, HttpRequest request, uint64_t kind,
                 bool onPollingThread)
      : core_(core),
        state_(state),
        request_(std::move(request)),
        kind_(kind),
        onPollingThread_(onPollingThread) {}
  ~ServerExchange() override {
    if (!answered_) Respond(HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR));
  }

  const HttpRequest& Request() const override { return request_; }
  // The kind of call, for QuickCalls.
  uint64_t Kind() const { return kind_; }

  void Respond(HttpResponse response) override {
    {
      std::lock_guard lock(mutex_);
      if (answered_) return;
      answered_ = true;
      if (onPollingThread_) {
        heldAnswer_ = std::move(response);
        return;
      }
    }
    // The state lives until the connection, resumed here, completes: not touched after this.
    core_.Answer(state_, std::move(response));
  }

  // For a call run on the polling thread, once it has returned: the answer it gave, or none, and
  // then the connection is suspended and a later answer resumes it.
  std::optional<HttpResponse> CallReturned() {
    std::lock_guard lock(mutex_);
    onPollingThread_ = false;
    if (answered_) return std::move(heldAnswer_);
    core_.Suspend(state_);
    return std::nullopt;
  }

 private:
  HttpServer::Core& core_;
  RequestState& state_;
  HttpRequest request_;
  const uint64_t kind_;
  std::mutex mutex_;
  bool answered_ = false;
  bool onPollingThread_;
  std::optional<HttpResponse> heldAnswer_;
};

void OnConnection(void* cls, MHD_Connection* connection, void** context,
                  MHD_ConnectionNotificationCode code) {
  auto* core = static_cast<HttpServer::Core*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    core->Opened(connection, context);
  } else {
    core->Closed(connection, context);
  }
}

// The state returned here becomes the request's context, which libmicrohttpd hands to the two
// callbacks below.
void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
  return static_cast<HttpServer::Core*>(cls)->BeginRequest(uri, connection);
}

MHD_Result OnAccess(void* cls, MHD_Connection*, const char*, const char* method,
                    const char* version, const char* upload, size_t* uploadSize, void** context) {
  auto* state = static_cast<RequestState*>(*context);
  if (!state) return MHD_NO;
  return static_cast<HttpServer::Core*>(cls)->Access(*state, method, version, upload, uploadSize);
}

void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode code) {
  auto* state = static_cast<RequestState*>(*context);
  *context = nullptr;
  // Without a state the request was not counted either, so there is nothing to free or count down.
  if (state) static_cast<HttpServer::Core*>(cls)->Completed(state, code);
}

// The library sets TCP options on every connection, a Unix domain socket's too, and reports
// each refusal and the buffering it then cannot control; on such a socket neither matters.
bool IsTcpOptionMessage(std::string_view line) {
  return line.find("TCP_NODELAY") != std::string_view::npos ||
         line.find("TCP_CORK") != std::string_view::npos ||
         line.find("push the data from buffers") != std::string_view::npos;
}

void OnLibraryMessage(void* cls, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string_view line = text;
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (static_cast<const HttpServer::Core*>(cls)->OnUnixSocket() && IsTcpOptionMessage(line)) {
    return;
  }
  WriteLogLine(Format(msg::httpd::kHttpLibraryMessage, {line}));
}

}  // namespace

void HttpServer::Core::Start() {
  if (!daemons_.empty()) return;
  // A spool directory that takes no file would fail every large body: it stops the start.
  try {
    PrepareWritableDirectory(spoolDirectory_.string());
  } catch (const EFCreateError& e) {
    throw EHttpServerError(Format(msg::httpd::kHttpSpoolUnusable, {e.Message()}));
  }
  // So would a storage directory for the file parts of uploads.
  try {
    PrepareWritableDirectory(uploadDirectory_.string());
  } catch (const EFCreateError& e) {
    throw EHttpServerError(Format(msg::httpd::kHttpStorageUnusable, {e.Message()}));
  }
  // A process killed while a file had a temporary name (where the file system makes no unnamed
  // files) left it behind; nothing else would ever remove it.
  for (const std::filesystem::path& directory : {spoolDirectory_, uploadDirectory_}) {
    for (const std::string& name : RemoveLeftoverTemporaryFiles(directory.string())) {
      WriteLogLine(Format(msg::httpd::kHttpLeftoverRemoved, {(directory / name).string()}));
    }
  }
  if (!settings_.clientFilesDirectory.empty() && !clientFiles_.Available()) {
    WriteLogLine(Format(msg::httpd::kHttpNoClientFiles, {settings_.clientFilesDirectory.string()}));
  }
  UniqueFd listener = settings_.unixSocket.empty() ? ListenOn(settings_.host, settings_.port)
                                                   : ListenOnUnixSocket(settings_.unixSocket);
  port_ = settings_.unixSocket.empty() ? BoundPort(listener.Get()) : 0;
  unsigned maxConnections = settings_.maxConnections;
  if (maxConnections > 0) {
    FileLimitFit fit = FitConnectionsToFileLimit(maxConnections);
    if (fit.connections < maxConnections) {
      WriteLogLine(Format(msg::httpd::kHttpFewerConnections,
                          {fit.fileLimit, maxConnections, fit.connections}));
    }
    maxConnections = fit.connections;
  }
  // The acceptor keeps to the connection limits, for all polling threads together.
  acceptor_ = std::make_unique<ConnectionAcceptor>(
      std::move(listener),
      ConnectionAcceptor::Limits{maxConnections, settings_.maxConnectionsPerAddress},
      [this](int fd, const sockaddr* address, socklen_t length) {
        MHD_Daemon* daemon = daemons_[nextDaemon_++ % daemons_.size()];
        return MHD_add_connection(daemon, fd, address, length) == MHD_YES;
      });
  pool_ = std::make_unique<WorkerPool>(settings_.workerThreads);

  unsigned pollThreads = settings_.pollThreads;
  if (pollThreads == 0) pollThreads = std::max(1u, std::thread::hardware_concurrency());
  auto callback = [](auto function) { return reinterpret_cast<intptr_t>(function); };
  std::vector<MHD_OptionItem> options = {
      {MHD_OPTION_EXTERNAL_LOGGER, callback(&OnLibraryMessage), this},
      {MHD_OPTION_NOTIFY_CONNECTION, callback(&OnConnection), this},
      {MHD_OPTION_URI_LOG_CALLBACK, callback(&OnRequestLine), this},
      {MHD_OPTION_NOTIFY_COMPLETED, callback(&OnCompleted), this},
      {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(settings_.clientTimeout.count()),
       nullptr},
  };
  if (settings_.connectionMemoryBytes > 0) {
    options.push_back({MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                       static_cast<intptr_t>(settings_.connectionMemoryBytes), nullptr});
  }
  options.push_back({MHD_OPTION_END, 0, nullptr});

  for (unsigned i = 0; i < pollThreads; ++i) {
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC |
            MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG,
        0, nullptr, nullptr, &OnAccess, this, MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon) break;
    daemons_.push_back(daemon);
  }
  if (daemons_.size() == pollThreads) {
    try {
      slowClients_.Start();
      acceptor_->Start();
      return;
    } catch (const std::system_error&) {
      // No thread for the acceptor: the server cannot start.
    }
  }
  StopDaemons();
  acceptor_.reset();
  pool_->Shutdown();
  throw EHttpServerError(
      Format(msg::httpd::kHttpCannotStart, {HostAndPort(settings_.host, port_)}));
}

void HttpServer::Core::Stop() {
  if (daemons_.empty()) return;
  const Clock::time_point deadline = Clock::now() + settings_.shutdownGrace;
  acceptor_->Close();  // first, so that nothing new comes in while the rest ends
  if (!settings_.unixSocket.empty()) {
    std::error_code ignored;  // a file already gone is fine
    std::filesystem::remove(settings_.unixSocket, ignored);
  }
  BeginStopping();
  // The end of the grace is kept for the 503 answers to exchanges a handler left unanswered.
  const auto answerTime = std::min<Clock::duration>(settings_.shutdownGrace / 10, kAnswerTime);
  WaitForRequests(deadline - answerTime);
  pool_->Shutdown();
  AnswerUnanswered();
  WaitForRequests(deadline);
  StopDaemons();  // cuts what is still in transfer
}

void HttpServer::Core::StopDaemons() {
  for (MHD_Daemon* daemon : daemons_) MHD_stop_daemon(daemon);
  daemons_.clear();
}

void HttpServer::Core::BeginStopping() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  // The connection stays open until libmicrohttpd has seen the end and closed it.
  for (const auto& [connection, open] : connections_) {
    if (!open.busy) ::shutdown(open.fd, SHUT_RDWR);
  }
}

bool HttpServer::Core::WaitForRequests(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so an idle server returns at once. False means the
  // deadline passed with requests still alive.
  return idle_.wait_until(lock, deadline, [this] { return activeRequests_ == 0; });
}

void HttpServer::Core::AnswerUnanswered() {
  // Exchanges a handler kept past its call; libmicrohttpd must not stop with their connections
  // suspended.
  std::vector<std::shared_ptr<ServerExchange>> unanswered;
  {
    std::lock_guard lock(mutex_);
    for (RequestState* state : suspended_) {
      // The lock fails for an exchange that is just being destroyed; its destructor sends an
      // answer itself.
      if (auto exchange = state->exchange.lock()) unanswered.push_back(std::move(exchange));
    }
  }
  // Respond ends in Answer, which takes mutex_; calling it inside the block above would deadlock.
  for (auto& exchange : unanswered) {
    exchange->Respond(HttpResponse::Error(MHD_HTTP_SERVICE_UNAVAILABLE));
  }
}

void HttpServer::Core::Opened(MHD_Connection* connection, void** context) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  if (!info) return;
  try {
    {
      std::lock_guard lock(mutex_);
      connections_[connection].fd = info->connect_fd;
    }
    if (slowClients_.Watching()) *context = slowClients_.Opened(info->connect_fd);
  } catch (const std::exception&) {
    // Closed early neither when stopping nor when slow: left to the idle time-out and the end.
  }
}

void HttpServer::Core::Closed(MHD_Connection* connection, void** context) {
  if (*context) slowClients_.Closed(*static_cast<SlowClients::Client*>(*context));
  *context = nullptr;
  {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
  }
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  acceptor_->Closed(info ? info->client_addr : nullptr);
}

RequestState* HttpServer::Core::BeginRequest(const char* uri, MHD_Connection* connection) {
  try {
    auto state = std::make_unique<RequestState>();
    state->connection = connection;
    const MHD_ConnectionInfo* socket =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (socket && socket->socket_context) {
      state->client = static_cast<SlowClients::Client*>(socket->socket_context)->shared_from_this();
    }
    state->target = uri ? uri : "";
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info && info->client_addr) AddAddress(*state, info->client_addr);
    std::lock_guard lock(mutex_);
    state->afterStop = stopping_;
    if (auto open = connections_.find(connection); open != connections_.end()) {
      open->second.busy = true;
    }
    ++activeRequests_;
    return state.release();
  } catch (const std::exception&) {
    return nullptr;  // the access handler then refuses the connection
  }
}

MHD_Result HttpServer::Core::Access(RequestState& state, const char* method, const char* version,
                                    const char* upload, size_t* uploadSize) {
  try {
    if (!state.begun) return ReadHeader(state, method, version);
    if (*uploadSize > 0) {
      bool goOn = ReadBody(state, {upload, *uploadSize});
      *uploadSize = 0;
      return goOn ? MHD_YES : MHD_NO;
    }
    std::unique_lock lock(mutex_);
    if (state.answer) {
      HttpResponse response = std::move(*state.answer);
      state.answer.reset();
      lock.unlock();
      return Queue(state, std::move(response));
    }
    lock.unlock();
    return Dispatch(state);
  } catch (const std::exception& e) {
    WriteLogLine(Format(msg::httpd::kHttpHandlerFailed, {e.what()}));
    return MHD_NO;
  }
}

MHD_Result HttpServer::Core::ReadHeader(RequestState& state, const char* method,
                                        const char* version) {
  state.begun = true;
  HttpRequest& request = state.request;
  request.method = method;
  request.version = version;
  request.target = state.target;
  RequestTargetParts parts = SplitRequestTarget(state.target);
  request.query = parts.query;
  MHD_get_connection_values_n(state.connection, MHD_HEADER_KIND, &CollectHeader, &request.headers);
  request.remoteAddress = state.remoteAddress;
  // A Unix domain socket only its owner reaches (ListenOnUnixSocket makes it 0600) has a
  // forwarding server of ours in front, which names the client as the last address.
  const std::string* forwarded = OnUnixSocket() ? request.Header("X-Forwarded-For") : nullptr;
  if (forwarded) {
    std::string_view client = *forwarded;
    client.remove_prefix(std::min(client.size(), client.rfind(',') + 1));
    while (!client.empty() && client.front() == ' ') client.remove_prefix(1);
    while (!client.empty() && client.back() == ' ') client.remove_suffix(1);
    if (!client.empty()) request.remoteAddress = client;
  }
  request.remotePort = state.remotePort;
  request.serverHost = settings_.host;
  request.serverPort = port_;
  request.keepAlive = WantsKeepAlive(request);
  state.method = request.method;

  std::optional<std::string> path = DecodeURLPath(parts.path);
  if (!path || !path->starts_with('/')) {
    state.path = parts.path;
    state.route = Route::kBadRequest;
  } else {
    request.path = *path;
    state.path = *path;
    if (auto pathInfo = PathBelow(*path, settings_.scriptName)) {
      state.route = Route::kHandler;
      request.scriptName = settings_.scriptName;
      request.pathInfo = *pathInfo;
    } else if (path->starts_with(settings_.clientFilesURL)) {
      state.route = Route::kClientFile;
      state.filePath = path->substr(settings_.clientFilesURL.size());
    }
  }

  return StartBody(state, ReadRequestFraming(request));
}

MHD_Result HttpServer::Core::StartBody(RequestState& state, const RequestFraming& framing) {
  // Refusals are answered on this first call, so libmicrohttpd neither sends "100 Continue" nor
  // reads on.
  const bool refused = framing.refusal != 0 || framing.length > settings_.maxBodyBytes;
  state.bodyFollows = !refused && (framing.chunked || framing.length > 0);
  if (state.client) slowClients_.HeaderArrived(*state.client, state.bodyFollows);
  if (framing.refusal) {
    // A proxy in front may have read another request into these bytes: none is taken from them.
    HttpResponse response = HttpResponse::Error(framing.refusal);
    response.closeConnection = true;
    response.logNote = framing.reason;
    return Queue(state, std::move(response));
  }
  if (framing.length > settings_.maxBodyBytes) {
    state.tooLarge = true;
    return Queue(state, TooLarge());
  }
  HttpRequest& request = state.request;
  if (state.route == Route::kHandler) {
    try {
      request.body = NewBody(request, framing.length);
    } catch (const Exception& e) {
      WriteLogLine(e.Message());
      state.bodyFailed = true;
    }
  }
  return MHD_YES;
}

RequestBody HttpServer::Core::NewBody(const HttpRequest& request, uint64_t expected) const {
  const std::string* contentType = request.Header(MHD_HTTP_HEADER_CONTENT_TYPE);
  std::optional<std::string> boundary =
      contentType ? MultipartBoundary(*contentType) : std::nullopt;
  if (!boundary) return RequestBody(settings_.memoryBodyBytes, spoolDirectory_, expected);
  return RequestBody(settings_.memoryBodyBytes, spoolDirectory_,
                     {std::move(*boundary), uploadDirectory_,
                      settings_.durability == Durability::kFull, kMemoryFileBytes});
}

bool HttpServer::Core::ReadBody(RequestState& state, std::string_view data) {
  state.received += data.size();
  if (state.client) state.client->BodyRead(data.size());
  if (state.tooLarge) {
    // libmicrohttpd answers only once the body has been read: drop it, within bounds.
    return state.received - settings_.maxBodyBytes <= settings_.discardBytes;
  }
  if (state.bodyFailed) return true;  // read to its end and dropped
  if (state.received > settings_.maxBodyBytes) {
    state.tooLarge = true;
    state.request.body = RequestBody();
    return state.received - settings_.maxBodyBytes <= settings_.discardBytes;
  }
  if (state.route != Route::kHandler) return true;
  try {
    state.request.body.Append(data);
  } catch (const Exception& e) {
    WriteLogLine(e.Message());
    state.bodyFailed = true;
    state.request.body = RequestBody();
  }
  return true;
}

MHD_Result HttpServer::Core::Dispatch(RequestState& state) {
  if (state.client && state.bodyFollows) slowClients_.BodyArrived(*state.client);
  if (state.afterStop) {
    HttpResponse response = HttpResponse::Error(MHD_HTTP_SERVICE_UNAVAILABLE);
    response.closeConnection = true;
    return Queue(state, std::move(response));
  }
  if (state.tooLarge) return Queue(state, TooLarge());
  if (state.bodyFailed) {
    HttpResponse response = HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR);
    response.closeConnection = true;
    return Queue(state, std::move(response));
  }
  switch (state.route) {
    case Route::kHandler:
      return CallHandler(state);
    case Route::kClientFile:
      return ServeClientFile(state);
    case Route::kBadRequest:
      return Queue(state, HttpResponse::Error(MHD_HTTP_BAD_REQUEST));
    case Route::kNotFound:
      break;
  }
  return Queue(state, HttpResponse::Error(MHD_HTTP_NOT_FOUND));
}

MHD_Result HttpServer::Core::CallHandler(RequestState& state) {
  try {
    state.request.body.Finish();
  } catch (const Exception& e) {
    WriteLogLine(e.Message());
    return Queue(state, HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR));
  }
  // Handing the call to a worker costs two thread switches, one there and one back here to send
  // the answer. Calls of a kind that has been quick run here instead, if a call slot is free;
  // those with a body never do, as storing an upload syncs it to disk.
  uint64_t kind = CallKind(state.method, state.path);
  bool here = state.received == 0 && quickCalls_.Trusted(kind) && pool_->TryEnter();
  auto exchange =
      std::make_shared<ServerExchange>(*this, state, std::move(state.request), kind, here);
  state.exchange = exchange;
  if (here) {
    RunHandler(exchange);
    std::optional<HttpResponse> answer = exchange->CallReturned();
    pool_->Leave();  // after a pending session has been suspended, which stopping looks for
    return answer ? Queue(state, std::move(*answer)) : MHD_YES;
  }
  Suspend(state);
  if (!pool_->Submit([this, exchange] { RunHandler(exchange); })) {
    exchange->Respond(HttpResponse::Error(MHD_HTTP_SERVICE_UNAVAILABLE));
  }
  return MHD_YES;
}

void HttpServer::Core::Suspend(RequestState& state) {
  MHD_suspend_connection(state.connection);
  std::lock_guard lock(mutex_);
  suspended_.insert(&state);
}

void HttpServer::Core::RunHandler(const std::shared_ptr<ServerExchange>& exchange) {
  Clock::time_point start = Clock::now();
  bool failed = true;
  try {
    handler_.Handle(exchange);
    failed = false;
  } catch (const std::exception& e) {
    WriteLogLine(Format(msg::httpd::kHttpHandlerFailed, {e.what()}));
  } catch (...) {
    WriteLogLine(Format(msg::httpd::kHttpHandlerFailed, {"?"}));
  }
  if (failed) exchange->Respond(HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR));
  quickCalls_.Note(exchange->Kind(), Clock::now() - start);
}

void HttpServer::Core::Answer(RequestState& state, HttpResponse response) {
  MHD_Connection* connection = state.connection;
  {
    // The answer must be in place before the connection resumes. Otherwise the polling thread
    // could find none and dispatch the request a second time, after its contents have moved to the
    // exchange.
    std::lock_guard lock(mutex_);
    state.answer = std::move(response);
    suspended_.erase(&state);
  }
  MHD_resume_connection(connection);
}

MHD_Result HttpServer::Core::ServeClientFile(RequestState& state) {
  const HttpRequest& request = state.request;
  if (request.method != MHD_HTTP_METHOD_GET && request.method != MHD_HTTP_METHOD_HEAD) {
    HttpResponse response = HttpResponse::Error(MHD_HTTP_METHOD_NOT_ALLOWED);
    response.headers.push_back({MHD_HTTP_HEADER_ALLOW, "GET, HEAD"});
    return Queue(state, std::move(response));
  }
  std::optional<ClientFile> file = clientFiles_.Open(state.filePath);
  if (!file) return Queue(state, HttpResponse::Error(MHD_HTTP_NOT_FOUND));
  std::string lastModified = HTTPDateText(UnixToDateTime(file->modified));
  if (const std::string* since = request.Header(MHD_HTTP_HEADER_IF_MODIFIED_SINCE)) {
    std::optional<TDateTime> date = ParseHTTPDate(*since);
    // Both sides are whole seconds: a file modified at second 1000 gives 304 for a date of 1000 or
    // later and is sent for 999. A date that does not parse is ignored, and the file is sent.
    if (date && file->modified <= DateTimeToUnix(*date)) {
      HttpResponse response;
      response.status = MHD_HTTP_NOT_MODIFIED;
      response.headers.push_back({MHD_HTTP_HEADER_LAST_MODIFIED, lastModified});
      return Queue(state, std::move(response));
    }
  }
  MHD_Response* response = MHD_create_response_from_fd64(file->size, file->fd.Get());
  // The descriptor still belongs to `file` on this path; it is released only after a response
  // exists to take it over.
  if (!response) return Queue(state, HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR));
  file->fd.Release();  // the response closes it
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, file->contentType.c_str());
  MHD_add_response_header(response, MHD_HTTP_HEADER_LAST_MODIFIED, lastModified.c_str());
  return QueueMHD(state, MHD_HTTP_OK, response, file->size);
}

MHD_Result HttpServer::Core::Queue(RequestState& state, HttpResponse response) {
  if (response.status < 200 || response.status > 599) {
    WriteLogLine(Format(msg::httpd::kHttpBadStatus, {response.status}));
    response = HttpResponse::Error(MHD_HTTP_INTERNAL_SERVER_ERROR);
  }
  uint64_t bytes = response.body.size();
  MHD_Response* answer = BodyResponse(std::move(response.body));
  if (!answer) return MHD_NO;
  for (const HttpHeader& header : response.headers) {
    if (header.value.empty()) continue;  // libmicrohttpd refuses them
    if (MHD_add_response_header(answer, header.name.c_str(), header.value.c_str()) != MHD_YES) {
      WriteLogLine(Format(msg::httpd::kHttpHeaderDropped, {EncodeLogPath(header.name)}));
    }
  }
  if (response.closeConnection || stopping_) {
    MHD_add_response_header(answer, MHD_HTTP_HEADER_CONNECTION, "close");
  }
  state.note = std::move(response.logNote);
  return QueueMHD(state, response.status, answer, bytes);
}

MHD_Result HttpServer::Core::QueueMHD(RequestState& state, unsigned status, MHD_Response* response,
                                      uint64_t bytes) {
  state.status = status;
  // A HEAD request gets the headers without the body, so the log counts 0 bytes for it.
  state.bytes = state.method == MHD_HTTP_METHOD_HEAD ? 0 : bytes;
  MHD_Result result = MHD_queue_response(state.connection, status, response);
  // Queuing takes a reference of its own, so this one is dropped whether or not queuing succeeded.
  MHD_destroy_response(response);
  return result;
}

void HttpServer::Core::Completed(RequestState* state, MHD_RequestTerminationCode code) {
  std::unique_ptr<RequestState> owned(state);
  const std::string_view method = owned->method.empty() ? std::string_view("-") : owned->method;
  const std::string_view path =
      owned->begun ? std::string_view(owned->path) : SplitRequestTarget(owned->target).path;
  if (code == MHD_REQUEST_TERMINATED_DAEMON_SHUTDOWN) {
    WriteLogLine(Format(msg::httpd::kHttpCutAtStop, {method, EncodeLogPath(path)}));
  }
  if (settings_.accessLog) {
    AccessRecord record;
    record.remoteAddress = owned->remoteAddress;
    record.method = method;
    record.path = path;
    record.status = owned->status;
    record.bytes = owned->bytes;
    record.elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - owned->start);
    record.note = owned->note;
    record.end = EndText(code);
    if (owned->client && !owned->client->ShutFor().empty()) record.end = owned->client->ShutFor();
    WriteLogLine(AccessLogLine(record));
  }
  if (owned->client) slowClients_.AwaitHeader(*owned->client);
  MHD_Connection* connection = owned->connection;
  owned.reset();
  {
    std::lock_guard lock(mutex_);
    if (auto open = connections_.find(connection); open != connections_.end()) {
      open->second.busy = false;
      // An answer that went out before the stop began kept the connection open.
      if (stopping_) ::shutdown(open->second.fd, SHUT_RDWR);
    }
    --activeRequests_;
  }
  idle_.notify_all();
}

HttpServer::HttpServer(HttpSettings settings, HttpHandler& handler) {
  // Checked before the core's constructor derives its directories from the settings.
  ValidateHttpSettings(settings);
  core_ = std::make_unique<Core>(std::move(settings), handler);
}

// Defined here, where Core is a complete type; destroying the core also stops a server that is
// still running.
HttpServer::~HttpServer() = default;

void HttpServer::Start() {
  core_->Start();
}

void HttpServer::Stop() {
  core_->Stop();
}

uint16_t HttpServer::Port() const {
  return core_->Port();
}

std::string HttpServer::URL() const {
  return core_->URL();
}

}  // namespace qs
