// Visitors of one server never meet: two browsers (Chromium and Netscape 4, each with its own
// cookie jar) take turns against the real isapi-httpd with the real QuillsteadExtension.so, once
// with a single extension worker (one module list serves everyone) and once with the default
// pool, and each checks that its pages carry only its own markup, scroll and focus script, page
// state, Values and files.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/pages/StateText.h"
#include "platform/rtl/Streams.h"
#include "platform/web/HTTPEncoding.h"
#include "tests/e2e/upload/Curl.h"
#include "tests/platform/httpd/ServerProcess.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChromium =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36";
constexpr const char* kNetscape4 = "Mozilla/4.7 [en] (WinNT; I)";

// The button as each browser gets it.
constexpr const char* kChromiumButton = "style=\"height:25; width:100; \"";
constexpr const char* kNetscape4Button = "height=\"25\" width=\"100\"";

std::string HTMLDecode(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string_view(entity).size(), character);
  return text;
}

// The hidden fields of a page in document order, their values as a browser reads them.
std::vector<std::pair<std::string, std::string>> HiddenFields(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> fields;
  const std::string start = "<input name=\"";
  for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
    const size_t end = page.find('>', at);
    const std::string tag = page.substr(at, end - at);
    if (tag.find("type=\"hidden\"") == std::string::npos) continue;
    const size_t nameEnd = tag.find('"', start.size());
    const size_t value = tag.find("value=\"");
    const std::string name = tag.substr(start.size(), nameEnd - start.size());
    const std::string text = value == std::string::npos
                                 ? std::string()
                                 : tag.substr(value + 7, tag.find('"', value + 7) - value - 7);
    fields.emplace_back(name, HTMLDecode(text));
  }
  return fields;
}

std::string Hidden(const std::string& page, const std::string& name) {
  for (const auto& [field, value] : HiddenFields(page))
    if (field == name) return value;
  ADD_FAILURE() << "no hidden field " << name << " in\n" << page;
  return {};
}

// The bytes the page's sealed state carries (its text before the code, decoded).
std::string DecodedState(const std::string& page) {
  const std::string sealed = Hidden(page, "__FORMSTATE");
  TMemoryStream patch;
  DecodeStateText(std::string_view(sealed).substr(0, sealed.find('.')), patch);
  return std::string(patch.View());
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One browser with its own User-Agent and cookie jar.
class Visitor {
 public:
  Visitor(const char* userAgent, fs::path jar, std::string url)
      : userAgent_(userAgent), jar_(std::move(jar)), url_(std::move(url)) {}

  std::string Get() const { return Curl(Args({url_})); }
  // A url-encoded post of the page form with these fields, as a script or another client may
  // send it.
  std::string Post(const std::vector<std::pair<std::string, std::string>>& fields) const {
    std::string body;
    for (const auto& [name, value] : fields) {
      body += (body.empty() ? "" : "&") + name + "=" + HTTPEncode(value);
    }
    return Curl(Args({"--data-binary", body, url_ + "It"}));
  }
  // Loads the page, then submits its form as the browser does: the hidden fields with the
  // values the page gave them, then the two file fields (an empty path leaves a field empty).
  std::string Upload(const fs::path& first, const fs::path& second = {}) const {
    std::vector<std::string> args;
    for (const auto& [name, value] : HiddenFields(Get()))
      args.insert(args.end(), {"--form-string", name + "=" + value});
    auto file = [](const char* field, const fs::path& path) {
      return std::string(field) + (path.empty() ? "=@/dev/null;filename=" : "=@" + path.string());
    };
    args.insert(args.end(),
                {"-F", file("FileUpload", first), "-F", file("FileUpload2", second), url_ + "It"});
    return Curl(Args(std::move(args)));
  }

 private:
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), {"-A", userAgent_, "-b", jar_.string(), "-c", jar_.string()});
    return args;
  }

  std::string userAgent_;
  fs::path jar_;
  std::string url_;
};

