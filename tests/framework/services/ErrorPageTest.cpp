/*
 * Checks the HTML shown for an unhandled exception, which is made in two steps. ErrorPageMessage
 * turns the exception into an HTML fragment, either its escaped message or a table per script
 * error, and InternalErrorPage sets that fragment and the path info into the page. Escaping of the
 * message belongs to the first step, so the second must not repeat it.
 */
#include "framework/services/ErrorPage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/intf/ScriptErrors.h"
#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

// The table of one script error as the page must show it, built line by line.
std::string Table(const std::string& index, const std::string& title, const std::string& code,
                  const std::string& description, const std::string& source,
                  const std::string& line, const std::string& position, const std::string& lineText,
                  const std::string& marker) {
  // The arguments go in exactly as given, so a test passes text in the form the page should hold,
  // such as &lt; for an escaped bracket.
  return "<table border=\"0\">\r\n"
         "  <tr>\r\n"
         "    <td colspan=\"3\"><b>Error[" +
         index + "]: <font size=+2>" + title +
         "</font></b></td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td width=\"5%\"></td>\r\n"
         "    <td width=\"20%\"><b>Code:</b></td>\r\n"
         "    <td>#" +
         code +
         "</td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td></td>\r\n"
         "    <td><b>Description:</b></td>\r\n"
         "    <td>" +
         description +
         "</td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td></td>\r\n"
         "    <td><b>Source name:</b></td>\r\n"
         "    <td>" +
         source +
         "</td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td></td>\r\n"
         "    <td><b>Source line:</b></td>\r\n"
         "    <td>" +
         line +
         "</td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td></td>\r\n"
         "    <td><b>Position:</b></td>\r\n"
         "    <td>" +
         position +
         "</td>\r\n"
         "  </tr>\r\n"
         "  <tr>\r\n"
         "    <td></td>\r\n"
         "    <td colspan=\"2\"><pre>" +
         lineText + "<br><font color=\"#FF0000\">" + marker +
         "</font></pre></td>\r\n"
         "  </tr>\r\n"
         "</table>\r\n";
}

TEST(ErrorPage, PlainMessageAndPathInfoAreEscapedIntoThePage) {
  EInvalidOperation error("a < b & c");
  // Both < and & are replaced while > stays. The path info is raw text, so its &amp; becomes
  // &amp;amp;, whereas the message, already escaped, keeps its single &amp;.
  EXPECT_EQ(InternalErrorPage(ErrorPageMessage(error), "/<script>&amp;"),
            "<h1>Internal Application Error</h1>\r\n"
            "<p>a &lt; b &amp; c\r\n"
            "<p><hr width=\"100%\"><i>/&lt;script>&amp;amp;</i>");
  EXPECT_EQ(ErrorPageMessage(std::runtime_error("plain <std>")), "plain &lt;std>");
}

TEST(ErrorPage, ScriptErrorGivesOneTablePerErrorInOrder) {
  std::vector<TcxWebScriptError> errors;
  // The code is shown in hexadecimal without a prefix, 0x1391 as 1391. Position 4 puts four dashes
  // before the caret in the marker line.
  errors.emplace_back(0, 4, 0x1391, "'foo' is undefined", "", 3, "JScript runtime error",
                      "x < foo();");
  // The leading 17 does not reach the page: the number in Error[1] is the place in the list.
  // Without line text the marker stays empty too.
  errors.emplace_back(17, 0, 2, "Unterminated <% block", "inc\\part.inc", 0,
                      "Server-side script parser error", "");
  EcxScriptError error(std::move(errors), "partial output");
  // The exception's own message is the description of the first error in the list.
  EXPECT_EQ(error.Message(), "'foo' is undefined");
  EXPECT_EQ(ErrorPageMessage(error),
            Table("0", "JScript runtime error", "1391", "'foo' is undefined", "", "3", "4",
                  "x &lt; foo();", "----^") +
                Table("1", "Server-side script parser error", "2", "Unterminated <% block",
                      "inc\\part.inc", "0", "0", "", ""));
}

}  // namespace
}  // namespace qs
