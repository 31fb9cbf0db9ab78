/*
 * Names a durability setting and refuses settings that cannot work, throwing EHttpOptionError at
 * the first rule broken.
 */
#include "platform/httpd/HttpSettings.h"

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"

namespace qs {

const char* DurabilityName(Durability durability) {
  return durability == Durability::kFull ? "full" : "none";
}

void ValidateHttpSettings(const HttpSettings& settings) {
  const std::string& script = settings.scriptName;
  // Empty serves every path; otherwise a path below the root.
  if (!script.empty() && (script.size() < 2 || script.front() != '/' || script.back() == '/')) {
    throw EHttpOptionError(Format(msg::httpd::kHttpBadScriptName, {script}));
  }
  const std::string& files = settings.clientFilesURL;
  if (files.size() < 2 || files.front() != '/' || files.back() != '/') {
    throw EHttpOptionError(Format(msg::httpd::kHttpBadClientFilesURL, {files}));
  }
  if (settings.workerThreads == 0) throw EHttpOptionError(msg::httpd::kHttpNoWorkers);
  // With minBodyRate at zero the window is never used, so a zero window passes then.
  if (settings.minBodyRate > 0 && settings.bodyRateWindow.count() == 0) {
    throw EHttpOptionError(msg::httpd::kHttpNoBodyRateWindow);
  }
}

}  // namespace qs
