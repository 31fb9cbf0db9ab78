// What one script page costs without HTTP: the script pages' extension library, loaded as a
// server loads it, answers GETs of its Table page (a row per query field, then ROWS rows made
// by the page's script) from a returning visitor through HttpExtensionProc. Run on demand; see
// bench/README.md.
//
//   script_page_bench [ROUNDS=5] [ROWS=100]   the median over the rounds of the mean time of
//                                             one page, in microseconds
//   script_page_bench --pages COUNT [ROWS]    only COUNT pages after one that warms up, for
//                                             callgrind: the difference of two counts' totals
//                                             is their pages' cost
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/isapi/Isapi.h"
#include "tests/platform/isapi/FakeIsapiServer.h"

namespace qs {
namespace {

using test::FakeIsapiServer;

// The extension library, loaded for the life of the object.
class Extension {
 public:
  explicit Extension(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(::dlerror());
    proc_ = reinterpret_cast<PFN_HTTPEXTENSIONPROC>(::dlsym(handle_, "HttpExtensionProc"));
    auto version =
        reinterpret_cast<PFN_GETEXTENSIONVERSION>(::dlsym(handle_, "GetExtensionVersion"));
    HSE_VERSION_INFO info{};
    if (proc_ == nullptr || version == nullptr || !version(&info))
      throw std::runtime_error(std::string(path) + " refused to load");
  }
  ~Extension() { ::dlclose(handle_); }
  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  DWORD Call(EXTENSION_CONTROL_BLOCK& block) const { return proc_(&block); }

 private:
  void* handle_;
  PFN_HTTPEXTENSIONPROC proc_ = nullptr;
};

// A browser of the Table page that sends its session cookie back.
class Visitor {
 public:
  Visitor(const Extension& extension, int rows)
      : extension_(extension),
        query_("rows=" + std::to_string(rows) + "&text=Fish+%26+Chips+%3Cfried%3E"),
        row_("<td>" + std::to_string(rows) + "</td><td>Fish &amp; Chips &lt;fried&gt;</td>") {}

  // One GET; the first one checks that the page has its rows and keeps the cookie.
  void Get() {
    FakeIsapiServer server;
    server.SetPathInfo("/Table");
    server.SetQuery(query_);
    server.SetVariable("HTTP_USER_AGENT", "Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0.0.0");
    if (!cookie_.empty()) server.SetVariable("HTTP_COOKIE", cookie_);
    const DWORD status = extension_.Call(server.Block());
    if (!cookie_.empty()) return;
    if (status != HSE_STATUS_SUCCESS || server.Written().find(row_) == std::string::npos)
      throw std::runtime_error("the Table page is not as expected:\n" + server.Written());
    const std::string& header = server.Header();
    const size_t start = header.find("VellSessionID=");
    if (start == std::string::npos) throw std::runtime_error("no session cookie:\n" + header);
    cookie_ = header.substr(start, header.find(';', start) - start);
  }

 private:
  const Extension& extension_;
  const std::string query_;
  const std::string row_;
  std::string cookie_;
};

double MedianMicroseconds(Visitor& visitor, int rounds, int calls) {
  for (int i = 0; i < calls / 10 + 1; ++i) visitor.Get();
  std::vector<double> means;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) visitor.Get();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    means.push_back(spent.count() / calls);
  }
  std::sort(means.begin(), means.end());
  return means[means.size() / 2];
}

int Run(int argc, char** argv) {
  const bool countOnly = argc > 1 && std::strcmp(argv[1], "--pages") == 0;
  const int first = countOnly ? std::atoi(argv[2]) : (argc > 1 ? std::atoi(argv[1]) : 5);
  const int rows = argc > (countOnly ? 3 : 2) ? std::atoi(argv[countOnly ? 3 : 2]) : 100;
  if (first <= 0 || rows < 0) {
    std::fprintf(stderr, "usage: script_page_bench [ROUNDS] [ROWS] | --pages COUNT [ROWS]\n");
    return 2;
  }
  Extension extension(QS_SCRIPT_PAGES);
  int result = 0;
  // The pages run on a thread of their own, which ends before the library is unloaded: the
  // library's code destroys its thread-local objects.
  std::thread([&] {
    try {
      Visitor visitor(extension, rows);
      visitor.Get();
      if (countOnly) {
        for (int i = 0; i < first; ++i) visitor.Get();
        return;
      }
      std::printf(
          "script page in process: %.1f us per GET of Table?rows=%d (median of %d rounds)\n",
          MedianMicroseconds(visitor, first, 2000), rows, first);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "script_page_bench: %s\n", e.what());
      result = 1;
    }
  }).join();
  return result;
}

}  // namespace
}  // namespace qs

int main(int argc, char** argv) {
  return qs::Run(argc, argv);
}
