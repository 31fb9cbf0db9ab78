// What serving every request as a new page costs, in process: the upload page's request cycle
// through the request handler (no HTTP), and the steps that keep one visitor's page from the
// next, each as a share of the cycle measured in the same run. Run on demand; see
// bench/README.md.
//
//   page_cycle_bench [ROUNDS]
//   page_cycle_bench --gets COUNT    only COUNT GETs after one that warms up, for callgrind:
//                                    the difference of two counts' totals is their GETs' cost
//   page_cycle_bench --new-visitor-gets COUNT
//                                    the same with a new visitor (no cookie) for every GET
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/HomeDM.h"
#include "app/UploadPage.h"
#include "framework/controls/ControlsUnit.h"
#include "framework/pages/WebPageModule.h"
#include "framework/render/RenderUnit.h"
#include "framework/scripting/ScriptingUnit.h"
#include "framework/services/ServicesUnit.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/script/jscript/JScriptEngine.h"
#include "platform/web/WebInit.h"
#include "platform/web/WebRequestHandler.h"
#include "tests/support/TestWeb.h"

namespace qs {
namespace {

namespace fs = std::filesystem;

// The median over the rounds of the mean time of one step, in microseconds; the setup before
// each step is not counted.
double MedianMicroseconds(int rounds, int calls, const std::function<void()>& step,
                          const std::function<void()>& setup = {}) {
  auto timed = [&] {
    if (setup) setup();
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
  };
  for (int i = 0; i < calls / 10 + 1; ++i) timed();
  std::vector<double> means;
  for (int round = 0; round < rounds; ++round) {
    std::chrono::duration<double, std::micro> spent{};
    for (int i = 0; i < calls; ++i) spent += timed();
    means.push_back(spent.count() / calls);
  }
  std::sort(means.begin(), means.end());
  return means[means.size() / 2];
}

// A browser of the upload page: it keeps its session cookie unless told to forget it.
class Visitor {
 public:
  explicit Visitor(bool keepsCookie = true) : keepsCookie_(keepsCookie) {}

  // A GET of the page, or a multipart post of a file of that many bytes, or a url-encoded
  // post-back of these fields.
  void Request(size_t uploadBytes = 0, const std::string& postBack = {}) {
    TTestWebRequest request;
    request.SetScriptName("/quillstead");
    request.SetPathInfo("/It");
    request.SetHeader("User-Agent", "Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0.0.0");
    if (!cookie_.empty()) request.SetHeader("Cookie", cookie_);
    if (uploadBytes > 0) {
      request.SetMethod("POST");
      request.SetHeader("Content-Type", "multipart/form-data; boundary=b0undary");
      request.SetBody(
          "--b0undary\r\nContent-Disposition: form-data; name=\"FileUpload\"; "
          "filename=\"bench.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
          std::string(uploadBytes, 'q') + "\r\n--b0undary--\r\n");
    } else if (!postBack.empty()) {
      request.SetMethod("POST");
      request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
      request.SetBody(postBack);
    }
    TTestWebResponse response(request);
    WebRequestHandler()->HandleRequest(request, response);
    if (response.SentStatus() != 200) {
      std::fprintf(stderr, "page_cycle: the page answered %d\n", response.SentStatus());
      std::exit(1);
    }
    if (keepsCookie_ && cookie_.empty()) {
      const std::string set = response.SentHeader("Set-Cookie");
      cookie_ = set.substr(0, set.find(';'));
    }
  }

 private:
  bool keepsCookie_;
  std::string cookie_;
};

TAbstractWebModuleFactory& PageFactory() {
  const TWebModuleFactoryList& factories = WebRequestHandler()->Factories();
  for (int i = 0; i < factories.Count(); ++i)
    if (factories.Items(i)->GetComponentClass() == &TIt::StaticClass()) return *factories.Items(i);
  std::fprintf(stderr, "page_cycle: the upload page is not registered\n");
  std::exit(1);
}

// The storage directory of the run and the units the upload page needs, up from start to
// finish.
class Application {
 public:
  Application() {
    fs::remove_all(storage_);
    ConfigureStorageDirectory(storage_.string());
    InitWeb();
    InitJScript();
    InitializeServices();
    InitializeRender();
    InitializeScripting();
    InitializeControls();
    InitializeUploadPage();
    InitializeHomeDM();
  }
  ~Application() {
    FinalizeScripting();
    FinalizeWeb();
    FinalizeServices();
    FinalizeRender();
    FinalizeJScript();
    fs::remove_all(storage_);
  }

 private:
  const fs::path storage_ = fs::temp_directory_path() / "quillstead-page-cycle-bench";
};

int RunGets(int count, bool keepCookie) {
  Application application;
  Visitor visitor(keepCookie);
  for (int i = 0; i <= count; ++i) visitor.Request();
  return 0;
}

int Run(int rounds) {
  Application application;
  Visitor visitor;
  const double get = MedianMicroseconds(rounds, 5000, [&] { visitor.Request(); });
  const double upload = MedianMicroseconds(rounds, 300, [&] { visitor.Request(10240); });
  const double getAfterChange = MedianMicroseconds(
      rounds, 3000, [&] { visitor.Request(); },
      [&] { visitor.Request(0, "__FORMNAME=It&test=y"); });

  TComponentPtr<TComponent> module = PageFactory().GetModule();
  auto& page = dynamic_cast<TcxCustomWebPageModule&>(*module);
  const double check = MedianMicroseconds(rounds, 20000, [&] { (void)page.RequestEnded(); });
  const double state = MedianMicroseconds(rounds, 20000, [&] { (void)page.GetFormState(); });
  const double construction = MedianMicroseconds(
      rounds, 2000, [] { TComponentPtr<TComponent> fresh = PageFactory().GetModule(); });

  std::printf("page cycle in process, median of %d rounds\n", rounds);
  std::printf("%-58s %9s %9s\n", "step", "us", "of a GET");
  auto row = [get](const char* what, double us) {
    std::printf("%-58s %9.2f %8.1f%%\n", what, us, 100.0 * us / get);
  };
  row("GET of the page (session reused)", get);
  row("GET after a post-back that changed the page (made anew)", getAfterChange);
  row("10 KiB upload, stored durably", upload);
  row("check after a request: the page is as constructed", check);
  row("state of the unchanged page (sealed once, reused)", state);
  row("a new page from its design (after a changed request)", construction);
  return 0;
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  if (argc == 3 &&
      (std::string(argv[1]) == "--gets" || std::string(argv[1]) == "--new-visitor-gets")) {
    const int count = std::atoi(argv[2]);
    if (count >= 0) return qs::RunGets(count, std::string(argv[1]) == "--gets");
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (rounds < 1) {
    std::fprintf(stderr,
                 "usage: page_cycle_bench [ROUNDS] | --gets COUNT | --new-visitor-gets COUNT\n");
    return 2;
  }
  return qs::Run(rounds);
}
