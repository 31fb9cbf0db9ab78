#include "hosts/debug/ServerRegistration.h"

#include <fstream>
#include <system_error>

#include "hosts/debug/DebuggerSettings.h"
#include "hosts/debug/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace qs {

std::filesystem::path RegistrationFile() {
  return ConfigurationDirectory() / "servers" / (std::string(kServerClassID) + ".conf");
}

void RegisterServer(const std::string& title, const std::filesystem::path& executable) {
  const std::filesystem::path file = RegistrationFile();
  auto refuse = [&](const std::string& reason) {
    return EOSError(Format(msg::debughost::kCannotRegister, {file.string(), reason}));
  };
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw refuse(error.message());
  // Written beside it and renamed, so that the development web server never reads half a file.
  const std::filesystem::path partial = file.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << "ClassName = " << kServerClassName << "\n"
        << "Description = " << kServerDescription << "\n"
        << "Category = " << kServerCategory << "\n"
        << "Title = " << title << "\n"
        << "Executable = " << executable.string() << "\n";
    if (!out.flush()) throw refuse("write failed");
  }
  std::filesystem::rename(partial, file, error);
  if (error) throw refuse(error.message());
}

void UnregisterServer() {
  std::error_code ignored;  // not registered is fine
  std::filesystem::remove(RegistrationFile(), ignored);
}

std::filesystem::path ServerSocketPath() {
  return RuntimeDirectory() / (std::string(kServerClassID) + ".sock");
}

}  // namespace qs
