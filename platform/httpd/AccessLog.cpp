/*
 * Formats one request as a log line, escaping the method and encoding the path, with a dash for a
 * missing status or note.
 */
#include "platform/httpd/AccessLog.h"

#include "platform/httpd/URLPaths.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"

namespace qs {

std::string AccessLogLine(const AccessRecord& record) {
  std::string status = record.status == 0 ? "-" : Format("%d", {record.status});
  // Microseconds become milliseconds, printed with one decimal: 3240 shows as 3.2ms.
  double milliseconds = static_cast<double>(record.elapsed.count()) / 1000.0;
  std::string line = Format(
      "%s \"%s %s\" %s %d %.1fms %s",
      {record.remoteAddress, EscapeLogText(record.method), EncodeLogPath(record.path), status,
       record.bytes, milliseconds, record.note.empty() ? std::string_view("-") : record.note});
  if (!record.end.empty()) line += Format(" %s", {record.end});
  return line;
}

}  // namespace qs
