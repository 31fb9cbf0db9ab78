/*
 * Asks the application for a file in two stages: a ready stream is preferred, and a file name is
 * requested only when no stream came.
 */
#include "framework/services/WebLocateFileService.h"

#include <memory>

#include "platform/rtl/Component.h"
#include "platform/rtl/FilePaths.h"

namespace qs {

THandedStream TcxWebLocateFileService::LocateFileStream(TComponent* component,
                                                        const std::string& fileName) {
  THandedStream stream;
  if (onGetFileStream_) onGetFileStream_(component, fileName, stream);
  if (stream || !onLocateFile_) return stream;
  std::string found;
  onLocateFile_(component, fileName, found);
  // An empty name means the application declines, and the caller receives the empty stream.
  if (found.empty()) return stream;
  return THandedStream::Owned(
      std::make_unique<TFileStream>(FileNameToHostPath(found, fmOpenRead), fmOpenRead));
}

}  // namespace qs