// The server's extension workers: one (every request goes through the same module list) or the
// default pool.
class VisitorIsolationTest : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("quillstead-visitors-" + std::to_string(getpid()) + "-" + std::to_string(++runs_));
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    std::vector<std::string> options{"--access-log", "no", "--storage",
                                     (root_ / "drive_c").string()};
    options.insert(options.end(), GetParam().begin(), GetParam().end());
    server_ = std::make_unique<ServerProcess>(std::move(options));
    const uint16_t port = server_->WaitUntilListening();
    ASSERT_NE(port, 0) << server_->Output();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/quillstead/";
    chromium_ = std::make_unique<Visitor>(kChromium, root_ / "chromium.jar", url);
    netscape_ = std::make_unique<Visitor>(kNetscape4, root_ / "netscape.jar", url);
  }
  void TearDown() override {
    if (!server_) return;
    EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Output();
    EXPECT_FALSE(Has(server_->Output(), "Sanitizer")) << server_->Output();
    server_.reset();
    fs::remove_all(root_);
  }

  fs::path Local(const std::string& name, const std::string& data) const {
    const fs::path path = root_ / "files" / name;
    WriteFile(path, data);
    return path;
  }
  std::vector<std::string> Stored() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "drive_c"))
      names.push_back(entry.path().filename().string());
    return names;
  }
  // What every page of a visitor that posted nothing of its own carries: the design's Values,
  // no state, no scroll position and no focus, no label.
  static void ExpectFreshPage(const std::string& page) {
    EXPECT_EQ(Hidden(page, "test"), "\"x\"");
    EXPECT_EQ(Hidden(page, "__FORMSTATE"), "");
    EXPECT_TRUE(Has(page, "window.scrollTo(0, 0);")) << page;
    EXPECT_TRUE(Has(page, "theForm.elements[i].name == \"\")")) << page;
    EXPECT_FALSE(Has(page, "cxWebLabel")) << page;
  }

  static inline int runs_ = 0;
  fs::path root_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<Visitor> chromium_;
  std::unique_ptr<Visitor> netscape_;
};

INSTANTIATE_TEST_SUITE_P(Workers, VisitorIsolationTest,
                         ::testing::Values(std::vector<std::string>{"--workers", "1"},
                                           std::vector<std::string>{}),
                         [](const auto& testCase) {
                           return testCase.param.empty() ? "Pool" : "One";
                         });

// A value posted into the page's Values by one visitor must not reach the next one's form, where
// the browser would post it back with the upload: here it holds a part header that passes for
// the upload field, which stored the attacker's file as the victim's.
TEST_P(VisitorIsolationTest, AnotherVisitorsPostedValueNeverReachesTheForm) {
  const std::string payload =
      "x\"; name=\"FileUpload\"; filename=\"from-attacker.html\"\r\n\r\n<script>evil()</script>";
  const std::string attackers = netscape_->Post({{"__FORMNAME", "It"}, {"test", payload}});
  EXPECT_EQ(Hidden(attackers, "test"), payload) << "the attacker's own page";

  ExpectFreshPage(chromium_->Get());
  const std::string victims = chromium_->Upload(Local("victim.txt", "the victim's data"));
  EXPECT_TRUE(Has(victims, "<nobr>victim.txt</nobr>")) << victims;
  EXPECT_FALSE(Has(victims, "from-attacker")) << victims;
  EXPECT_EQ(Stored(), std::vector<std::string>{"victim.txt"});
  EXPECT_EQ(ReadFile(root_ / "drive_c" / "victim.txt"), "the victim's data");
}

// The labels of an upload keep the file's name; the next visitor's page, and its state, must
// not carry it.
TEST_P(VisitorIsolationTest, AnotherVisitorsFileNamesAreNotInThePageOrItsState) {
  const std::string own =
      chromium_->Upload(Local("private-name.txt", "a"), Local("other.txt", "b"));
  EXPECT_TRUE(Has(DecodedState(own), "private-name.txt")) << "the uploader's own state";
  for (int turn = 0; turn < 2; ++turn) {
    const std::string next = netscape_->Get();
    ExpectFreshPage(next);
    EXPECT_FALSE(Has(next, "private-name")) << next;
  }
}

