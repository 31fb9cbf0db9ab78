/*
 * Builds the text of a request failure with its message and paths quoted, and sends finished lines
 * to standard error; escaping happens while a line is built, and WriteLogLine adds only the line
 * end.
 */
#include "platform/rtl/OperatorLog.h"

#include <unistd.h>

#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

void WriteLogLine(std::string_view text) {
  std::string line(text);
  // Text and line end share one buffer, so one write normally carries both; the loop repeats only
  // after a partial write.
  line += '\n';
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written <= 0) return;  // nowhere left to tell
    rest.remove_prefix(static_cast<size_t>(written));
  }
}

std::string EscapeLogText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    // Where char is signed, the byte 0xE9 would reach IntToHex as a negative number; as 233 it
    // becomes \xE9.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      escaped += "\\x" + IntToHex(byte, 2);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string QuoteLogText(std::string_view text) {
  return '"' + EscapeLogText(text) + '"';
}

std::string RequestFailureLine(const TRequestFailure& failure) {
  std::string line = Format(msg::kRequestFailureLine,
                            {failure.Outcome, failure.ClassName, QuoteLogText(failure.Message)});
  if (!failure.RequestPath.empty())
    line += Format(msg::kRequestFailureRequest, {QuoteLogText(failure.RequestPath)});
  if (!failure.FilePath.empty())
    line += Format(msg::kRequestFailureFile, {QuoteLogText(failure.FilePath)});
  return line;
}

}  // namespace qs
