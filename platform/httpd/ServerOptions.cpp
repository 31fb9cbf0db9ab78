/*
 * Turns environment variables and command-line arguments into HttpSettings, and writes the help
 * from the same table. Each row of kOptions pairs a function that reads and stores a value with
 * one that prints the stored value, so parsing and help cannot name different options.
 * ParseServerCommandLine applies the variables first and the arguments after them, so an argument
 * overrides a variable. A value that cannot be read raises EHttpOptionError with the option or
 * variable it came under.
 */
#include "platform/httpd/ServerOptions.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/Messages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

using Setter = void (*)(HttpSettings&, std::string_view value, std::string_view name);
using Shower = std::string (*)(const HttpSettings&);

// The two functions are plain pointers, so the lambdas in the table must capture nothing and reach
// the settings through their parameter. The name given to set is the one the value came under,
// option or variable, for the error message.
struct OptionSpec {
  std::string_view option;    // "--port"
  std::string_view variable;  // "QUILLSTEAD_PORT"
  std::string_view argument;  // what the value is, for the help
  std::string_view help;
  Setter set;
  Shower show;  // the value in the settings, for the help's default
};

[[noreturn]] void Refuse(std::string_view value, std::string_view name, const char* expected) {
  throw EHttpOptionError(Format(msg::httpd::kHttpInvalidValue, {value, name, expected}));
}

// For an unsigned type from_chars takes no sign, blank or 0x prefix. It stops at the first
// character that is no digit, so the end check turns down "80x"; a number past UINT64_MAX is an
// error, not a capped value.
std::optional<uint64_t> ReadDigits(std::string_view text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The range is checked before a caller narrows the result: for the port 65535 passes and 65536 is
// refused, so the cast to uint16_t cannot wrap.
uint64_t Number(std::string_view value, std::string_view name, uint64_t maximum,
                const char* expected = msg::httpd::kHttpExpectedNumber) {
  std::optional<uint64_t> number = ReadDigits(value);
  if (!number || *number > maximum) Refuse(value, name, expected);
  return *number;
}

unsigned Count(std::string_view value, std::string_view name) {
  return static_cast<unsigned>(Number(value, name, std::numeric_limits<unsigned>::max()));
}

// The suffix is one letter in either case and counts in powers of 1024: "32K" becomes 32 << 10 =
// 32768. A lone "K" leaves no digits and is refused.
uint64_t Size(std::string_view value, std::string_view name) {
  int shift = 0;
  std::string_view digits = value;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'k':
      case 'K':
        shift = 10;
        break;
      case 'm':
      case 'M':
        shift = 20;
        break;
      case 'g':
      case 'G':
        shift = 30;
        break;
    }
    if (shift > 0) digits.remove_suffix(1);
  }
  std::optional<uint64_t> number = ReadDigits(digits);
  // The shift would drop high bits silently, so the number is held to what still fits: with G the
  // largest is 2^34 - 1.
  if (!number || *number > (std::numeric_limits<uint64_t>::max() >> shift)) {
    Refuse(value, name, msg::httpd::kHttpExpectedSize);
  }
  return *number << shift;
}

// The result is in milliseconds whatever the unit: "5" and "5s" both give 5000, "250ms" gives 250.
// "1.5s" is refused, since only digits are read.
std::chrono::milliseconds Duration(std::string_view value, std::string_view name) {
  std::string_view digits = value;
  uint64_t scale = 1000;
  // This ending is tried first because it ends in s too: the other way round "250ms" would become
  // "250m" and be refused.
  if (digits.ends_with("ms")) {
    digits.remove_suffix(2);
    scale = 1;
  } else if (digits.ends_with('s')) {
    digits.remove_suffix(1);
  }
  std::optional<uint64_t> number = ReadDigits(digits);
  constexpr uint64_t kMaximum = uint64_t{1} << 40;  // milliseconds: some 35 years
  // Dividing the bound by the scale keeps the multiplication below from overflowing: 2^40 is
  // 1099511627776, so at most 1099511627 seconds pass.
  if (!number || *number > kMaximum / scale) Refuse(value, name, msg::httpd::kHttpExpectedDuration);
  return std::chrono::milliseconds(*number * scale);
}

bool Switch(std::string_view value, std::string_view name) {
  for (std::string_view yes : {"yes", "on", "true", "1"}) {
    if (SameText(value, yes)) return true;
  }
  for (std::string_view no : {"no", "off", "false", "0"}) {
    if (SameText(value, no)) return false;
  }
  Refuse(value, name, msg::httpd::kHttpExpectedSwitch);
}

