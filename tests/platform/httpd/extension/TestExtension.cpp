// A tiny ISAPI extension for the server tests. Paths (after the script name):
//   /echo...     the request as the extension sees it, one "key=value" line each
//   /var?NAME    the server variable NAME, or "error=<code>"
//   /sleep?MS    sleeps, then answers "slept"
//   /fail        HSE_STATUS_ERROR without output
//   /error500    a 500 header through the support function, a body, HSE_STATUS_ERROR
//   /large?N     N bytes of the pattern (i * 31 + 7) & 0xFF
//   /redirect    HSE_REQ_SEND_URL_REDIRECT_RESP to the echo
//   /pending     HSE_STATUS_PENDING, answered from another thread
//   /early-done  HSE_REQ_DONE_WITH_SESSION before returning HSE_STATUS_PENDING
//   /never       HSE_STATUS_PENDING, never ended; writes "test-extension: left pending"
//   /header-ex   HSE_REQ_SEND_RESPONSE_HEADER_EX with "201 Created", connection closed
//   /status      dwHttpStatusCode 404 without header
//   /raise       throws
//   /stats       "max=<calls at once, most seen> now=<calls now>"; "?reset" resets the most
//   /body        the body as read: the pre-read data, then ReadClient in pieces of ?N bytes
//   /parts       HSE_REQ_GET_MULTIPART_FORM: "parts=<count>|<complete>" or "error=<code>", then
//                "<name>|<file name or (none)>|<content type>|<file or memory>|<checksum>"
// GetExtensionVersion refuses when TEST_EXTENSION_REFUSE is set; TerminateExtension writes
// "test-extension: TerminateExtension flags=<flags>" on stderr.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/isapi/Isapi.h"

using namespace qs;

namespace {

// callsNow counts the calls inside HttpExtensionProc at this moment, callsMost the highest count
// since the start or the last reset. Both are atomic because the server may run calls on several
// threads.
std::atomic<int> callsNow{0};
std::atomic<int> callsMost{0};
// Guards the vector below, which Pending extends and TerminateExtension joins and empties.
std::mutex threadsMutex;
std::vector<std::thread> threads;

// Start value and multiplier must stay equal to those of Checksum in TestClient.cpp, since tests
// compare the two results as text.
uint64_t Checksum(const uint8_t* data, size_t size) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

void Write(EXTENSION_CONTROL_BLOCK* ecb, const std::string& text) {
  DWORD size = static_cast<DWORD>(text.size());
  ecb->WriteClient(ecb->ConnID, const_cast<char*>(text.data()), &size, HSE_IO_SYNC);
}

// For this request the status line travels in the buffer argument and the header text in the data
// type argument, hence the cast to LPDWORD. The header text brings its own closing blank line.
void SendHeader(EXTENSION_CONTROL_BLOCK* ecb, const char* status, const std::string& header) {
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_SEND_RESPONSE_HEADER, const_cast<char*>(status),
                             nullptr, reinterpret_cast<LPDWORD>(const_cast<char*>(header.c_str())));
}

// The variable by the buffer protocol: asks with a one-byte buffer first, then with the size
// the server asked for. "error=<code>" when it fails.
std::string Variable(EXTENSION_CONTROL_BLOCK* ecb, const char* name, bool* protocolKept = nullptr) {
  // One byte has room for the terminating NUL alone, so success here can only mean an empty value.
  char probe[1];
  DWORD size = sizeof probe;
  if (ecb->GetServerVariable(ecb->ConnID, const_cast<char*>(name), probe, &size)) {
    return "";  // only the empty value fits
  }
  DWORD error = GetLastError();
  if (error != ERROR_INSUFFICIENT_BUFFER) return "error=" + std::to_string(error);
  // The size asked for counts the NUL: "/quillstead" has 11 characters, so 12 bytes are requested
  // and the last resize cuts the string back to 11.
  std::string value(size, '\0');
  DWORD asked = size;
  if (!ecb->GetServerVariable(ecb->ConnID, const_cast<char*>(name), value.data(), &size)) {
    return "error=" + std::to_string(GetLastError());
  }
  // True when the second call reports the same size as the first and the value really ends in NUL
  // at that place. On the earlier returns the caller's flag keeps its value, so Echo starts it as
  // false.
  if (protocolKept) *protocolKept = size == asked && value[size - 1] == '\0';
  value.resize(size - 1);
  return value;
}

