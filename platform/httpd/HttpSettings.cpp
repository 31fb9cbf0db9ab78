#include "platform/httpd/HttpSettings.h"

#include "platform/httpd/HttpErrors.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {

const char* DurabilityName(Durability durability) {
  return durability == Durability::kFull ? "full" : "none";
}

void ValidateHttpSettings(const HttpSettings& settings) {
  const std::string& script = settings.scriptName;
  if (script.size() < 2 || script.front() != '/' || script.back() == '/') {
    throw EHttpOptionError(Format(msg::kHttpBadScriptName, {script}));
  }
  const std::string& files = settings.clientFilesURL;
  if (files.size() < 2 || files.front() != '/' || files.back() != '/') {
    throw EHttpOptionError(Format(msg::kHttpBadClientFilesURL, {files}));
  }
  if (settings.workerThreads == 0) throw EHttpOptionError(msg::kHttpNoWorkers);
  if (settings.minBodyRate > 0 && settings.bodyRateWindow.count() == 0) {
    throw EHttpOptionError(msg::kHttpNoBodyRateWindow);
  }
}

}  // namespace qs
