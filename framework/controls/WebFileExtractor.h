// TWebFileExtractor: finds the file that a multipart form post carries for one field by
// scanning the request's body; TWebFile: one extracted file.
//
//   if (TWebFileExtractor::HasFile("FileUpload", &request)) {
//     TWebFile file("FileUpload", &request);
//     file.FileName();        // "a.txt" for a browser that sent C:\docs\a.txt
//     file.Stream()->Size();  // the file's bytes, read from the body in place
//   }
//
// The scan is the framework's own reading of the body, not a general multipart parser: it keeps
// its known quirks (a part whose "filename" parameter comes before "name" is not recognised, a
// name="X" that ends its line runs on to the next '";'). Every query rescans the body, in time
// linear in its size, and works on the request's content in place: the body is never copied.
#pragma once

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
  // The file's bytes: a view of the request's content, valid while the request lives.
  std::string_view data;
};

// Class operations only. A request of nullptr means the request of the current web context;
// without one they raise EAssertionFailed "Null WebContext".
class TWebFileExtractor {
 public:
  TWebFileExtractor() = delete;

  // True when the body holds a part for the field with a non-empty file name. False without a
  // body (content length 0, or no content at all) and for a body whose Content-Type is not
  // multipart/form-data. A body whose content fields are empty raises EListError (entry 0 of
  // the content fields is the delimiter line).
  static bool HasFile(std::string_view fieldName, TWebRequest* request = nullptr);
  // If HasFile: writes the data of the field's first part into the stream from position 0
  // (leaving the position at its end) and sets fileName; otherwise changes nothing.
  static void Extract(std::string_view fieldName, TWebRequest* request, TStream& stream,
                      std::string& fileName);
  // As Extract, without copying the data: the part as it lies in the body; nothing unless
  // HasFile.
  static std::optional<TWebFilePart> ExtractPart(std::string_view fieldName,
                                                 TWebRequest* request = nullptr);
};

// One extracted file. Its stream reads the data in place in the request's body, so the object
// must not be used after the request is gone.
class TWebFile {
 public:
  // Extracts the field's file when HasFile; otherwise no stream and an empty file name.
  explicit TWebFile(std::string_view fieldName, TWebRequest* request = nullptr);

  // The file's data, positioned at its end as Extract leaves a stream; nullptr without a file.
  TStream* Stream() const { return stream_.get(); }
  // The file name after its last "\" or ":"; empty without a file.
  const std::string& FileName() const { return fileName_; }

 private:
  std::unique_ptr<TPointerStream> stream_;
  std::string fileName_;
};

}  // namespace qs