// Tries each value's own name, so that DurabilityName alone holds the spelling for both reading
// and showing. A new enumerator is accepted only once it is added to this list.
Durability DurabilityValue(std::string_view value, std::string_view name) {
  for (Durability durability : {Durability::kFull, Durability::kNone}) {
    if (SameText(value, DurabilityName(durability))) return durability;
  }
  Refuse(value, name, msg::httpd::kHttpExpectedDurability);
}

// Picks the largest unit that divides the size exactly, so that Size reads the text back as the
// same number: 1048576 gives "1M", while 1536 is no whole K and stays "1536". Units run from G
// down, or 1G would come out as "1048576K".
std::string ShowSize(uint64_t bytes) {
  for (auto [shift, unit] : {std::pair{30, "G"}, std::pair{20, "M"}, std::pair{10, "K"}}) {
    // Zero divides evenly by every unit and would print as "0G"; this test lets it fall through to
    // a plain "0".
    if (bytes != 0 && bytes % (uint64_t{1} << shift) == 0) {
      return IntToStr(static_cast<int64_t>(bytes >> shift)) + unit;
    }
  }
  return IntToStr(static_cast<int64_t>(bytes));
}

// Both forms are ones Duration reads back: 90000 gives "90s", 1500 gives "1500ms", and 0 gives
// "0s".
std::string ShowDuration(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return IntToStr(duration.count() / 1000) + "s";
  return IntToStr(duration.count()) + "ms";
}

// Meant for the help alone: read back, "(none)" would name a directory instead of leaving it
// empty.
std::string ShowText(std::string_view text) {
  return text.empty() ? "(none)" : std::string(text);
}

