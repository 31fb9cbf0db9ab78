/*
 * Keeps a process-wide list of engine factories and the script time-out, and finds a line of
 * program text for error reports. Registration, removal and lookup share one mutex-guarded list in
 * which a name, letter case ignored, stands at most once. The time-out is a separate atomic number
 * that needs no lock.
 */
#include "platform/script/ScriptEngine.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/Messages.h"

namespace qs {
namespace {

struct EngineRegistration {
  std::string name;
  TScriptEngineFactory factory;
};

struct EngineRegistry {
  std::mutex lock;
  std::vector<EngineRegistration> engines;
};

// Built on the first call, so a registration made while other static objects are being initialised
// already finds the list.
EngineRegistry& Registry() {
  static EngineRegistry registry;
  return registry;
}

constexpr std::chrono::milliseconds kDefaultTimeout{5000};
std::atomic<int64_t> timeoutMs{kDefaultTimeout.count()};

}  // namespace

std::string ProgramLine(std::string_view program, int line) {
  size_t start = 0;
  for (int i = 0; i < line && start < program.size(); ++i) {
    const size_t end = program.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return "";
    start = end +
            (program[end] == '\r' && end + 1 < program.size() && program[end + 1] == '\n' ? 2 : 1);
  }
  if (start > program.size()) return "";
  const size_t end = program.find_first_of("\r\n", start);
  return std::string(program.substr(start, end == std::string_view::npos ? end : end - start));
}

void RegisterScriptEngine(std::string name, TScriptEngineFactory factory) {
  EngineRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  for (EngineRegistration& engine : registry.engines) {
    if (SameText(engine.name, name)) {
      engine.factory = std::move(factory);
      return;
    }
  }
  registry.engines.push_back({std::move(name), std::move(factory)});
}

void UnregisterScriptEngine(std::string_view name) {
  EngineRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  std::erase_if(registry.engines,
                [&](const EngineRegistration& e) { return SameText(e.name, name); });
}

std::unique_ptr<IScriptEngine> CreateScriptEngine(std::string_view name, HResult& failure) {
  // The factory is copied under the lock and called after its release, so a factory that itself
  // uses the registry does not deadlock on the non-recursive mutex, and a removal meanwhile leaves
  // the copy usable.
  TScriptEngineFactory factory;
  {
    EngineRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    for (const EngineRegistration& engine : registry.engines)
      if (SameText(engine.name, name)) factory = engine.factory;
  }
  if (!factory) {
    failure = CO_E_CLASSSTRING;
    return nullptr;
  }
  failure = S_OK;
  return factory();
}

void SetScriptTimeout(std::chrono::milliseconds timeout) {
  timeoutMs.store(timeout.count(), std::memory_order_relaxed);
}

std::chrono::milliseconds ScriptTimeout() {
  return std::chrono::milliseconds(timeoutMs.load(std::memory_order_relaxed));
}

void ConfigureScriptTimeoutFromEnvironment() {
  const char* text = std::getenv("QUILLSTEAD_SCRIPT_TIMEOUT");
  if (text == nullptr) return;
  std::string_view digits = text;
  int64_t scale = 1000;
  // Tested before "s", since "500ms" also ends in "s" and would be cut to "500m".
  if (digits.ends_with("ms")) {
    digits.remove_suffix(2);
    scale = 1;
  } else if (digits.ends_with("s")) {
    digits.remove_suffix(1);
  }
  const std::optional<int64_t> number = TryStrToInt64(digits);
  constexpr int64_t kMaximum = int64_t{1} << 40;
  // Dividing the bound by the scale keeps the product below from overflowing: seconds may go up to
  // 1099511627. The digit test refuses signs and spaces whatever TryStrToInt64 accepts. A throw
  // leaves the time-out unchanged.
  if (digits.empty() || !number || *number < 0 || *number > kMaximum / scale ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    throw EConvertError(Format(msg::script::kScriptTimeoutInvalid, {text}));
  SetScriptTimeout(std::chrono::milliseconds(*number * scale));
}

}  // namespace qs
