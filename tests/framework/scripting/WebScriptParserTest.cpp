#include "framework/scripting/WebScriptParser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "framework/intf/WebPageContent.h"
#include "framework/render/FileNames.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/PropertyTable.h"
#include "platform/web/LocateFile.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebModuleFactory.h"
#include "platform/web/WebModuleList.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

// What the program writes, read from its lines: the items as they are, expressions in
// brackets and code in braces, so that "A<%=x%>B" writes "A[x]B".
std::string Written(const TcxWebScriptParser& parser) {
  static constexpr std::string_view kWriteItem = "Response.WriteItem(";
  static constexpr std::string_view kWrite = "Response.Write(";
  std::string written;
  std::string_view script = parser.GetScript();
  while (!script.empty()) {
    const size_t end = script.find("\r\n");
    std::string_view line = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 2);
    if (line.starts_with(kWriteItem) && line.ends_with(")")) {
      line.remove_prefix(kWriteItem.size());
      written += parser.Item(std::stoi(std::string(line)));
    } else if (line.starts_with(kWrite) && line.ends_with(")")) {
      line.remove_prefix(kWrite.size());
      line.remove_suffix(1);
      written += "[" + std::string(line) + "]";
    } else {
      written += "{" + std::string(line) + "}";
    }
  }
  return written;
}

// A parser that keeps the errors it reports and takes include files from a map.
class ScriptParserTest : public testing::Test {
 protected:
  ScriptParserTest() {
    parser.SetOnError([this](EcxWebScriptParserException& e) { errors.push_back(e.Info()); });
    parser.SetOnGetIncludeStream([this](const std::string& name) {
      auto found = files.find(name);
      if (found == files.end()) return THandedStream();
      return THandedStream::Owned(std::make_unique<TStringStream>(found->second));
    });
  }

  std::string Parse(std::string_view text) {
    parser.ParseString(text);
    return Written(parser);
  }

  TcxWebScriptParser parser;
  std::vector<TcxWebParserExcptionInfo> errors;
  std::map<std::string, std::string> files;
};

TEST_F(ScriptParserTest, WritesItemsAndExpressionsInTemplateOrder) {
  parser.ParseString("A<%=x%>B");
  ASSERT_EQ(parser.ItemCount(), 2);
  EXPECT_EQ(parser.Item(0), "A");
  EXPECT_EQ(parser.Item(1), "B");
  EXPECT_EQ(parser.ItemKind(0), sikText);
  EXPECT_EQ(parser.ItemKind(1), sikText);
  EXPECT_EQ(parser.GetScript(),
            "Response.WriteItem(0)\r\nResponse.Write(x)\r\nResponse.WriteItem(1)\r\n");
  ASSERT_EQ(parser.LineMap().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parser.LineMap().Item(i).ScriptLine, i + 1);
  EXPECT_EQ(parser.LineMap().Item(1).SourceOffset, 5);  // the "x"
  EXPECT_EQ(parser.LineMap().Item(1).FileName, "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptParserTest, ReadsBlocksCommentsAndText) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"<% = x %>", "[ x ]"},
      {"< %=x% >", "[x]"},
      {"<%a%>\r\n  \r\n<%b%>", "{a}{b}"},
      {"<%a%>\t<%b%>", "{a}\t{b}"},
      {"x=<%=a%>;\r\ny=<%=b%>", "x=[a];\r\ny=[b]"},
      {"a<%-- b --%>c", "ac"},
      {"<%-- a ---%>c", "c"},
      {"<%-- <% x %> --%>c", "c"},
      {"<%-x%>", "{-x}"},
      {"<%-%>", "{-}"},
      {"<% a %% b %>", "{ a %% b }"},
      {"<%%>x<%= %>", "x"},
      {"<!-- note -->", "<!-- note -->"},
      {"<!DOCTYPE html><p>", "<!DOCTYPE html><p>"},
      {"<!--#echo var=x--><%=y%>", "<!--#echo var=x-->[y]"},
      {"<!--<%=x%>-->", "<!--[x]-->"},
      {"<script><!--\r\n<% x %>\r\n--></script>", "<script><!--\r\n{ x }\r\n--></script>"},
      {"a < b <<%=c%>", "a < b <[c]"},
      {"a <", "a <"},
  };
  for (const auto& c : cases) {
    TcxWebScriptParser fresh;
    fresh.ParseString(c.text);
    EXPECT_EQ(Written(fresh), c.written) << c.text;
  }
}

