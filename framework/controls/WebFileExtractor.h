// TWebFileExtractor: finds the file that a multipart form post carries for one field by
// scanning the request's body; TWebFile: one extracted file.
//
//   if (TWebFileExtractor::HasFile("FileUpload", &request)) {
//     TWebFile file("FileUpload", &request);
//     file.FileName();        // "a.txt" for a browser that sent C:\docs\a.txt
//     file.Stream()->Size();  // the file's bytes, read from the body in place
//   }
//
// The files are looked up in the request's multipart form (TWebRequest::MultipartForm), read
// once per request: a part is what the body's delimiters and header blocks make it, wherever
// its Content-Disposition parameters stand and whatever its data hold. The data are never
// copied out of the body (or out of the host's file) unless Extract is asked to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/Streams.h"

namespace qs {

class TWebRequest;

// The file of one field as it lies in the body.
struct TWebFilePart {
  // The file name as the browser sent it, after its last "\" or ":".
  std::string fileName;
  // The file's bytes when they lie in memory: a view valid while the request lives.
  std::string_view data;
  // Otherwise the host's file holding exactly the part's bytes (owned by the host), or -1.
  int fd = -1;
  // The number of the file's bytes.
  uint64_t size = 0;
};

// Class operations only. A request of nullptr means the request of the current web context;
// without one they raise EAssertionFailed "Null WebContext".
class TWebFileExtractor {
 public:
  TWebFileExtractor() = delete;

  // True when some part for the field has a non-empty file name (after its last "\" or ":"),
  // looking no further than a part for the field without a filename parameter. False without a
  // body (content length 0) and for a body that is no multipart form with a valid boundary.
  static bool HasFile(std::string_view fieldName, TWebRequest* request = nullptr);
  // If HasFile: writes the data of the field's first part (whatever its file name) into the
  // stream from position 0, leaving the position at its end, and sets fileName; otherwise
  // changes nothing.
  static void Extract(std::string_view fieldName, TWebRequest* request, TStream& stream,
                      std::string& fileName);
  // As Extract, without copying the data: the part as it lies in the body; nothing unless
  // HasFile.
  static std::optional<TWebFilePart> ExtractPart(std::string_view fieldName,
                                                 TWebRequest* request = nullptr);
};

// One extracted file. Its stream reads the data in place, in the request's body or the host's
// file, so the object must not be used after the request is gone.
class TWebFile {
 public:
  // Extracts the field's file when HasFile; otherwise no stream and an empty file name.
  explicit TWebFile(std::string_view fieldName, TWebRequest* request = nullptr);

  // The file's data, positioned at its end as Extract leaves a stream; nullptr without a file.
  TStream* Stream() const { return stream_.get(); }
  // The file name after its last "\" or ":"; empty without a file.
  const std::string& FileName() const { return fileName_; }

 private:
  std::unique_ptr<TStream> stream_;
  std::string fileName_;
};

}  // namespace qs
