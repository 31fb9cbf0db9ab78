/*
 * Finds the uploaded file of a form field and hands it over as a view, a copy or a readable
 * stream. One search over the parsed multipart form decides whether there is a file, and the test,
 * the copying and the stream object all rest on it, so they agree. A part's bytes lie either in
 * memory or in a host file, told apart by a descriptor below 0, and each consumer handles both
 * cases.
 */
#include "framework/controls/WebFileExtractor.h"

#include <vector>

#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FilePaths.h"
#include "platform/rtl/HandleStream.h"
#include "platform/web/MultipartForm.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebRequest.h"

namespace qs {
namespace {

TWebRequest& RequestOrCurrent(TWebRequest* request) {
  if (request != nullptr) return *request;
  TWebContext* context = WebContext();
  Assert(context != nullptr, msg::services::kNullWebContext);
  return context->Request();
}

// The part a field's file is taken from: the first part of that name, provided that it or a
// later one of that name carries a non-empty file name before a part of that name without a
// filename parameter.
const TMultipartPart* FilePart(std::string_view fieldName, TWebRequest& request) {
  // Without a body the multipart form is not even asked for.
  if (request.ContentLength() == 0) return nullptr;
  const TMultipartForm* form = request.MultipartForm();
  if (form == nullptr) return nullptr;
  const TMultipartPart* first = nullptr;
  for (const TMultipartPart& part : form->parts) {
    if (part.name != fieldName) continue;
    // A plain field of the same name ends the search with no file, even if an earlier part had an
    // empty file name.
    if (!part.fileName) return nullptr;
    if (first == nullptr) first = &part;
    // The part returned is the first one, not necessarily the one that passed the test: for the
    // names "" and then "a.txt" the result is the part named "".
    if (!ExtractFileName(*part.fileName).empty()) return first;
  }
  return nullptr;
}

}  // namespace

bool TWebFileExtractor::HasFile(std::string_view fieldName, TWebRequest* request) {
  return FilePart(fieldName, RequestOrCurrent(request)) != nullptr;
}

std::optional<TWebFilePart> TWebFileExtractor::ExtractPart(std::string_view fieldName,
                                                           TWebRequest* request) {
  const TMultipartPart* part = FilePart(fieldName, RequestOrCurrent(request));
  if (part == nullptr) return std::nullopt;
  // The file name can be dereferenced because FilePart returns only parts that have one. For bytes
  // in memory the size is taken from the view itself.
  return TWebFilePart{ExtractFileName(*part->fileName), part->data, part->fd,
                      part->fd < 0 ? part->data.size() : part->size};
}

void TWebFileExtractor::Extract(std::string_view fieldName, TWebRequest* request, TStream& stream,
                                std::string& fileName) {
  std::optional<TWebFilePart> part = ExtractPart(fieldName, request);
  if (!part) return;
  stream.SetPosition(0);
  if (part->fd < 0) {
    stream.WriteBuffer(part->data);
  } else {
    THandleStream source(part->fd, part->size);
    std::vector<char> buffer(size_t{1} << 20);
    // Copies at most 1 MiB at a time, so a large host file is never held in memory whole; a read
    // of 0 bytes ends the loop.
    while (size_t count = source.Read(buffer.data(), buffer.size()))
      stream.WriteBuffer(buffer.data(), count);
  }
  // Set last, so a write that raises leaves the caller's name as it was.
  fileName = std::move(part->fileName);
}

TWebFile::TWebFile(std::string_view fieldName, TWebRequest* request) {
  std::optional<TWebFilePart> part = TWebFileExtractor::ExtractPart(fieldName, request);
  if (!part) return;
  if (part->fd < 0) {
    // The view points into the request's body, not into the local part, so it stays valid after
    // this constructor returns.
    stream_ = std::make_unique<TPointerStream>(part->data.data(), part->data.size());
  } else {
    stream_ = std::make_unique<THandleStream>(part->fd, part->size);
  }
  // A caller that wants to read the file from its start must first set the position back to 0.
  stream_->SetPosition(static_cast<int64_t>(part->size));
  fileName_ = std::move(part->fileName);
}

}  // namespace qs
