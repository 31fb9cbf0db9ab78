/*
 * Holds the one session store of the process and ties its lifetime, and that of the file cache, to
 * a start-up and a shutdown call; WebSessions() can be used only between the two.
 */
#include "framework/services/ServicesUnit.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/services/Messages.h"
#include "framework/services/WebFileCacheManager.h"
#include "framework/services/WebSessions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

namespace {

std::unique_ptr<TcxWebSessions>& SessionStore() {
  static std::unique_ptr<TcxWebSessions> store;
  return store;
}

constexpr const char* kProbationSessionsVariable = "QUILLSTEAD_PROBATION_SESSIONS";

int ProbationSessionsSetting() {
  const char* value = std::getenv(kProbationSessionsVariable);
  const std::string_view text = value != nullptr ? value : "";
  if (text.empty()) return TcxWebSessions::kDefaultMaxProbationSessions;
  const std::optional<int32_t> limit = TryStrToInt(text);
  // "-1", "1" and "500" pass; "0", "-2" and text that is no integer raise.
  if (!limit || (*limit < 1 && *limit != -1))
    throw EConvertError(Format(msg::services::kProbationSessionsInvalid, {text}));
  return *limit;
}

}  // namespace

void InitializeServices() {
  // Read first, so that a malformed setting raises before the store or the file cache is made.
  const int maxProbationSessions = ProbationSessionsSetting();
  SessionStore() = std::make_unique<TcxWebSessions>();
  SessionStore()->SetMaxProbationSessions(maxProbationSessions);
  InitializeFileCache();
}

void FinalizeServices() {
  SessionStore().reset();
  FinalizeFileCache();
}

TcxWebSessions& WebSessions() {
  Assert(SessionStore() != nullptr, msg::services::kSessionsNotInitialized);
  return *SessionStore();
}

}  // namespace qs