TEST_F(ScriptParserTest, KeepsTransparentTagsAsItemsOfTheirOwn) {
  EXPECT_EQ(Parse("a< #t x=\"1\">b"), "a< #t x=\"1\">b");
  ASSERT_EQ(parser.ItemCount(), 3);
  EXPECT_EQ(parser.Item(1), "< #t x=\"1\">");
  EXPECT_EQ(parser.ItemKind(0), sikText);
  EXPECT_EQ(parser.ItemKind(1), sikTransparentTag);
  EXPECT_EQ(parser.ItemKind(2), sikText);
}

TEST_F(ScriptParserTest, UnterminatedTransparentTagEndsTheParse) {
  try {
    parser.ParseString("a<%=x%><#t b");
    FAIL() << "no exception";
  } catch (const EcxWebScriptParserException& e) {
    EXPECT_EQ(e.Info().Kind, spekSyntax);
    EXPECT_EQ(e.Message(), "Expected '>'");
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ScriptParserTest, ReportsSyntaxErrorsAndWritesTheFailedConstructAsText) {
  const struct {
    const char* text;
    const char* message;
    int offset;
    const char* written;
  } cases[] = {
      {"a<%=x", "Expected '%>'", 6, "a<%=x"},
      {"a<%-- x %>", "Expected '--%>'", 11, "a<%-- x %>"},
      {"<!--#include foo=\"x\"-->b", "Expected 'page or file'", 16, "<!--#include foo=\"x\"-->b"},
      {"<!--#include", "Expected 'page or file'", 13, "<!--#include"},
      {"<!--#include file \"x\"-->", "Expected '='", 19, "<!--#include file \"x\"-->"},
      {"<!--#include file=x-->", "Expected '\"'", 19, "<!--#include file=x-->"},
      {"<!--#include file=\"x>", "Expected '\"'", 21, "<!--#include file=\"x>"},
      {"<!--#include file=\"x\"", "Expected '-->'", 22, "<!--#include file=\"x\""},
      {"<!--#include file=<%=y%>", "Expected '\"'", 19, "<!--#include file=[y]"},
  };
  for (const auto& c : cases) {
    TcxWebScriptParser fresh;
    std::vector<TcxWebParserExcptionInfo> reported;
    fresh.SetOnError([&](EcxWebScriptParserException& e) { reported.push_back(e.Info()); });
    fresh.ParseString(c.text);
    ASSERT_EQ(reported.size(), 1u) << c.text;
    EXPECT_EQ(reported[0].Kind, spekSyntax) << c.text;
    EXPECT_EQ(reported[0].Message, c.message) << c.text;
    EXPECT_EQ(reported[0].Offset, c.offset) << c.text;
    EXPECT_EQ(reported[0].FileName, "") << c.text;
    EXPECT_EQ(Written(fresh), c.written) << c.text;
  }
}

TEST(ScriptParser, DropsErrorsWithoutAHandlerAndRefusesASecondParse) {
  TcxWebScriptParser parser;
  parser.ParseString("a<%=x");
  EXPECT_EQ(Written(parser), "a<%=x");
  EXPECT_THROW(parser.ParseString("b"), EAssertionFailed);
  EXPECT_EQ(Written(parser), "a<%=x");
}

TEST_F(ScriptParserTest, IncludesFilesInPlace) {
  files["inc"] = "I<%=y%>";
  for (const char* directive : {"<!--#include file=\"inc\"-->", "<!--#include virtual=\"inc\"-->",
                                "<!-- #INCLUDE File = \"inc\" -- >"}) {
    TcxWebScriptParser fresh;
    fresh.SetOnGetIncludeStream([this](const std::string& name) {
      return THandedStream::Owned(std::make_unique<TStringStream>(files.at(name)));
    });
    fresh.ParseString(std::string("a") + directive + "b");
    EXPECT_EQ(Written(fresh), "aI[y]b") << directive;
    ASSERT_EQ(fresh.LineMap().Count(), 4) << directive;
    EXPECT_EQ(fresh.LineMap().Item(0).FileName, "");
    EXPECT_EQ(fresh.LineMap().Item(2).FileName, "inc");
    EXPECT_EQ(*fresh.LineMap().Item(2).SourceText, "I<%=y%>");
    EXPECT_EQ(fresh.LineMap().Item(2).SourceOffset, 5);  // the "y" in the include file
    EXPECT_EQ(fresh.LineMap().Item(3).FileName, "");
  }
}

TEST_F(ScriptParserTest, FileThatIncludesItselfIsReportedAndTheParseGoesOn) {
  files["inc"] = "x<!--#include file=\"INC\"-->y";
  EXPECT_EQ(Parse("a<!--#include file=\"inc\"-->b<%=c%>"), "ax<!--#include file=\"INC\"-->yb[c]");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Kind, spekRecursiveInclude);
  EXPECT_EQ(errors[0].Message, "The file INC recursively includes itself");
  EXPECT_EQ(errors[0].FileName, "inc");
  EXPECT_EQ(errors[0].Offset, 27);  // the directive's last ">"
}