DWORD Echo(EXTENSION_CONTROL_BLOCK* ecb) {
  bool protocolKept = false;
  std::string scriptName = Variable(ecb, "SCRIPT_NAME", &protocolKept);
  DWORD read = 0;
  char buffer[4096];
  // ReadClient delivers what lies beyond the pre-read data, so "read" counts only those bytes; for
  // a body that arrived whole, "available" and "read" add up to "total". The loop ends on a failed
  // read as well as on the end of the body.
  for (;;) {
    DWORD size = sizeof buffer;
    if (!ecb->ReadClient(ecb->ConnID, buffer, &size) || size == 0) break;
    read += size;
  }
  BOOL keep = FALSE;
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_IS_KEEP_CONN, &keep, nullptr, nullptr);
  std::string text;
  auto line = [&](const char* key, const std::string& value) {
    text += std::string(key) + "=" + value + "\n";
  };
  line("method", ecb->lpszMethod);
  line("query", ecb->lpszQueryString);
  line("path_info", ecb->lpszPathInfo);
  line("path_translated", ecb->lpszPathTranslated);
  line("content_type", ecb->lpszContentType);
  line("total", std::to_string(ecb->cbTotalBytes));
  line("available", std::to_string(ecb->cbAvailable));
  line("read", std::to_string(read));
  // Covers the pre-read bytes only; the bytes drained above are counted but not hashed.
  line("checksum", Hex(Checksum(ecb->lpbData, ecb->cbAvailable)));
  line("script_name", scriptName);
  line("protocol_kept", protocolKept ? "yes" : "no");
  line("url", Variable(ecb, "URL"));
  line("request_method", Variable(ecb, "REQUEST_METHOD"));
  line("server_protocol", Variable(ecb, "SERVER_PROTOCOL"));
  line("content_length", Variable(ecb, "CONTENT_LENGTH"));
  line("remote_addr", Variable(ecb, "REMOTE_ADDR"));
  line("server_port", Variable(ecb, "SERVER_PORT"));
  line("http_x_test", Variable(ecb, "HTTP_X_TEST"));
  line("unknown", Variable(ecb, "NO_SUCH_VARIABLE"));
  line("keep_conn", keep ? "yes" : "no");
  SendHeader(ecb, "200 OK", "Content-Type: text/plain\r\n\r\n");
  Write(ecb, text);
  return HSE_STATUS_SUCCESS;
}

DWORD Body(EXTENSION_CONTROL_BLOCK* ecb) {
  std::string body(reinterpret_cast<const char*>(ecb->lpbData), ecb->cbAvailable);
  // At least one byte, because a missing or zero N would make an empty buffer, and a read of size
  // 0 ends the loop below before the body is complete.
  std::string piece(std::max<size_t>(1, std::strtoull(ecb->lpszQueryString, nullptr, 10)), '\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(piece.size());
    if (!ecb->ReadClient(ecb->ConnID, piece.data(), &size) || size == 0) break;
    // A read may fill less than the piece, so only the reported size is appended; the rest of the
    // buffer holds older bytes.
    body.append(piece, 0, size);
  }
  SendHeader(ecb, "200 OK", "Content-Type: application/octet-stream\r\n\r\n");
  Write(ecb, body);
  return HSE_STATUS_SUCCESS;
}

