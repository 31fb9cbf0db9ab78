// Whole requests through the extension library: the request made as the HTTP front makes it
// (the body read in chunks, a multipart form spooled with its files in unnamed files), handed to
// the loaded QuillsteadExtension.so through an ISAPI call, and answered. Input: the request as
// it goes over the wire, a request line, header lines and an empty line, then the body (whose
// Content-Length is set here, as the front frames bodies itself).
//
// Besides memory errors it checks that no exception escapes the request cycle, that every request
// is answered with a valid status, and that nothing a request sets survives into another visitor's
// answer: after each request a plain GET of the page must get exactly the answer the first one got.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/extension/Messages.h"
#include "platform/httpd/HttpHandler.h"
#include "platform/httpd/IsapiCall.h"
#include "platform/httpd/IsapiExtension.h"
#include "platform/httpd/RequestBody.h"
#include "platform/httpd/URLPaths.h"
#include "platform/rtl/SysUtils.h"
#include "platform/web/MultipartForm.h"
#include "tests/fuzz/FuzzInput.h"

namespace qs::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScriptName = "/quillstead";
// Bodies beyond this go to a spool file, as the front's default does.
constexpr uint64_t kMemoryBodyBytes = uint64_t{1} << 20;

// The exchange of one request, holding the answer it got.
class RecordingExchange : public HttpExchange {
 public:
  explicit RecordingExchange(HttpRequest request) : request_(std::move(request)) {}
  const HttpRequest& Request() const override { return request_; }
  void Respond(HttpResponse response) override {
    if (!response_) response_ = std::move(response);
  }
  const std::optional<HttpResponse>& Response() const { return response_; }

 private:
  HttpRequest request_;
  std::optional<HttpResponse> response_;
};

// The process's loaded extension and the directories it works in.
struct Server {
  fs::path root;
  fs::path storage;
  IsapiSite site;
  std::unique_ptr<IsapiExtension> extension;
  HttpResponse plainAnswer;
};

