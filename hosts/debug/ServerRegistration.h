// The class this program serves, as registered with the development web server: a file per
// class ID in the registry directory, which the server lists and starts registered programs
// from.
//
//   RegisterServer("QuillsteadDebug", "/opt/quillstead/QuillsteadDebug");
//   // ~/.config/quillstead/servers/{6FB24BE3-...}.conf:
//   //   ClassName = Quillstead
//   //   Description = Quillstead Object
//   //   Category = Borland Web Application Servers
//   //   Title = QuillsteadDebug
//   //   Executable = /opt/quillstead/QuillsteadDebug
#pragma once

#include <filesystem>
#include <string>

namespace qs {

inline constexpr const char* kServerClassID = "{6FB24BE3-0378-4C22-B3A1-140842B31266}";
inline constexpr const char* kServerClassName = "Quillstead";
inline constexpr const char* kServerDescription = "Quillstead Object";
inline constexpr const char* kServerCategory = "Borland Web Application Servers";

// ConfigurationDirectory()/servers/<class ID>.conf.
std::filesystem::path RegistrationFile();
// Writes the registration file (making its directories), replacing it whole. Raises EOSError
// when it cannot be written.
void RegisterServer(const std::string& title, const std::filesystem::path& executable);
// Removes the registration file; one that is not there is fine.
void UnregisterServer();
// RuntimeDirectory()/<class ID>.sock, where the server listens for forwarded requests.
std::filesystem::path ServerSocketPath();

}  // namespace qs
