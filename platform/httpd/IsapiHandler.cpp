/*
 * Gives each request its own IsapiCall, runs the extension on it and lets the call answer from the
 * returned status. A call left pending keeps itself alive, and pending_ holds only weak pointers
 * to it. ReleasePending uses them at shutdown to abandon what the extension never ended.
 */
#include "platform/httpd/IsapiHandler.h"

#include <algorithm>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/OperatorLog.h"
#include "platform/rtl/SysUtils.h"

namespace qs {

IsapiHandler::IsapiHandler(IsapiExtension& extension, IsapiSite site)
    : extension_(extension), site_(std::move(site)) {}

IsapiHandler::~IsapiHandler() {
  ReleasePending();
}

void IsapiHandler::Handle(std::shared_ptr<HttpExchange> exchange) {
  auto call = std::make_shared<IsapiCall>(std::move(exchange), site_);
  // Stays as it is when the extension raises, so Returned then gets a failure.
  DWORD status = HSE_STATUS_ERROR;
  try {
    status = extension_.HttpExtensionProc(call->ControlBlock());
  } catch (const std::exception& e) {
    WriteLogLine(Format(msg::httpd::kIsapiCallRaised, {e.what()}));
  } catch (...) {
    WriteLogLine(Format(msg::httpd::kIsapiCallRaised, {"?"}));
  }
  if (!call->Returned(status)) return;
  std::lock_guard lock(mutex_);
  // Ended sessions are dropped here, so the list does not grow with each one.
  std::erase_if(pending_, [](const std::weak_ptr<IsapiCall>& c) { return c.expired(); });
  pending_.push_back(call);
}

void IsapiHandler::ReleasePending() {
  std::vector<std::weak_ptr<IsapiCall>> pending;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that Abandon runs without mutex_ held.
    pending.swap(pending_);
  }
  for (const std::weak_ptr<IsapiCall>& weak : pending) {
    if (std::shared_ptr<IsapiCall> call = weak.lock()) call->Abandon();
  }
}

void ValidateIsapiSettings(const HttpSettings& settings) {
  // 4294967294 bytes still pass; 4294967295 raises.
  if (settings.maxBodyBytes > kIsapiMaxBodyBytes) {
    throw EHttpOptionError(Format(msg::httpd::kIsapiBodyLimitTooLarge,
                                  {IntToStr(static_cast<int64_t>(settings.maxBodyBytes)),
                                   IntToStr(static_cast<int64_t>(kIsapiMaxBodyBytes))}));
  }
}

}  // namespace qs
