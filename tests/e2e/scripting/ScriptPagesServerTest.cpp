// Pages whose JScript templates do the work, served by the real isapi-httpd with the test
// extension QuillsteadScriptPages.so over HTTP on loopback: what the scripts read from the
// request and the session, what they set on a component, and how a failing or endless script
// is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/PageServerTest.h"
#include "tests/platform/httpd/ServerProcess.h"
#include "tests/platform/httpd/TestClient.h"

namespace qs::test {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

const std::string kTableHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>Table</title>\n</head>\n<body>\n";
const std::string kTableTail = "</table>\n</body>\n</html>\n";

// One table row of the Table page.
std::string Row(std::string_view first, std::string_view second) {
  return "<tr><td>" + std::string(first) + "</td><td>" + std::string(second) + "</td></tr>\n";
}

size_t Count(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The first error table of an error page.
struct ErrorTable {
  std::string title, code, description, sourceLine, position, lineText;

  explicit ErrorTable(const std::string& page)
      : title(Between(page, "<b>Error[0]: <font size=+2>", "</font>")),
        code(Between(page, "<td width=\"20%\"><b>Code:</b></td>\r\n    <td>#", "</td>")),
        description(Between(page, "<td><b>Description:</b></td>\r\n    <td>", "</td>")),
        sourceLine(Between(page, "<td><b>Source line:</b></td>\r\n    <td>", "</td>")),
        position(Between(page, "<td><b>Position:</b></td>\r\n    <td>", "</td>")),
        lineText(Between(page, "<pre>", "<br>")) {}
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The session cookie of an answer ("VellSessionID=..."), as a browser sends it back.
std::string SessionCookie(const TestResponse& response) {
  const std::string header = response.Header("Set-Cookie");
  return header.substr(0, header.find(';'));
}

class ScriptPagesServerTest : public PageServerTest {
 protected:
  static TestResponse Get(std::string_view target, std::string_view headers = "") {
    return Fetch(port_, GetRequest(target, headers));
  }
};

TEST_F(ScriptPagesServerTest, TableListsTheQueryFieldsAndMakesTheAskedRowsEscaped) {
  TestResponse response =
      Get("/quillstead/Table?a=1&b=%3Cx%3E+%26+%22y%22+%27z%27&rows=3&text=Fish+%26+Chips");
  ASSERT_EQ(response.status, 200) << response.body;
  EXPECT_EQ(response.body, kTableHead + "<table id=\"fields\">\n" + Row("a", "1") +
                               Row("b", "&lt;x&gt; &amp; &#34;y&#34; &#39;z&#39;") +
                               Row("rows", "3") + Row("text", "Fish &amp; Chips") +
                               "</table>\n<table id=\"rows\">\n" + Row("1", "Fish &amp; Chips") +
                               Row("2", "Fish &amp; Chips") + Row("3", "Fish &amp; Chips") +
                               kTableTail);
}

TEST_F(ScriptPagesServerTest, TableRowsAndFieldsFollowTheQuery) {
  struct Case {
    std::string query;
    std::string fields;  // the rows of the field table
    size_t rows;         // rows of the second table
    std::string text;    // the second cell of each of them
  };
  const std::vector<Case> cases = {
      {"", "", 0, ""},
      {"?rows=abc", Row("rows", "abc"), 0, ""},
      {"?flag&x=", Row("flag", "") + Row("x", ""), 0, ""},
      {"?rows=100&text=t", Row("rows", "100") + Row("text", "t"), 100, "t"},
      {"?rows=5000", Row("rows", "5000"), 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    TestResponse response = Get("/quillstead/Table" + c.query);
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(Between(response.body, "<table id=\"fields\">\n", "</table>"), c.fields);
    const std::string rows = Between(response.body, "<table id=\"rows\">\n", "</table>");
    EXPECT_EQ(Count(rows, "<tr>"), c.rows);
    EXPECT_EQ(Count(rows, "</td><td>" + c.text + "</td>"), c.rows);
    if (c.rows > 0) {
      EXPECT_TRUE(rows.ends_with(Row(std::to_string(c.rows), c.text))) << rows;
    }
  }
}

// The Table page written in VBScript writes the JScript page's bytes.
TEST_F(ScriptPagesServerTest, TheVBScriptTableWritesTheSamePage) {
  for (const std::string query : {"", "?rows=abc", "?flag&x=", "?rows=100&text=t", "?rows=5000",
                                  "?rows=3&text=%3Ca+href%3D%22x%22%3E+%26+'q'"}) {
    SCOPED_TRACE(query);
    TestResponse script = Get("/quillstead/Table" + query);
    TestResponse vb = Get("/quillstead/VBTable" + query);
    ASSERT_EQ(vb.status, 200) << vb.body;
    EXPECT_EQ(vb.body, script.body);
  }
}

TEST_F(ScriptPagesServerTest, CounterCountsPerSession) {
  TestResponse first = Get("/quillstead/Counter");
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string cookie = SessionCookie(first);
  ASSERT_TRUE(cookie.starts_with("VellSessionID=")) << first.Header("Set-Cookie");
  auto count = [](const TestResponse& response) {
    return Between(response.body, "<span id=\"count\">", "</span>");
  };
  EXPECT_EQ(count(first), "1");
  EXPECT_EQ(count(Get("/quillstead/Counter", "Cookie: " + cookie + "\r\n")), "2");
  // Another visitor starts its own count and leaves the first one's alone.
  TestResponse other = Get("/quillstead/Counter");
  EXPECT_EQ(count(other), "1");
  EXPECT_NE(SessionCookie(other), cookie);
  EXPECT_EQ(count(Get("/quillstead/Counter", "Cookie: " + cookie + "\r\n")), "3");
}

TEST_F(ScriptPagesServerTest, ACaptionSetByScriptShowsWhereTheLabelTagStandsForThatRequestOnly) {
  TestResponse set = Get("/quillstead/Caption?set=yes");
  ASSERT_EQ(set.status, 200) << set.body;
  const std::string label = Between(set.body, "<p>", "</p>");
  EXPECT_NE(label.find("id=\"Label1\""), std::string::npos) << set.body;
  EXPECT_NE(label.find("<nobr>Set&nbsp;by&nbsp;script</nobr>"), std::string::npos) << set.body;
  EXPECT_EQ(set.body.find("Caption&nbsp;from&nbsp;the&nbsp;design"), std::string::npos) << set.body;

  TestResponse designed = Get("/quillstead/Caption");
  ASSERT_EQ(designed.status, 200) << designed.body;
  EXPECT_NE(Between(designed.body, "<p>", "</p>")
                .find("<nobr>Caption&nbsp;from&nbsp;the&nbsp;design</nobr>"),
            std::string::npos)
      << designed.body;
  EXPECT_EQ(designed.body.find("Set&nbsp;by&nbsp;script"), std::string::npos) << designed.body;
}

// The error page is the application's internal-error page, answered with status 200 as every
// page error is; its table names the engine's error and the call's line and column in the
// template.
TEST_F(ScriptPagesServerTest, AnUndefinedFunctionGivesTheScriptErrorTable) {
  const std::string page =
      ReadFile(std::filesystem::path(QS_TEST_EXTENSION).parent_path() / "ScriptError.html");
  const size_t call = page.find("undefinedFunction(before);");
  ASSERT_NE(call, std::string::npos);
  // The template's lines end in LF: the call's line and column in it.
  const size_t lineStart = page.rfind('\n', call) + 1;
  const auto line = std::count(page.begin(), page.begin() + static_cast<ptrdiff_t>(call), '\n') + 1;

  TestResponse response = Get("/quillstead/ScriptError");
  EXPECT_EQ(response.status, 200);
  EXPECT_TRUE(response.body.starts_with("<h1>Internal Application Error</h1>\r\n<p><table"))
      << response.body;
  EXPECT_TRUE(response.body.ends_with("<i>/ScriptError</i>")) << response.body;
  EXPECT_EQ(response.body.find("Before the call"), std::string::npos) << response.body;
  ErrorTable error(response.body);
  EXPECT_EQ(error.title, "JScript runtime error");
  EXPECT_NE(error.description.find("'undefinedFunction'"), std::string::npos) << response.body;
  EXPECT_EQ(error.sourceLine, std::to_string(line)) << response.body;
  EXPECT_EQ(error.position, std::to_string(call - lineStart + 1)) << response.body;
  EXPECT_NE(error.lineText.find("undefinedFunction(before);"), std::string::npos) << response.body;
}

// A VBScript page that does not compile and one that fails while it runs: each error table
// names its kind and the template line of the failing statement.
TEST_F(ScriptPagesServerTest, VBScriptErrorsGiveTheErrorTableWithTheirTemplateLine) {
  struct Case {
    const char* page;
    const char* statement;  // the failing statement, as the template has it
    const char* title;
    const char* code;
  };
  for (const Case& c :
       {Case{"VBSyntaxError", "total = (1 + %>", "VBScript compilation error", ""},
        Case{"VBRuntimeError", "Response.Write 1 / zero", "VBScript runtime error", "B"}}) {
    SCOPED_TRACE(c.page);
    const std::string page = ReadFile(std::filesystem::path(QS_TEST_EXTENSION).parent_path() /
                                      (std::string(c.page) + ".html"));
    const size_t at = page.find(c.statement);
    ASSERT_NE(at, std::string::npos);
    const auto line = std::count(page.begin(), page.begin() + static_cast<ptrdiff_t>(at), '\n') + 1;
    TestResponse response = Get(std::string("/quillstead/") + c.page);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body.find("Before the error"), std::string::npos) << response.body;
    ErrorTable error(response.body);
    EXPECT_EQ(error.title, c.title) << response.body;
    if (*c.code != '\0') {
      EXPECT_EQ(error.code, c.code) << response.body;
    }
    EXPECT_EQ(error.sourceLine, std::to_string(line)) << response.body;
  }
}

// Many visitors at once, on the server's default pool of extension workers: each page holds its
// own rows, whatever ran beside it.
TEST(ScriptPagesConcurrencyTest, VisitorsAtOnceEachGetTheirOwnRows) {
  ServerProcess server({"--poll-threads", "4", "--client-files", ""});
  const uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();
  constexpr int kVisitors = 8, kPages = 20, kRows = 50;
  std::vector<std::thread> visitors;
  for (int v = 0; v < kVisitors; ++v) {
    visitors.emplace_back([port, v] {
      const std::string text = "visitor" + std::to_string(v);
      for (int page = 0; page < kPages; ++page) {
        TestResponse response = Fetch(
            port, GetRequest("/quillstead/Table?rows=" + std::to_string(kRows) + "&text=" + text));
        const std::string rows = Between(response.body, "<table id=\"rows\">\n", "</table>");
        EXPECT_EQ(Count(rows, "</td><td>" + text + "</td></tr>"), size_t{kRows}) << response.body;
        EXPECT_EQ(Count(response.body, "visitor"), size_t{kRows + 1}) << response.body;
      }
    });
  }
  for (std::thread& visitor : visitors) visitor.join();
  ExpectCleanStop(server);
}

// A script that never ends is stopped at the time-out, and the server goes on serving.
TEST(ScriptTimeoutServerTest, AnEndlessScriptEndsInTheErrorPageAndTheNextRequestIsServed) {
  ServerProcess server({"--script-timeout", "1s", "--client-files", ""});
  const uint16_t port = server.WaitUntilListening();
  ASSERT_NE(port, 0) << server.Output();

  const auto start = steady_clock::now();
  TestResponse looped = Fetch(port, GetRequest("/quillstead/Loop"));
  const auto took = steady_clock::now() - start;
  EXPECT_LT(took, seconds(2)) << "answered after " << std::chrono::duration<double>(took).count()
                              << " s";
  EXPECT_EQ(looped.status, 200);
  ErrorTable error(looped.body);
  EXPECT_NE(error.description.find("time-out of 1000 ms"), std::string::npos) << looped.body;
  EXPECT_TRUE(looped.body.ends_with("<i>/Loop</i>")) << looped.body;

  TestResponse next = Fetch(port, GetRequest("/quillstead/Table?rows=2&text=after"));
  EXPECT_EQ(next.status, 200) << next.body;
  EXPECT_EQ(Count(Between(next.body, "<table id=\"rows\">\n", "</table>"), "<td>after</td>"), 2u)
      << next.body;
  ExpectCleanStop(server);
}

}  // namespace
}  // namespace qs::test
