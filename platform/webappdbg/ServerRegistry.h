// The registry of application servers: one file "<class ID>.conf" per class in a directory,
// lines "name = value" (ClassName, Description, Category, Title, Executable) written by the
// servers themselves. Read afresh for each lookup, so that a server registered while the
// development web server runs is found.
//
//   for (const RegisteredServer& server : ReadServerRegistry(config / "servers"))
//     server.Path();  // "/QuillsteadDebug.Quillstead"
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

struct RegisteredServer {
  std::string classId;  // the file's name without ".conf": "{6FB24BE3-...}"
  std::string className;
  std::string description;
  std::string category;
  std::string title;
  std::string executable;

  // The URL path the server answers under: "/" Title "." ClassName.
  std::string Path() const { return "/" + title + "." + className; }
};

// The registrations with a class name and a title, ordered by class ID; none when the
// directory is missing. Files that cannot be read are left out.
std::vector<RegisteredServer> ReadServerRegistry(const std::filesystem::path& directory);

// The registration whose Path is the first segment of the URL path, if any.
std::optional<RegisteredServer> FindServerForPath(const std::vector<RegisteredServer>& servers,
                                                  std::string_view path);

}  // namespace qs
