#include "platform/webappdbg/DebuggerSettings.h"

#include <strings.h>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/rtl/Format.h"
#include "platform/webappdbg/Messages.h"

namespace qs {

namespace {

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseBoolean(std::string_view text, bool& value) {
  if (SameName(text, "true") || text == "1") {
    value = true;
  } else if (SameName(text, "false") || text == "0") {
    value = false;
  } else {
    return false;
  }
  return true;
}

// Applies one setting; false for a value it cannot take.
bool Apply(DebuggerSettings& settings, std::string_view name, std::string_view value) {
  if (SameName(name, "port")) return ParseNumber(value, settings.port);
  if (SameName(name, "ActiveAtStartup")) return ParseBoolean(value, settings.activeAtStartup);
  if (SameName(name, "StartTimeout")) {
    unsigned seconds = 0;
    if (!ParseNumber(value, seconds)) return false;
    settings.startTimeout = std::chrono::seconds(seconds);
  }
  return true;
}

}  // namespace

bool SplitSettingLine(std::string_view line, std::string_view& name, std::string_view& value) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  name = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  return !name.empty();
}

DebuggerSettings ParseDebuggerSettings(std::string_view text, std::string_view source,
                                       const SettingsWarning& warn) {
  DebuggerSettings settings;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::string_view name, value;
    if (!SplitSettingLine(line, name, value)) {
      warn(Format(msg::webappdbg::kSettingsBadLine, {source, number, line}));
    } else if (!Apply(settings, name, value)) {
      warn(Format(msg::webappdbg::kSettingsBadValue, {source, number, name, value}));
    }
  }
  return settings;
}

DebuggerSettings ReadDebuggerSettings(const std::vector<std::filesystem::path>& files,
                                      const SettingsWarning& warn) {
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) continue;
    warn(Format(msg::webappdbg::kSettingsRead, {file.string()}));
    return ParseDebuggerSettings(text.str(), file.string(), warn);
  }
  warn(msg::webappdbg::kSettingsDefaults);
  return {};
}

}  // namespace qs
