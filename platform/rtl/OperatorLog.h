// The operator's log: the process's standard error, one line per event.
//
//   WriteLogLine("Listening on http://127.0.0.1:8080/quillstead");
//   WriteLogLine(RequestFailureLine({"Internal error page", e.ClassName(), e.Message(),
//                                    "/quillstead/It", HostPathOf(e)}));
//   // Internal error page: EFOpenError "Cannot open file /srv/It.html" request
//   // "/quillstead/It" file "/srv/It.html"
//
// Text that may come from a request (methods, messages, paths, file names) goes into a line only
// through EscapeLogText or QuoteLogText, so that no client can end a line, forge another or
// reach the operator's terminal with control sequences.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Writes the text and a line end in one write, so that lines of several threads never mix.
void WriteLogLine(std::string_view text);

// The text with "\" and the double quote escaped by a "\", and every byte that is no printable
// ASCII written as \xNN: control characters (line ends among them), DEL, and every byte from
// 0x80, since a terminal may take some of them, alone or as UTF-8, for controls (0x9B and U+009B
// start a control sequence).
std::string EscapeLogText(std::string_view text);
// EscapeLogText in double quotes.
std::string QuoteLogText(std::string_view text);

// What the log tells about an exception that a request ran into.
struct TRequestFailure {
  std::string_view Outcome;      // what became of it: "Internal error page", ...
  std::string_view ClassName;    // the exception's class
  std::string_view Message;      // the exception's message
  std::string_view RequestPath;  // the request's path; empty outside a request
  std::string_view FilePath;     // the file on this system it is about; empty when none
};

// "<Outcome>: <ClassName> <Message>", then "request <RequestPath>" and "file <FilePath>" when
// given; message and paths quoted.
std::string RequestFailureLine(const TRequestFailure& failure);

}  // namespace qs