TEST_F(ScriptParserTest, MissingFileIsReportedWithItsResolvedName) {
  EXPECT_EQ(Parse("a<!--#include file=\"no-such.inc\"-->b"),
            "a<!--#include file=\"no-such.inc\"-->b");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Kind, spekFileNotFound);
  EXPECT_EQ(errors[0].Message, "Cannot find included file: " + GetFullFileName("no-such.inc"));
}

TEST_F(ScriptParserTest, FailuresOfTheApplicationAreReportedAsOtherErrors) {
  parser.SetOnGetIncludeStream(
      [](const std::string&) -> THandedStream { throw EReadError("Stream read error"); });
  EXPECT_EQ(Parse("<!--#include file=\"x\"--><%=y%>"), "<!--#include file=\"x\"-->[y]");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Kind, spekOther);
  EXPECT_EQ(errors[0].Message, "Stream read error");
  EXPECT_EQ(errors[0].Offset, 0);
  EXPECT_EQ(errors[0].FileName, "");

  TcxWebScriptParser asserting;
  asserting.SetOnGetIncludeStream(
      [](const std::string&) -> THandedStream { throw EAssertionFailed("Null WebContext"); });
  EXPECT_THROW(asserting.ParseString("<!--#include file=\"x\"-->"), EAssertionFailed);
}

TEST_F(ScriptParserTest, UnterminatedTransparentTagOfAnIncludeFileIsReported) {
  // The include file's parse ends at the tag, before its text is written.
  files["inc"] = "i<#t";
  EXPECT_EQ(Parse("a<!--#include file=\"inc\"-->b"), "a<!--#include file=\"inc\"-->b");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Message, "Expected '>'");
  EXPECT_EQ(errors[0].FileName, "");
}

// A development file manager with fixed files.
class TFixedFileManager : public IWebFileManager {
 public:
  explicit TFixedFileManager(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  std::string QualifyFileName(const std::string& fileName) override { return fileName; }
  std::unique_ptr<TStream> GetFileStream(const std::string& fileName) override {
    auto found = files_.find(fileName);
    if (found == files_.end()) return nullptr;
    return std::make_unique<TStringStream>(found->second);
  }

 private:
  std::map<std::string, std::string> files_;
};

TEST_F(ScriptParserTest, FileManagerComesBeforeTheApplication) {
  SetWebFileManager(
      std::make_shared<TFixedFileManager>(std::map<std::string, std::string>{{"inc", "hook"}}));
  files = {{"inc", "handler"}, {"other", "+handler"}};
  const std::string written = Parse("<!--#include file=\"inc\"--><!--#include file=\"other\"-->");
  SetWebFileManager(nullptr);
  EXPECT_EQ(written, "hook+handler");
  EXPECT_TRUE(errors.empty());
}

// A drive mapped to a fresh directory while the test runs.
class ScriptParserDiskTest : public ScriptParserTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(GetDriveDirectory('q'));
    char pattern[] = "/tmp/script-parser-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    SetDriveDirectory('q', directory);
  }
  void TearDown() override {
    SetDriveDirectory('q', "");
    std::filesystem::remove_all(directory);
  }
  std::string directory;
};

TEST_F(ScriptParserDiskTest, ReadsIncludeFilesFromDiskAndRefusesOthers) {
  std::ofstream(directory + "/inc.txt") << "D<%=d%>";
  std::filesystem::create_directory(directory + "/sub");
  EXPECT_EQ(Parse("<!--#include file=\"q:\\inc.txt\"-->"
                  "<!--#include file=\"q:\\sub\"-->"
                  "<!--#include file=\"q:\\..\\inc.txt\"-->"),
            "D[d]<!--#include file=\"q:\\sub\"--><!--#include file=\"q:\\..\\inc.txt\"-->");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Kind, spekFileNotFound);
  EXPECT_EQ(errors[0].Message, "Cannot find included file: q:\\sub");
  EXPECT_EQ(errors[1].Kind, spekFileNotFound);
  EXPECT_EQ(errors[1].Message, "Cannot find included file: q:\\..\\inc.txt");
}

