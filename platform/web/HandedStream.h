// A stream handed over together with its ownership, the platform's (stream, owned) pair.
//
//   THandedStream template = locator.LocateFileStream(module, "UploadPage.html");
//   if (template) Produce(*template);   // an owned stream goes with the handle
#pragma once

#include <memory>

#include "platform/rtl/Streams.h"

namespace qs {

class THandedStream {
 public:
  // No stream.
  THandedStream() = default;
  // A stream the receiver owns: it is freed with the handle.
  static THandedStream Owned(std::unique_ptr<TStream> stream) {
    THandedStream handed;
    handed.stream_ = stream.get();
    handed.owned_ = std::move(stream);
    return handed;
  }
  // A stream that stays with its owner, who keeps it alive while the handle is used.
  static THandedStream Borrowed(TStream* stream) {
    THandedStream handed;
    handed.stream_ = stream;
    return handed;
  }

  // The stream, or nullptr.
  TStream* Get() const { return stream_; }
  TStream& operator*() const { return *stream_; }
  TStream* operator->() const { return stream_; }
  explicit operator bool() const { return stream_ != nullptr; }
  // True when the handle frees the stream.
  bool IsOwned() const { return owned_ != nullptr; }

 private:
  std::unique_ptr<TStream> owned_;
  TStream* stream_ = nullptr;
};

}  // namespace qs