// Row order is the order of the help and of reading the variables. The count must follow the rows:
// too many rows do not compile, while too few leave an empty row at the end whose null show the
// help would call. Rows that store plain text have no use for the name, so they leave that
// parameter unnamed.
constexpr std::array<OptionSpec, 25> kOptions = {{
    {"--host", "QUILLSTEAD_HOST", "ADDRESS", "Address to listen on: an IPv4 or IPv6 literal.",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.host = v; },
     [](const HttpSettings& s) { return s.host; }},
    {"--port", "QUILLSTEAD_PORT", "PORT", "TCP port to listen on; 0 lets the system pick one.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.port = static_cast<uint16_t>(Number(v, n, 65535, msg::httpd::kHttpExpectedPort));
     },
     [](const HttpSettings& s) { return IntToStr(s.port); }},
    {"--script-name", "QUILLSTEAD_SCRIPT_NAME", "PATH",
     "URL path under which the extension serves (starts with \"/\").",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.scriptName = v; },
     [](const HttpSettings& s) { return s.scriptName; }},
    {"--client-files", "QUILLSTEAD_CLIENT_FILES", "DIRECTORY",
     "Directory of the framework's client files; empty serves none.",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.clientFilesDirectory = v; },
     [](const HttpSettings& s) { return ShowText(s.clientFilesDirectory.string()); }},
    {"--client-files-url", "QUILLSTEAD_CLIENT_FILES_URL", "PATH",
     "URL path of the client files (starts and ends with \"/\").",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.clientFilesURL = v; },
     [](const HttpSettings& s) { return s.clientFilesURL; }},
    {"--document-root", "QUILLSTEAD_DOCUMENT_ROOT", "DIRECTORY",
     "Directory PATH_TRANSLATED maps path infos into; empty: the working directory.",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.documentRoot = v; },
     [](const HttpSettings& s) { return ShowText(s.documentRoot.string()); }},
    {"--max-body", "QUILLSTEAD_MAX_BODY", "SIZE",
     "Largest request body; larger ones get 413. 0 accepts no body.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.maxBodyBytes = Size(v, n); },
     [](const HttpSettings& s) { return ShowSize(s.maxBodyBytes); }},
    {"--max-discard", "QUILLSTEAD_MAX_DISCARD", "SIZE",
     "Bytes past --max-body still read to answer 413; a longer body loses its connection.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.discardBytes = Size(v, n); },
     [](const HttpSettings& s) { return ShowSize(s.discardBytes); }},
    {"--memory-body", "QUILLSTEAD_MEMORY_BODY", "SIZE",
     "Bodies up to this size stay in memory, larger ones spool to a file. 0 spools all.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.memoryBodyBytes = Size(v, n);
     },
     [](const HttpSettings& s) { return ShowSize(s.memoryBodyBytes); }},
    {"--spool-dir", "QUILLSTEAD_SPOOL_DIR", "DIRECTORY",
     "Directory of spooled bodies, made at start if missing; empty: $TMPDIR, else /tmp.",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.spoolDirectory = v; },
     [](const HttpSettings& s) { return ShowText(s.spoolDirectory.string()); }},
    {"--storage", "QUILLSTEAD_STORAGE", "DIRECTORY",
     "Directory the extension stores uploaded files in; empty: the extension's own default.",
     [](HttpSettings& s, std::string_view v, std::string_view) { s.storageDirectory = v; },
     [](const HttpSettings& s) { return ShowText(s.storageDirectory.string()); }},
    {"--durability", "QUILLSTEAD_DURABILITY", "full|none",
     "full: uploads are on disk before the answer (handed to the extension); none: not synced.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.durability = DurabilityValue(v, n);
     },
     [](const HttpSettings& s) { return std::string(DurabilityName(s.durability)); }},
    {"--script-timeout", "QUILLSTEAD_SCRIPT_TIMEOUT", "DURATION",
     "Stops a page's server-side script after this long (ms or s) as a script error; 0 never.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.scriptTimeout = Duration(v, n);
     },
     [](const HttpSettings& s) { return ShowDuration(s.scriptTimeout); }},
    {"--client-timeout", "QUILLSTEAD_CLIENT_TIMEOUT", "DURATION",
     "Closes a connection idle for this long (whole seconds, rounded up); 0 never.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       // The setting holds whole seconds, so 1500ms becomes 2s. Rounding down would turn 500ms
       // into 0, which means never.
       s.clientTimeout = std::chrono::ceil<std::chrono::seconds>(Duration(v, n));
     },
     [](const HttpSettings& s) {
       return ShowDuration(std::chrono::milliseconds(s.clientTimeout));
     }},
    {"--header-deadline", "QUILLSTEAD_HEADER_DEADLINE", "DURATION",
     "A request's header must be complete this long after the connection opened or the last\n"
     "      answer on it went out, or the connection is closed; 0: no deadline.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.headerDeadline = Duration(v, n);
     },
     [](const HttpSettings& s) { return ShowDuration(s.headerDeadline); }},
    {"--min-body-rate", "QUILLSTEAD_MIN_BODY_RATE", "SIZE",
     "Bytes per second a request body must bring on average over each --body-rate-window,\n"
     "      or its connection is closed; 0: no minimum.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.minBodyRate = Size(v, n); },
     [](const HttpSettings& s) { return ShowSize(s.minBodyRate); }},
    {"--body-rate-window", "QUILLSTEAD_BODY_RATE_WINDOW", "DURATION",
     "The time over which --min-body-rate is measured, so that a stall is made up for.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.bodyRateWindow = Duration(v, n);
     },
     [](const HttpSettings& s) { return ShowDuration(s.bodyRateWindow); }},
    {"--max-connections", "QUILLSTEAD_MAX_CONNECTIONS", "COUNT",
     "Client connections open at once (the open-file limit is raised to fit them);\n"
     "      0: libmicrohttpd's default per polling thread.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.maxConnections = Count(v, n);
     },
     [](const HttpSettings& s) { return IntToStr(s.maxConnections); }},
    {"--max-connections-per-address", "QUILLSTEAD_MAX_CONNECTIONS_PER_ADDRESS", "COUNT",
     "Client connections open at once from one address; more are closed at once. 0: no limit.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.maxConnectionsPerAddress = Count(v, n);
     },
     [](const HttpSettings& s) { return IntToStr(s.maxConnectionsPerAddress); }},
    {"--connection-memory", "QUILLSTEAD_CONNECTION_MEMORY", "SIZE",
     "Memory per connection: bounds header size and upload chunks; 0: 32K.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.connectionMemoryBytes = static_cast<size_t>(Size(v, n));
     },
     [](const HttpSettings& s) { return ShowSize(s.connectionMemoryBytes); }},
    {"--poll-threads", "QUILLSTEAD_POLL_THREADS", "COUNT",
     "Threads polling the connections (epoll); 0: one per processor.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.pollThreads = Count(v, n); },
     [](const HttpSettings& s) { return IntToStr(s.pollThreads); }},
    {"--workers", "QUILLSTEAD_WORKERS", "COUNT",
     "Extension calls at once; more requests wait their turn. At least 1.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.workerThreads = Count(v, n); },
     [](const HttpSettings& s) { return IntToStr(s.workerThreads); }},
    {"--quick-call", "QUILLSTEAD_QUICK_CALL", "DURATION",
     "Calls without a body that took less run on the polling thread; 0: all on workers.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.quickCall = Duration(v, n); },
     [](const HttpSettings& s) { return ShowDuration(s.quickCall); }},
    {"--shutdown-grace", "QUILLSTEAD_SHUTDOWN_GRACE", "DURATION",
     "Longest stop, in all, for the requests under way; running calls always finish.",
     [](HttpSettings& s, std::string_view v, std::string_view n) {
       s.shutdownGrace = Duration(v, n);
     },
     [](const HttpSettings& s) { return ShowDuration(s.shutdownGrace); }},
    {"--access-log", "QUILLSTEAD_ACCESS_LOG", "yes|no", "One line per request on stderr.",
     [](HttpSettings& s, std::string_view v, std::string_view n) { s.accessLog = Switch(v, n); },
     [](const HttpSettings& s) { return std::string(s.accessLog ? "yes" : "no"); }},
}};

