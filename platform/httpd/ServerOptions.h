// The settings of a server program from its environment and command line: each setting has an
// option ("--port 8080" or "--port=8080") and a variable (QUILLSTEAD_PORT); options win.
//
//   ServerCommandLine line = ParseServerCommandLine(argc, argv, &std::getenv);
//   if (line.help) std::cout << ServerOptionsHelp("usage: isapi-httpd [options] EXTENSION.so");
//   HttpServer server(line.settings, handler);
//
// Sizes are bytes, or a number with K, M or G (KiB, MiB, GiB); durations are seconds, or a
// number with "s" or "ms"; switches are yes/no, on/off, true/false or 1/0.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/httpd/HttpSettings.h"

namespace qs {

struct ServerCommandLine {
  HttpSettings settings;
  std::vector<std::string> arguments;  // what is not an option, in order
  bool help = false;                   // --help or -h was given
};

// Looks up an environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The settings: defaults, then the environment's variables, then the options of argv[1..].
// "--" ends the options. Raises EHttpOptionError for an unknown option, a missing value or a
// value that does not read; does not validate the settings as a whole.
ServerCommandLine ParseServerCommandLine(int argc, const char* const* argv,
                                         const EnvironmentLookup& environment);
// The usage line followed by every option with its variable, its default and what it does.
std::string ServerOptionsHelp(std::string_view usage);

}  // namespace qs
