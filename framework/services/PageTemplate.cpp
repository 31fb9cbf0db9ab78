#include "framework/services/PageTemplate.h"

#include <memory>

#include "framework/render/FileNames.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FilePaths.h"
#include "platform/web/LocateFile.h"

namespace qs {

THandedStream OpenPageTemplate(TComponent* dispatcher, TComponent* pageModule,
                               const std::string& fileName) {
  if (fileName.empty()) return {};
  if (auto* provider = As<IGetLocateFileService>(dispatcher))
    if (ILocateFileService* service = provider->GetLocateFileService())
      if (THandedStream stream = service->LocateFileStream(pageModule, fileName)) return stream;
  if (std::shared_ptr<IWebFileManager> files = WebFileManager())
    if (std::unique_ptr<TStream> stream = files->GetFileStream(fileName))
      return THandedStream::Owned(std::move(stream));
  std::string path = FileNameToHostPath(TcxWebFullFileName(fileName).Resolve(), fmOpenRead);
  return THandedStream::Owned(std::make_unique<TFileStream>(path, fmOpenRead));
}

}  // namespace qs