DWORD Parts(EXTENSION_CONTROL_BLOCK* ecb) {
  // Starts zeroed, so when the request is refused and the form left untouched, the loop over the
  // parts runs zero times and the answer is the error line alone.
  HSE_MULTIPART_FORM form{};
  DWORD size = sizeof form;
  std::string text;
  if (!ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_GET_MULTIPART_FORM, &form, &size, nullptr)) {
    text = "error=" + std::to_string(GetLastError()) + "\n";
  } else {
    text = "parts=" + std::to_string(form.cParts) + (form.fComplete ? "|complete\n" : "|cut\n");
  }
  for (DWORD i = 0; i < form.cParts; ++i) {
    const HSE_MULTIPART_PART& part = form.pParts[i];
    std::string data(part.cbData, '\0');
    // A descriptor of 0 or more means the part's data is in a file; otherwise it is at pbData.
    // pread reads from offset 0 without using or moving the descriptor's own position.
    if (part.hFile >= 0) {
      if (::pread(part.hFile, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size()))
        data = "unreadable";
    } else {
      data.assign(reinterpret_cast<const char*>(part.pbData), part.cbData);
    }
    // Names come with explicit lengths, so they are copied by length, not up to a NUL. A null file
    // name prints "(none)", which keeps a plain field apart from a file part with an empty name.
    text += std::string(part.pszName, part.cchName) + "|" +
            (part.pszFileName ? std::string(part.pszFileName, part.cchFileName) : "(none)") + "|" +
            std::string(part.pszContentType, part.cchContentType) + "|" +
            (part.hFile >= 0 ? "file" : "memory") + "|" +
            Hex(Checksum(reinterpret_cast<const uint8_t*>(data.data()), data.size())) + "\n";
  }
  SendHeader(ecb, "200 OK", "Content-Type: text/plain\r\n\r\n");
  Write(ecb, text);
  return HSE_STATUS_SUCCESS;
}

// Builds and sends the answer in chunks of at most 65536 bytes, so a large N never needs the whole
// body in memory. N = 70000 gives one chunk of 65536 bytes and one of 4464.
DWORD Large(EXTENSION_CONTROL_BLOCK* ecb) {
  size_t total = std::strtoull(ecb->lpszQueryString, nullptr, 10);
  SendHeader(ecb, "200 OK", "Content-Type: application/octet-stream\r\n\r\n");
  std::string chunk;
  for (size_t sent = 0; sent < total; sent += chunk.size()) {
    chunk.clear();
    // The index runs over the whole answer and does not restart with a chunk, so the pattern is
    // independent of the chunk size. Byte 0 is 7, byte 8 is 255, and byte 9 is 286 & 0xFF = 30.
    for (size_t i = sent; i < total && chunk.size() < 65536; ++i) {
      chunk += static_cast<char>((i * 31 + 7) & 0xFF);
    }
    Write(ecb, chunk);
  }
  return HSE_STATUS_SUCCESS;
}

// Sends a complete response and still returns the error status, so the server has to cope with a
// failed call whose header and body are already out. The status code is set in the block as well
// as in the header.
DWORD Error500(EXTENSION_CONTROL_BLOCK* ecb) {
  std::string body = "<html><h1>Internal Server Error 500</h1>Something broke</html>\r\n";
  ecb->dwHttpStatusCode = 500;
  SendHeader(ecb, "500 Something broke",
             "Content-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\nContent:\r\n\r\n");
  Write(ecb, body);
  return HSE_STATUS_ERROR;
}

DWORD Pending(EXTENSION_CONTROL_BLOCK* ecb) {
  // Held while the vector grows, since several calls may arrive here at once. The new thread
  // itself never takes this mutex.
  std::lock_guard lock(threadsMutex);
  // The thread keeps the block's pointer after this function has returned, which relies on
  // HSE_STATUS_PENDING leaving the block valid until the session is reported done.
  threads.emplace_back([ecb] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SendHeader(ecb, "200 OK", "Content-Type: text/plain\r\n\r\n");
    Write(ecb, "pending done");
    DWORD status = HSE_STATUS_SUCCESS;
    // Has to be the thread's last use of the block: once the session is done, the server may
    // release it.
    ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_DONE_WITH_SESSION, &status, nullptr, nullptr);
  });
  return HSE_STATUS_PENDING;
}

DWORD HeaderEx(EXTENSION_CONTROL_BLOCK* ecb) {
  const char* status = "201 Created";
  const char* header = "X-Test: ex\r\n\r\n";
  // Both lengths are given without the NUL. The final FALSE asks for the connection to be closed,
  // and as the header has no Content-Length, that close marks the end of the body.
  HSE_SEND_HEADER_EX_INFO info{status, header, static_cast<DWORD>(std::strlen(status)),
                               static_cast<DWORD>(std::strlen(header)), FALSE};
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_SEND_RESPONSE_HEADER_EX, &info, nullptr, nullptr);
  Write(ecb, "created");
  return HSE_STATUS_SUCCESS;
}

