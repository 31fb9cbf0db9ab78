// The access log: one line per request on stderr.
//
//   127.0.0.1 "GET /quillstead/It" 200 5120 3.2ms hse=1
//   127.0.0.1 "POST /quillstead/It" 413 160 0.4ms -
//   127.0.0.1 "POST /quillstead/It" - 0 30000.0ms - timeout
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace qs {

// What a line tells about one request.
struct AccessRecord {
  std::string_view remoteAddress;
  std::string_view method;  // as sent; escaped for the line
  std::string_view path;    // decoded; encoded again for the line
  unsigned status = 0;      // 0 when no response went out
  uint64_t bytes = 0;       // of the response body
  std::chrono::microseconds elapsed{0};
  std::string_view note;  // the handler's note ("hse=1"); "-" when empty
  std::string_view end;   // how the request ended when not normally ("timeout", ...)
};

// The line for the record, without line end (written with WriteLogLine, OperatorLog.h).
std::string AccessLogLine(const AccessRecord& record);

}  // namespace qs