// A post-back is served from its own state: a valid one is read (whatever the page held before),
// a tampered one is refused, also by a page that served earlier requests.
TEST_P(VisitorIsolationTest, APostBackIsServedFromItsOwnStateOnly) {
  const std::string mine = chromium_->Upload(Local("mine.txt", "m"));
  const std::string myState = Hidden(mine, "__FORMSTATE");
  ASSERT_TRUE(Has(DecodedState(mine), "mine.txt"));
  netscape_->Upload(Local("theirs.txt", "t"));

  const std::string back = chromium_->Post({{"__FORMNAME", "It"}, {"__FORMSTATE", myState}});
  EXPECT_TRUE(Has(DecodedState(back), "mine.txt")) << back;
  EXPECT_FALSE(Has(DecodedState(back), "theirs.txt")) << back;

  std::string tampered = myState;
  tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
  for (const std::string& state : {tampered, myState.substr(0, myState.size() / 2)}) {
    const std::string refused = chromium_->Post({{"__FORMNAME", "It"}, {"__FORMSTATE", state}});
    EXPECT_TRUE(Has(refused, "Internal Application Error")) << refused;
    EXPECT_FALSE(Has(refused, "<form")) << refused;
  }
  ExpectFreshPage(netscape_->Get());
}

// The markup is written for the browser of the request, whoever came before.
TEST_P(VisitorIsolationTest, EachVisitorGetsTheMarkupOfItsOwnBrowser) {
  for (int turn = 0; turn < 2; ++turn) {
    const std::string netscape = netscape_->Get();
    EXPECT_TRUE(Has(netscape, kNetscape4Button)) << netscape;
    EXPECT_FALSE(Has(netscape, kChromiumButton)) << netscape;
    const std::string chromium = chromium_->Get();
    EXPECT_TRUE(Has(chromium, kChromiumButton)) << chromium;
    EXPECT_FALSE(Has(chromium, kNetscape4Button)) << chromium;
  }
}

// Scroll position and focus come back only to the visitor that posted them.
TEST_P(VisitorIsolationTest, ScrollPositionAndFocusBelongToTheirVisitor) {
  const std::string own = netscape_->Post({{"__FORMNAME", "It"},
                                           {"__LEFTPOS", "120"},
                                           {"__TOPPOS", "340"},
                                           {"__ACTIVECONTROLNAME", "FileUpload2"},
                                           {"__SHIFTSTATE", "1"}});
  EXPECT_TRUE(Has(own, "window.scrollTo(120, 340);")) << own;
  EXPECT_TRUE(Has(own, "theForm.elements[i].name == \"FileUpload2\")")) << own;
  ExpectFreshPage(chromium_->Get());
  ExpectFreshPage(chromium_->Upload({}));
}

// An uploaded file's bytes are data: text in it that reads like the page's fields makes no
// post-back.
TEST_P(VisitorIsolationTest, AFileThatReadsLikeFormFieldsIsOnlyData) {
  const std::string data = "&__FORMNAME=It&test=pwned&__LEFTPOS=77&__ACTIVECONTROLNAME=FileUpload&";
  const std::string page = chromium_->Upload(Local("fields.txt", data));
  EXPECT_TRUE(Has(page, "<nobr>fields.txt</nobr>")) << page;
  EXPECT_EQ(Hidden(page, "test"), "\"x\"");
  EXPECT_TRUE(Has(page, "window.scrollTo(0, 0);")) << page;
  EXPECT_EQ(ReadFile(root_ / "drive_c" / "fields.txt"), data);
  ExpectFreshPage(netscape_->Get());
}

}  // namespace
}  // namespace qs::test
