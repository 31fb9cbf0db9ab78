#include "platform/script/vbscript/VBScriptEngine.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/script/Messages.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/vbscript/CompileMessages.h"
#include "platform/script/vbscript/Interpreter.h"
#include "platform/script/vbscript/Lexer.h"
#include "platform/script/vbscript/Parser.h"

namespace qs {
namespace {

constexpr const char* kEngineName = "VBScript";

class VBScriptEngine final : public IScriptEngine {
 public:
  void SetScriptSite(IScriptSite* site) override { site_ = site; }
  void AddNamedItem(std::string_view name) override { names_.emplace_back(name); }
  void Run(std::string_view program) override;
  void Close() override {
    names_.clear();
    site_ = nullptr;
  }

 private:
  void Report(HResult code, const char* source, std::string description, int line, int column,
              std::string_view program) {
    if (site_ == nullptr) return;
    TScriptErrorInfo info;
    info.Code = code;
    info.Source = source;
    info.Description = std::move(description);
    info.Line = line;
    info.CharPosition = column;
    info.LineText = ProgramLine(program, line);
    site_->OnScriptError(info);
  }

  IScriptSite* site_ = nullptr;
  std::vector<std::string> names_;
};

void VBScriptEngine::Run(std::string_view program) {
  vbscript::Program parsed;
  try {
    parsed = vbscript::Parse(vbscript::Tokenize(program));
  } catch (const vbscript::ECompileError& error) {
    Report(0x800A0000u | static_cast<uint32_t>(error.Number()), msg::vbscript::kCompilationError,
           error.what(), error.Line(), error.Column(), program);
    return;
  }
  const std::chrono::milliseconds timeout = ScriptTimeout();
  try {
    vbscript::RunProgram(parsed, site_, names_, timeout);
  } catch (const vbscript::ERunFailure& failure) {
    std::string description = failure.Code == E_ABORT
                                  ? Format(msg::script::kScriptTimedOut, {timeout.count()})
                                  : failure.Description;
    Report(failure.Code, msg::vbscript::kRuntimeError, std::move(description), failure.At.Line,
           failure.At.Column, program);
  }
}

}  // namespace

void InitVBScript() {
  RegisterScriptEngine(kEngineName, [] { return std::make_unique<VBScriptEngine>(); });
}

void FinalizeVBScript() {
  UnregisterScriptEngine(kEngineName);
}

}  // namespace qs
