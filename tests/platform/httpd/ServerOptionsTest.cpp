// Settings from the environment and the command line.
#include "platform/httpd/ServerOptions.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/httpd/HttpErrors.h"
#include "platform/httpd/HttpSettings.h"
#include "tests/support/ErrorMessage.h"

namespace qs {
namespace {

using test::ErrorMessageOf;

// Command lines and environments are parsed into settings, and the results, the refusals and their
// messages are checked. Parse stands in for the process: it takes the arguments and a map of
// variables, so the real environment plays no part. Most tests look at the settings, the leftover
// arguments or the text of an EHttpOptionError that comes back. The last one skips parsing and
// hands HttpSettings straight to ValidateHttpSettings.
ServerCommandLine Parse(std::vector<const char*> arguments,
                        std::map<std::string, std::string> environment = {}) {
  // The program name goes first, as in main's argv, so that the first real argument is not taken
  // for it.
  arguments.insert(arguments.begin(), "isapi-httpd");
  return ParseServerCommandLine(
      static_cast<int>(arguments.size()), arguments.data(), [&](const char* name) -> const char* {
        // An unset variable gives null, which differs from one set to an empty string. The
        // pointers refer into the map, which lives until Parse returns.
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
      });
}

TEST(ServerOptions, DefaultsWithoutOptions) {
  ServerCommandLine line = Parse({"ext.so"});
  EXPECT_EQ(line.settings.host, "127.0.0.1");
  EXPECT_EQ(line.settings.port, 8080);
  EXPECT_EQ(line.settings.scriptName, "/quillstead");
  // That is 1 GiB plus 1 MiB, 1074790400 bytes.
  EXPECT_EQ(line.settings.maxBodyBytes, (uint64_t{1} << 30) + (uint64_t{1} << 20));
  EXPECT_EQ(line.settings.workerThreads, 32u);
  EXPECT_EQ(line.arguments, std::vector<std::string>{"ext.so"});
  EXPECT_FALSE(line.help);
}

TEST(ServerOptions, OptionsOverrideTheEnvironment) {
  // Port and header deadline are given in both places and the option wins; the host and the
  // workers come from the environment alone. Values are accepted after "=" or as the next
  // argument, and "--" ends the options, so "--odd.so" is kept as a plain argument.
  ServerCommandLine line =
      Parse({"--port=9000", "--max-body", "64K", "--client-timeout", "1500ms", "--shutdown-grace",
             "250ms", "--memory-body", "0", "--access-log", "off", "--header-deadline", "20s",
             "--body-rate-window=500ms", "--", "--odd.so"},
            {{"QUILLSTEAD_PORT", "7000"},
             {"QUILLSTEAD_HOST", "::1"},
             {"QUILLSTEAD_WORKERS", "4"},
             {"QUILLSTEAD_QUICK_CALL", "0"},
             {"QUILLSTEAD_MAX_DISCARD", "2M"},
             {"QUILLSTEAD_MIN_BODY_RATE", "1K"},
             {"QUILLSTEAD_MAX_CONNECTIONS_PER_ADDRESS", "16"},
             {"QUILLSTEAD_HEADER_DEADLINE", "5s"}});
  const HttpSettings& s = line.settings;
  EXPECT_EQ(s.port, 9000);
  EXPECT_EQ(s.host, "::1");
  EXPECT_EQ(s.workerThreads, 4u);
  // A zero duration needs no unit.
  EXPECT_EQ(s.quickCall, std::chrono::milliseconds(0));
  // Size suffixes count in powers of 1024: 64K is 65536 here and 2M is 2097152 below.
  EXPECT_EQ(s.maxBodyBytes, 65536u);
  EXPECT_EQ(s.discardBytes, 2u << 20);
  EXPECT_EQ(s.memoryBodyBytes, 0u);
  EXPECT_EQ(s.clientTimeout, std::chrono::seconds(2));  // whole seconds, rounded up
  // Unlike the client timeout, this one keeps its milliseconds.
  EXPECT_EQ(s.shutdownGrace, std::chrono::milliseconds(250));
  EXPECT_FALSE(s.accessLog);
  EXPECT_EQ(s.headerDeadline, std::chrono::milliseconds(20000));
  EXPECT_EQ(s.bodyRateWindow, std::chrono::milliseconds(500));
  EXPECT_EQ(s.minBodyRate, 1024u);
  EXPECT_EQ(s.maxConnectionsPerAddress, 16u);
  EXPECT_EQ(line.arguments, std::vector<std::string>{"--odd.so"});
  // Help is accepted without any further argument.
  EXPECT_TRUE(Parse({"-h"}).help);
}

TEST(ServerOptions, StorageDirectoryFromTheOptionOrTheVariable) {
  EXPECT_EQ(Parse({"ext.so"}).settings.storageDirectory, "");
  EXPECT_EQ(Parse({"ext.so"}, {{"QUILLSTEAD_STORAGE", "/srv/env"}}).settings.storageDirectory,
            "/srv/env");
  EXPECT_EQ(Parse({"--storage", "/srv/up", "ext.so"}, {{"QUILLSTEAD_STORAGE", "/srv/env"}})
                .settings.storageDirectory,
            "/srv/up");
  // A relative directory is kept as written, not resolved while parsing.
  EXPECT_EQ(Parse({"--storage=files"}).settings.storageDirectory, "files");
  EXPECT_NE(ServerOptionsHelp("usage").find("--storage DIRECTORY  (QUILLSTEAD_STORAGE, default"),
            std::string::npos);
}

TEST(ServerOptions, DurabilityIsFullUnlessSetToNone) {
  EXPECT_EQ(Parse({"ext.so"}).settings.durability, Durability::kFull);
  EXPECT_EQ(Parse({"ext.so"}, {{"QUILLSTEAD_DURABILITY", "none"}}).settings.durability,
            Durability::kNone);
  EXPECT_EQ(Parse({"--durability=full"}, {{"QUILLSTEAD_DURABILITY", "none"}}).settings.durability,
            Durability::kFull);
  // The bad value comes from the environment, so the message names the variable and not the
  // option.
  EXPECT_EQ(ErrorMessageOf<EHttpOptionError>([&] {
              Parse({"ext.so"}, {{"QUILLSTEAD_DURABILITY", "fsync"}});
            }),
            "Invalid value 'fsync' for QUILLSTEAD_DURABILITY: full or none is expected");
  EXPECT_NE(ServerOptionsHelp("usage").find(
                "--durability full|none  (QUILLSTEAD_DURABILITY, default full)"),
            std::string::npos);
}

TEST(ServerOptions, BadValuesAreRefusedWithTheirReason) {
  struct Case {
    std::vector<const char*> arguments;
    const char* message;
  };
  // The values lie just past what is allowed: 65536 is one above the highest port, T is no size
  // suffix, and the twenty nines exceed the largest 64-bit number, 18446744073709551615. An empty
  // value is refused too and does not fall back to the default.
  for (const Case& c : std::vector<Case>{
           {{"--nope"}, "Unknown option --nope (see --help)"},
           {{"--port"}, "Option --port needs a value"},
           {{"--port", "65536"},
            "Invalid value '65536' for --port: a port number from 0 to 65535 is expected"},
           {{"--port", "-1"},
            "Invalid value '-1' for --port: a port number from 0 to 65535 is expected"},
           {{"--max-body", "1T"},
            "Invalid value '1T' for --max-body: a size in bytes is expected, such as 1048576, 64K, "
            "1M or 1G"},
           {{"--max-body", "99999999999999999999"},
            "Invalid value '99999999999999999999' for --max-body"},
           {{"--shutdown-grace", "5min"},
            "Invalid value '5min' for --shutdown-grace: a duration is expected"},
           {{"--access-log", "maybe"},
            "Invalid value 'maybe' for --access-log: yes or no is expected"},
           {{"--workers", ""}, "Invalid value '' for --workers: a whole number is expected"},
       }) {
    std::string message = ErrorMessageOf<EHttpOptionError>([&] { Parse(c.arguments); });
    // Only the beginning is compared, so an entry may leave out the end of a long message.
    EXPECT_TRUE(message.starts_with(c.message)) << message;
  }
}

TEST(ServerOptions, SettingsThatCannotWork) {
  HttpSettings settings;
  // The defaults must pass first, or the refusals below would not show that the changed field
  // caused them.
  EXPECT_NO_THROW(ValidateHttpSettings(settings));
  for (const char* script : {"/", "quillstead", "/quillstead/"}) {
    // Starting from fresh defaults leaves the script name as the only thing to object to.
    settings = HttpSettings();
    settings.scriptName = script;
    EXPECT_THROW(ValidateHttpSettings(settings), EHttpOptionError) << script;
  }
  settings = HttpSettings();
  // An empty script name is valid although "/" is not.
  settings.scriptName = "";
  EXPECT_NO_THROW(ValidateHttpSettings(settings));
  settings = HttpSettings();
  // The leading slash is there and only the closing one is missing, which is enough for a refusal.
  settings.clientFilesURL = "/Loomwork Framework";
  EXPECT_EQ(ErrorMessageOf<EHttpOptionError>([&] { ValidateHttpSettings(settings); }),
            "The client files URL must start and end with \"/\": '/Loomwork Framework'");
}

}  // namespace
}  // namespace qs