// Page modules whose templates a test sets.
std::map<std::string, std::optional<std::string>>& PageTemplates() {
  static std::map<std::string, std::optional<std::string>> templates;
  return templates;
}

class TContentPage : public TComponent, public IcxWebPageContent {
  QS_CLASS(TContentPage)
 public:
  using TComponent::TComponent;
  bool DispatchPage(const std::string&, TWebResponse&) override { return false; }
  THandedStream GetContentStream(const std::string&) override {
    const std::optional<std::string>& text = PageTemplates().at(Name());
    if (!text) return {};
    return THandedStream::Owned(std::make_unique<TStringStream>(*text));
  }
  bool RedirectToPage(const std::string&, const std::string&, TWebResponse&) override {
    return false;
  }
};

const TClassInfo& TContentPage::StaticClass() {
  static const TClass<TContentPage> info("TContentPage", "WebScriptParserTest",
                                         &TComponent::StaticClass());
  return info;
}

class TPlainPage : public TComponent {
  QS_CLASS(TPlainPage)
 public:
  using TComponent::TComponent;
};

const TClassInfo& TPlainPage::StaticClass() {
  static const TClass<TPlainPage> info("TPlainPage", "WebScriptParserTest",
                                       &TComponent::StaticClass());
  return info;
}

class TPageName : public TAbstractWebPageInfo {
 public:
  explicit TPageName(std::string name) : name_(std::move(name)) {}
  std::string GetPageFile() override { return {}; }
  std::string GetPageHREF() override { return name_; }
  std::string GetPageName() override { return name_; }
  std::string GetPageDescription() override { return {}; }
  std::string GetPageTitle() override { return {}; }
  bool GetIsPublished() override { return false; }
  bool GetIsLoginRequired() override { return false; }
  std::string GetViewAccess() override { return {}; }

 private:
  std::string name_;
};

template <class Page>
class TPageFactory : public TAbstractWebPageModuleFactory {
 public:
  explicit TPageFactory(std::string name) : name_(std::move(name)) {
    SetWebPageInfo(std::make_unique<TPageName>(name_));
  }
  std::string GetModuleName() override { return name_; }
  bool GetIsAppModule() override { return false; }
  TWebModuleCreateMode GetCreateMode() override { return crOnDemand; }
  TWebModuleCacheMode GetCacheMode() override { return caDestroy; }
  const TClassInfo* GetComponentClass() override { return &Page::StaticClass(); }
  TComponentPtr<TComponent> GetModule() override {
    TComponentPtr<TComponent> page = MakeOwnerless<Page>();
    page->SetName(name_);
    return page;
  }
  void PreventDestruction() override {}

 private:
  std::string name_;
};

// A request whose module list knows the pages Other, Self, Silent and Plain.
class ScriptParserPageTest : public ScriptParserTest {
 protected:
  ScriptParserPageTest() {
    PageTemplates() = {
        {"Other", "P<%=p%>"}, {"Self", "s<!--#include page=\"self\"-->"}, {"Silent", std::nullopt}};
    for (const char* name : {"Other", "Self", "Silent"})
      factories.Add(std::make_unique<TPageFactory<TContentPage>>(name));
    factories.Add(std::make_unique<TPageFactory<TPlainPage>>("Plain"));
  }

  TWebModuleFactoryList factories;
  TWebModuleList modules{factories};
  TTestWebRequest request;
  TTestWebResponse response{request};
};

TEST_F(ScriptParserPageTest, IncludesAPageInPlace) {
  TWebContext context(modules, nullptr, response, request);
  EXPECT_EQ(Parse("a<!--#include page=\"other\"-->b"), "aP[p]b");
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(parser.LineMap().Count(), 4);
  EXPECT_EQ(parser.LineMap().Item(2).FileName, "other");
}

TEST_F(ScriptParserPageTest, PageThatIncludesItselfIsReported) {
  TWebContext context(modules, nullptr, response, request);
  EXPECT_EQ(Parse("<!--#include page=\"Self\"-->"), "s<!--#include page=\"self\"-->");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Kind, spekRecursiveInclude);
  EXPECT_EQ(errors[0].Message, "The page self recursively includes itself");
  EXPECT_EQ(errors[0].FileName, "Self");
}