Server& TheServer() {
  static Server server;
  return server;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A request head the front would hand on: no NUL, no CR but before a line feed.
bool IsPlainHead(std::string_view head) {
  for (size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\0') return false;
    if (head[i] == '\r' && (i + 1 == head.size() || head[i + 1] != '\n')) return false;
  }
  return true;
}

// The request the front makes of the wire text; nothing for one it answers itself (a bad
// request line or path, a path outside the script name).
std::optional<HttpRequest> RequestOf(std::string_view wire, Chunker& chunker) {
  // The head ends at the first empty line, "\r\n" or "\n".
  const size_t headEnd = std::min(wire.find("\n\r\n"), wire.find("\n\n"));
  if (headEnd == std::string_view::npos) return std::nullopt;
  std::string_view head = wire.substr(0, headEnd + 1);
  const std::string_view body = wire.substr(headEnd + (wire[headEnd + 1] == '\r' ? 3 : 2));
  if (!IsPlainHead(head)) return std::nullopt;

  HttpRequest request;
  auto line = [&head] {
    const size_t end = head.find('\n');
    std::string_view text = head.substr(0, end);
    head.remove_prefix(end + 1);
    return text.ends_with('\r') ? text.substr(0, text.size() - 1) : text;
  };
  const std::string_view requestLine = line();
  const size_t methodEnd = requestLine.find(' ');
  const size_t targetEnd = requestLine.rfind(' ');
  if (methodEnd == 0 || methodEnd == std::string_view::npos || targetEnd == methodEnd)
    return std::nullopt;
  request.method = requestLine.substr(0, methodEnd);
  request.target = TrimBlanks(requestLine.substr(methodEnd + 1, targetEnd - methodEnd - 1));
  request.version = requestLine.substr(targetEnd + 1);
  if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0") return std::nullopt;
  while (!head.empty()) {
    const std::string_view header = line();
    const size_t colon = header.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = header.substr(0, colon);
    if (SameText(name, "Content-Length") || SameText(name, "Transfer-Encoding")) continue;
    request.headers.push_back(
        {std::string(name), std::string(TrimBlanks(header.substr(colon + 1)))});
  }
  if (!body.empty()) request.headers.push_back({"Content-Length", std::to_string(body.size())});

  const RequestTargetParts parts = SplitRequestTarget(request.target);
  request.query = parts.query;
  const std::optional<std::string> path = DecodeURLPath(parts.path);
  if (!path || !path->starts_with('/')) return std::nullopt;
  const std::optional<std::string_view> pathInfo = PathBelow(*path, kScriptName);
  if (!pathInfo) return std::nullopt;
  request.path = *path;
  request.scriptName = kScriptName;
  request.pathInfo = *pathInfo;
  request.remoteAddress = "127.0.0.1";
  request.remotePort = 40000;
  request.serverHost = "127.0.0.1";
  request.serverPort = 8080;
  const std::string* connection = request.Header("Connection");
  request.keepAlive = request.version == "HTTP/1.1"
                          ? !(connection && ContainsText(*connection, "close"))
                          : connection && ContainsText(*connection, "keep-alive");

  const Server& server = TheServer();
  const std::string* contentType = request.Header("Content-Type");
  const std::optional<std::string> boundary =
      contentType ? MultipartBoundary(*contentType) : std::nullopt;
  request.body = boundary ? RequestBody(kMemoryBodyBytes, server.root,
                                        MultipartSettings{*boundary, server.storage, false, 0})
                          : RequestBody(kMemoryBodyBytes, server.root, body.size());
  FeedInChunks(body, chunker, [&](std::string_view chunk) { request.body.Append(chunk); });
  request.body.Finish();
  return request;
}

// The answer of the extension to the request, through one ISAPI call.
HttpResponse Serve(HttpRequest request) {
  const Server& server = TheServer();
  auto exchange = std::make_shared<RecordingExchange>(std::move(request));
  auto call = std::make_shared<IsapiCall>(exchange, server.site);
  const DWORD status = server.extension->HttpExtensionProc(call->ControlBlock());
  if (call->Returned(status)) call->Abandon();
  Expect(exchange->Response().has_value(), "a request without an answer");
  const HttpResponse& response = *exchange->Response();
  Expect(response.status >= 100 && response.status <= 599, "an answer with an invalid status");
  // The request cycle turns every failure into a page; the library's last-resort answer is for
  // what escapes it.
  const std::string_view lastResort(msg::extension::kInternalServerError);
  Expect(!response.body.starts_with(lastResort.substr(0, lastResort.find("Exception:"))),
         "an exception escaped the request cycle");
  return response;
}

HttpResponse PlainGet() {
  Chunker chunker("");
  std::optional<HttpRequest> request = RequestOf(
      "GET /quillstead/It HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n\r\n",
      chunker);
  return Serve(std::move(*request));
}

// The answer but for its session cookie, which is every visitor's own.
bool SameAnswer(const HttpResponse& a, const HttpResponse& b) {
  auto headers = [](const HttpResponse& response) {
    std::vector<HttpHeader> kept;
    for (const HttpHeader& header : response.headers)
      if (!SameText(header.name, "Set-Cookie")) kept.push_back(header);
    return kept;
  };
  return a.status == b.status && a.body == b.body && headers(a) == headers(b);
}

// Stored uploads go, so that the files of one input meet no other.
void ClearStorage() {
  for (const fs::directory_entry& entry : fs::directory_iterator(TheServer().storage))
    fs::remove_all(entry.path());
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace qs::fuzz;
  Server& server = TheServer();
  std::string root = (fs::temp_directory_path() / "quillstead-fuzz-XXXXXX").string();
  Expect(::mkdtemp(root.data()) != nullptr, "no temporary directory");
  server.root = root;
  server.storage = server.root / "drive_c";
  fs::create_directory(server.storage);
  server.site = {server.root, "isapi-httpd/1.0.7"};
  std::atexit([] { fs::remove_all(TheServer().root); });
  // Read by the library when it loads: uploads go to the temporary storage, without waiting
  // for the disk, and page states are sealed with a known key.
  ::setenv("QUILLSTEAD_STORAGE", server.storage.c_str(), 1);
  ::setenv("QUILLSTEAD_DURABILITY", "none", 1);
  ::setenv("QUILLSTEAD_STATE_KEY", kTestStateKey, 1);
  server.extension = std::make_unique<qs::IsapiExtension>(QS_EXTENSION);
  server.plainAnswer = PlainGet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  Chunker chunker(input.All());
  std::optional<HttpRequest> request;
  IgnoringRefusals([&] { request = RequestOf(input.All(), chunker); });
  if (!request) return 0;
  Serve(std::move(*request));
  ClearStorage();
  Expect(SameAnswer(PlainGet(), TheServer().plainAnswer),
         "a request changed the answer another visitor gets");
  return 0;
}
