// Where templates come from: the locate-file service an application may supply, and the
// process-wide development file manager a debug host may install.
//
//   if (auto* provider = dynamic_cast<IGetLocateFileService*>(dispatcher))
//     if (ILocateFileService* service = provider->GetLocateFileService())
//       THandedStream s = service->LocateFileStream(module, "UploadPage.html");
//   if (std::shared_ptr<IWebFileManager> files = WebFileManager())
//     std::unique_ptr<TStream> s = files->GetFileStream("UploadPage.html");
#pragma once

#include <memory>
#include <string>

#include "platform/web/HandedStream.h"

namespace qs {

class TComponent;

// Supplies files (page templates, includes) by name.
class ILocateFileService {
 public:
  virtual ~ILocateFileService() = default;
  // The stream of the file for the component that asks, or no stream to let the caller look on
  // disk.
  virtual THandedStream LocateFileStream(TComponent* component, const std::string& fileName) = 0;
};

// Offered by a dispatcher that knows a locate-file service.
class IGetLocateFileService {
 public:
  virtual ~IGetLocateFileService() = default;
  // The service, or nullptr.
  virtual ILocateFileService* GetLocateFileService() = 0;
};

// The development file manager: files the development environment handed over, served in
// place of those on disk.
class IWebFileManager {
 public:
  virtual ~IWebFileManager() = default;
  // The full name under which the file is known.
  virtual std::string QualifyFileName(const std::string& fileName) = 0;
  // A new stream with the file's content, owned by the caller, or nullptr.
  virtual std::unique_ptr<TStream> GetFileStream(const std::string& fileName) = 0;
};

// The installed file manager, or nullptr (the default).
std::shared_ptr<IWebFileManager> WebFileManager();
// Installs the file manager (nullptr removes it); hosts do this at start-up and shutdown.
void SetWebFileManager(std::shared_ptr<IWebFileManager> manager);

}  // namespace qs