TEST_F(ScriptParserPageTest, ReportsPagesThatCannotBeIncluded) {
  const struct {
    const char* page;
    int kind;
    const char* message;
  } cases[] = {
      {"Nope", spekPageNotFound, "Cannot find included page: Nope"},
      {"Plain", spekPageWithoutContent, "Page Plain does not support inclusion"},
      {"Silent", spekPageWithoutContent, "Page Silent does not support inclusion"},
  };
  TWebContext context(modules, nullptr, response, request);
  for (const auto& c : cases) {
    TcxWebScriptParser fresh;
    std::vector<TcxWebParserExcptionInfo> reported;
    fresh.SetOnError([&](EcxWebScriptParserException& e) { reported.push_back(e.Info()); });
    const std::string text = std::string("<!--#include page=\"") + c.page + "\"-->";
    fresh.ParseString(text);
    EXPECT_EQ(Written(fresh), text);
    ASSERT_EQ(reported.size(), 1u) << c.page;
    EXPECT_EQ(reported[0].Kind, c.kind) << c.page;
    EXPECT_EQ(reported[0].Message, c.message) << c.page;
  }
}

TEST_F(ScriptParserPageTest, FindsNoPageOutsideARequest) {
  Parse("<!--#include page=\"Other\"-->");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Kind, spekPageNotFound);
}

struct Position {
  int line;
  int column;
  int sourceOffset;
  std::string fileName;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << p.line << ":" << p.column << " @" << p.sourceOffset << " in '" << p.fileName << "'";
}

Position Translate(const TcxWebScriptParser& parser, int line, int column) {
  Position p{line, column, -1, "(as it came)"};
  parser.TranslatePosition(p.line, p.column, p.sourceOffset, p.fileName);
  return p;
}

TEST_F(ScriptParserTest, TranslatesProgramPositionsIntoIncludeFiles) {
  // The program: "line1" (1), "x" (2), the block's two lines (3, 4), "end" (5).
  for (const char* lineBreak : {"\r\n", "\n"}) {
    const std::string br = lineBreak;
    files = {{"inc", "x" + br + "<% a;" + br + "  b(); %>"}};
    TcxWebScriptParser fresh;
    fresh.SetOnGetIncludeStream([this](const std::string& name) {
      return THandedStream::Owned(std::make_unique<TStringStream>(files.at(name)));
    });
    fresh.ParseString("line1" + br + "<!--#include file=\"inc\"-->end");
    // Column 3 of the block's second line: the "b", on line 3 of the include file.
    const int b = static_cast<int>(files["inc"].find('b')) + 1;
    EXPECT_EQ(Translate(fresh, 4, 3), (Position{3, 3, b, "inc"})) << br.size();
    // On the block's first line the column counts from the script text's start: the "a".
    const int a = static_cast<int>(files["inc"].find('a')) + 1;
    EXPECT_EQ(Translate(fresh, 3, 2), (Position{2, 4, a, "inc"})) << br.size();
    EXPECT_EQ(Translate(fresh, 5, 1).fileName, "") << br.size();
  }
}

TEST_F(ScriptParserTest, TranslatesTheLastBlockOfAnIncludeFile) {
  files["inc"] = "<% a;\r\nb %>";
  parser.ParseString("<!--#include file=\"inc\"-->");
  EXPECT_EQ(Translate(parser, 2, 1), (Position{2, 1, 8, "inc"}));
}

TEST_F(ScriptParserTest, KeepsPositionsOfTheTopLevelTemplateAndOutsideTheProgram) {
  parser.ParseString("<% a;\r\n b %>x");
  // The "b" of the block's second line: its offset, the program's own line and column.
  EXPECT_EQ(Translate(parser, 2, 2), (Position{2, 2, 9, ""}));
  // Past the program: the last entry's offset, nothing else changed.
  EXPECT_EQ(Translate(parser, 9, 4),
            (Position{9, 4, parser.LineMap().Item(1).SourceOffset, "(as it came)"}));
  TcxWebScriptParser empty;
  empty.ParseString("");
  EXPECT_EQ(Translate(empty, 1, 1), (Position{1, 1, 0, "(as it came)"}));
}

}  // namespace
}  // namespace qs
