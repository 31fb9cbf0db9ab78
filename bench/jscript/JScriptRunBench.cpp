// The cost of one JScript run on a thread's kept heap: a small page script that builds a
// 100-row table through Response.Write and a template-sized one (200 written lines, as the
// template parser makes of a page's text), each with its compiled program taken from the heap's
// cache and compiled anew every run (a text of its own each time), and an empty program for the
// cost of the fresh global environment alone.
//
//   jscript_run_bench [RUNS=5000] [ROUNDS=5]
//
// Each row is the median round, in microseconds per run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/script/OleVariant.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/jscript/JScriptEngine.h"

namespace {

// A Response whose only member, Write, appends the text of its arguments.
class BenchResponse final : public qs::IDispatch {
 public:
  qs::HResult GetIDsOfNames(std::string_view name, qs::DISPID& id) override {
    id = 1;
    return name == "Write" ? qs::S_OK : qs::DISP_E_UNKNOWNNAME;
  }
  qs::TMemberKind GetMemberKind(qs::DISPID) override { return qs::TMemberKind::mkMethod; }
  qs::HResult Invoke(qs::DISPID, uint16_t, std::span<qs::OleVariant> args, qs::OleVariant*,
                     qs::TExcepInfo*) override {
    for (const qs::OleVariant& arg : args) content += arg.Text();
    return qs::S_OK;
  }
  std::string content;
};

class BenchSite final : public qs::IScriptSite {
 public:
  explicit BenchSite(qs::DispatchPtr response) : response_(std::move(response)) {}
  qs::HResult GetItemInfo(std::string_view name, qs::DispatchPtr& item) override {
    if (name != "Response") return qs::TYPE_E_ELEMENTNOTFOUND;
    item = response_;
    return qs::S_OK;
  }
  void OnScriptError(const qs::TScriptErrorInfo& error) override {
    std::fprintf(stderr, "script error: %s\n", error.Description.c_str());
    std::exit(1);
  }

 private:
  qs::DispatchPtr response_;
};

constexpr const char* kTableScript =
    "Response.Write('<table>');\n"
    "for (var i = 0; i < 100; i++) {\n"
    "  Response.Write('<tr><td>' + i + '</td><td>' + (i * i) + '</td></tr>');\n"
    "}\n"
    "Response.Write('</table>');\n";

// 200 lines of page text and expressions, the shape of a parsed template's script.
std::string TemplateScript() {
  std::string script;
  for (int line = 0; line < 200; ++line) {
    script += "Response.Write(\"<p class=\\\"row\\\">Line " + std::to_string(line) +
              " of the page</p>\\r\\n\");\n";
    if (line % 10 == 0) script += "Response.Write(" + std::to_string(line) + " * 2 + 1);\n";
  }
  return script;
}

// A page's run: a new engine with its named items, as the script host makes one.
void RunOnce(qs::IScriptSite& site, const std::string& program) {
  qs::HResult failure = qs::S_OK;
  std::unique_ptr<qs::IScriptEngine> engine = qs::CreateScriptEngine("JScript", failure);
  engine->SetScriptSite(&site);
  for (const char* name : {"Response", "Request", "Session", "Sessions", "Context", "Form"})
    engine->AddNamedItem(name);
  engine->Run(program);
  engine->Close();
}

double MedianMicroseconds(int runs, int rounds, const std::function<void(int)>& run) {
  std::vector<double> perRun;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) run(round * runs + i);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    perRun.push_back(took.count() / runs);
  }
  std::sort(perRun.begin(), perRun.end());
  return perRun[perRun.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  qs::InitJScript();
  auto response = qs::MakeDispatch<BenchResponse>();
  BenchSite site{qs::DispatchPtr(response)};
  const std::string table = kTableScript;
  const std::string page = TemplateScript();
  const std::string empty;

  RunOnce(site, table);  // the thread's heap, made once
  if (response->content.size() < 2000) {
    std::fprintf(stderr, "unexpected output: %s\n", response->content.c_str());
    return 1;
  }
  const double cached = MedianMicroseconds(runs, rounds, [&](int) {
    response->content.clear();
    RunOnce(site, table);
  });
  const double compiled = MedianMicroseconds(runs, rounds, [&](int i) {
    response->content.clear();
    RunOnce(site, table + "// " + std::to_string(i) + "\n");
  });
  const double pageCached = MedianMicroseconds(runs, rounds, [&](int) {
    response->content.clear();
    RunOnce(site, page);
  });
  const double pageCompiled = MedianMicroseconds(runs, rounds, [&](int i) {
    response->content.clear();
    RunOnce(site, page + "// " + std::to_string(i) + "\n");
  });
  const double bare = MedianMicroseconds(runs, rounds, [&](int) { RunOnce(site, empty); });
  qs::FinalizeJScript();

  std::printf("%-44s %10s\n", "run (median of rounds)", "us/run");
  std::printf("%-44s %10.1f\n", "100-row table, program from the cache", cached);
  std::printf("%-44s %10.1f\n", "100-row table, compiled every run", compiled);
  std::printf("%-44s %10.1f\n", "200-line page, program from the cache", pageCached);
  std::printf("%-44s %10.1f\n", "200-line page, compiled every run", pageCompiled);
  std::printf("%-44s %10.1f\n", "empty program (fresh global environment)", bare);
  std::printf("compiled / cached: table %.2fx, page %.2fx\n", compiled / cached,
              pageCompiled / pageCached);
  return 0;
}
