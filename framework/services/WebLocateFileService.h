// TcxWebLocateFileService: lets the application supply page templates and includes through
// two home-module events.
#pragma once

#include <string>

#include "framework/intf/WebEvents.h"
#include "platform/web/LocateFile.h"

namespace qs {

class TcxWebLocateFileService : public ILocateFileService {
 public:
  // OnGetFileStream's stream if it gives one; else the file OnLocateFile names, opened for
  // reading (EFOpenError "Cannot open file %s" when it cannot be); else no stream. The sender of
  // both events is the component that asks.
  THandedStream LocateFileStream(TComponent* component, const std::string& fileName) override;

  const TcxWebGetFileStreamEvent& OnGetFileStream() const { return onGetFileStream_; }
  void SetOnGetFileStream(TcxWebGetFileStreamEvent handler) {
    onGetFileStream_ = std::move(handler);
  }
  const TcxWebLocateFileEvent& OnLocateFile() const { return onLocateFile_; }
  void SetOnLocateFile(TcxWebLocateFileEvent handler) { onLocateFile_ = std::move(handler); }

 private:
  TcxWebGetFileStreamEvent onGetFileStream_;
  TcxWebLocateFileEvent onLocateFile_;
};

}  // namespace qs