DWORD Serve(EXTENSION_CONTROL_BLOCK* ecb) {
  std::string path = ecb->lpszPathInfo;
  // A prefix test, so "/echo/a/b" also lands here and tests can vary the path info; the other
  // paths must match exactly.
  if (path.rfind("/echo", 0) == 0) return Echo(ecb);
  if (path == "/var") {
    Write(ecb, Variable(ecb, ecb->lpszQueryString));
    return HSE_STATUS_SUCCESS;
  }
  if (path == "/sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ecb->lpszQueryString)));
    Write(ecb, "slept");
    return HSE_STATUS_SUCCESS;
  }
  if (path == "/fail") return HSE_STATUS_ERROR;
  if (path == "/error500") return Error500(ecb);
  if (path == "/large") return Large(ecb);
  if (path == "/body") return Body(ecb);
  if (path == "/parts") return Parts(ecb);
  if (path == "/redirect") {
    const char* url = "/quillstead/echo?from=redirect";
    DWORD size = static_cast<DWORD>(std::strlen(url));
    ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_SEND_URL_REDIRECT_RESP, const_cast<char*>(url),
                               &size, nullptr);
    return HSE_STATUS_SUCCESS;
  }
  if (path == "/pending") return Pending(ecb);
  if (path == "/early-done") {
    Write(ecb, "done early");
    // Ends the session while the call is still running, so the server sees the completion before
    // the pending status. The block is not touched after this line.
    ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_DONE_WITH_SESSION, nullptr, nullptr, nullptr);
    return HSE_STATUS_PENDING;
  }
  if (path == "/never") {
    // Goes to stderr so that a test can wait for this text in the server's output and know that
    // the call has been left open.
    std::fprintf(stderr, "test-extension: left pending\n");
    return HSE_STATUS_PENDING;
  }
  if (path == "/header-ex") return HeaderEx(ecb);
  if (path == "/status") {
    // Only the block's status field carries the 404 here; no header is sent through the support
    // function.
    ecb->dwHttpStatusCode = 404;
    std::strcpy(ecb->lpszLogData, "no such thing");
    Write(ecb, "nothing here");
    return HSE_STATUS_SUCCESS;
  }
  // The exception leaves through HttpExtensionProc, where the Leave guard still lowers the call
  // count during unwinding.
  if (path == "/raise") throw std::runtime_error("raised on purpose");
  if (path == "/stats") {
    // Sets the most to 0 although this call is itself running, so the reset answers "max=0". The
    // next call raises it to at least 1, and a later "/stats" counts itself in the maximum, while
    // the 1 subtracted below keeps it out of "now".
    if (std::strcmp(ecb->lpszQueryString, "reset") == 0) callsMost = 0;
    Write(ecb, "max=" + std::to_string(callsMost.load()) +
                   " now=" + std::to_string(callsNow.load() - 1));
    return HSE_STATUS_SUCCESS;
  }
  ecb->dwHttpStatusCode = 404;
  return HSE_STATUS_SUCCESS;
}

}  // namespace

extern "C" BOOL GetExtensionVersion(HSE_VERSION_INFO* info) {
  if (std::getenv("TEST_EXTENSION_REFUSE")) return FALSE;
  info->dwExtensionVersion = HSE_VERSION;
  std::strcpy(info->lpszExtensionDesc, "Test extension");
  return TRUE;
}

extern "C" DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* ecb) {
  int now = ++callsNow;
  int most = callsMost.load();
  // Raises the maximum without a lock. A failed exchange reloads most with the current value, so
  // the loop either tries again or stops because another call has recorded as much: with now = 3
  // and a stored 4 nothing is written.
  while (now > most && !callsMost.compare_exchange_weak(most, now)) {
  }
  // Lowers the count when the function is left, by return or by exception, after Serve has
  // finished. A pending call therefore stops counting once it returns, even though its session is
  // still open.
  struct Leave {
    ~Leave() { --callsNow; }
  } leave;
  return Serve(ecb);
}

// Joins the threads of pending calls before returning, because they run code of this library,
// which may be unloaded afterwards. Holding the mutex during the joins cannot deadlock, as those
// threads never lock it. The message comes after the joins, so it also tells that their answers
// are finished.
extern "C" BOOL TerminateExtension(DWORD flags) {
  {
    std::lock_guard lock(threadsMutex);
    for (std::thread& thread : threads) thread.join();
    threads.clear();
  }
  std::fprintf(stderr, "test-extension: TerminateExtension flags=%u\n", flags);
  return TRUE;
}