// A setting the extension reads from the environment itself, with no option: the server has no
// use for it (and the key, a secret, would show in the process list as an option's value).
struct VariableSpec {
  std::string_view variable;
  std::string_view argument;
  std::string_view fallback;  // what holds while it is unset
  std::string_view help;
};

// Only ServerOptionsHelp reads this table; the parser does not look these variables up, so a row
// here changes the help and nothing else.
constexpr std::array<VariableSpec, 2> kExtensionVariables = {{
    {"QUILLSTEAD_STATE_KEY", "HEX", "a random key per process",
     "Key that seals page states: 64 hexadecimal digits recommended (openssl rand -hex 32),\n"
     "      at least 32, an even number. The extension refuses to load with a malformed one.\n"
     "      Unset, each process makes its own key and refuses the page states written by\n"
     "      another process or by itself before a restart: servers behind one load balancer\n"
     "      need the same key."},
    {"QUILLSTEAD_PROBATION_SESSIONS", "COUNT", "10000",
     "Most new sessions kept whose cookie no request has brought back and that hold no\n"
     "      value (a client that ignores cookies starts one per request); past it the oldest\n"
     "      of them end. -1: no limit. The extension refuses to load with a malformed one."},
}};

// The whole name must match, case included, and abbreviations are not found. The pointer leads
// into the static table and so stays valid; null means there is no such option.
const OptionSpec* FindOption(std::string_view option) {
  for (const OptionSpec& entry : kOptions) {
    if (entry.option == option) return &entry;
  }
  return nullptr;
}

}  // namespace

// Asking for help does not stop the reading, so a bad option after --help still throws. Likewise a
// malformed variable throws even when an option would have overridden it.
ServerCommandLine ParseServerCommandLine(int argc, const char* const* argv,
                                         const EnvironmentLookup& environment) {
  ServerCommandLine line;
  for (const OptionSpec& entry : kOptions) {
    // The lookup needs a terminated name, which a string_view does not promise, hence the copy.
    // Null leaves the default in place, while an empty value still goes to the setter.
    if (const char* value = environment(std::string(entry.variable).c_str())) {
      entry.set(line.settings, value, entry.variable);
    }
  }
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // A lone dash is an ordinary argument, and so is everything after "--", even text that starts
    // with a dash.
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      line.arguments.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      line.help = true;
      continue;
    }
    // Splits at the first equals sign, so the value may hold more of them: "--storage=/a=b" gives
    // "/a=b". Without one, find returns npos and substr keeps the whole argument.
    size_t equals = argument.find('=');
    std::string_view option = argument.substr(0, equals);
    const OptionSpec* entry = FindOption(option);
    if (!entry) throw EHttpOptionError(Format(msg::httpd::kHttpUnknownOption, {option}));
    std::string_view value;
    // "--spool-dir=" gives an empty value, which is not a missing one. Without an equals sign the
    // next argument is the value whatever it looks like: "--host --port" sets the host to
    // "--port".
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Moving i on keeps the loop from reading the value again as an argument of its own.
      value = argv[++i];
    } else {
      throw EHttpOptionError(Format(msg::httpd::kHttpOptionNeedsValue, {option}));
    }
    // Stored at once, so the last of repeated options wins: "--port 80 --port 81" leaves 81.
    entry->set(line.settings, value, option);
  }
  return line;
}

// The defaults come from a fresh HttpSettings put through each row's show, so they follow the
// struct's initial values and not what the environment or the command line has set.
std::string ServerOptionsHelp(std::string_view usage) {
  HttpSettings defaults;
  std::string text = std::string(usage) + "\n\nOptions (each also read from its variable):\n";
  for (const OptionSpec& entry : kOptions) {
    text +=
        Format("  %s %s  (%s, default %s)\n      %s\n",
               {entry.option, entry.argument, entry.variable, entry.show(defaults), entry.help});
  }
  text += "  --help, -h\n      Shows this text.\n";
  text += "\nRead by the extension from the environment only:\n";
  for (const VariableSpec& entry : kExtensionVariables) {
    text += Format("  %s=%s  (unset: %s)\n      %s\n",
                   {entry.variable, entry.argument, entry.fallback, entry.help});
  }
  text +=
      "\nSizes: bytes or a number with K, M or G. Durations: seconds, or a number with s or "
      "ms.\n";
  return text;
}

}  // namespace qs
