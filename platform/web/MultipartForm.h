// A reader of multipart/form-data bodies: the boundary from the Content-Type, a push parser fed
// the body in chunks of any size as it arrives, and a whole-body parse into a table of parts.
//
//   std::optional<std::string> boundary = MultipartBoundary(request.ContentType());
//   TMultipartForm form = ParseMultipartForm(body, *boundary);  // data are views into body
//   for (const TMultipartPart& part : form.parts) ...           // part.name, part.fileName
//
//   TMultipartReader reader(*boundary, sink);  // streaming: the sink sees every byte once
//   reader.Feed(chunk); ...; reader.Finish();
//
// Lines may end in CR LF (as browsers send them) or in a lone LF. A delimiter is "--" and the
// boundary at the start of the body or of a line, the line break before it belonging to the
// delimiter; then "--" closes the body, or optional blanks and a line break start the next
// part's header block. A line that merely begins with the delimiter and goes on with anything
// else is data. Part headers are read only inside header blocks, so nothing a part's data holds
// can start a part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The boundary of a Content-Type whose media type is multipart/form-data (any letter case):
// its boundary parameter, quoted or a token, of 1 to 70 of RFC 2046's bchars and not ending in
// a space; nullopt for any other Content-Type.
std::optional<std::string> MultipartBoundary(std::string_view contentType);

// What a part's header block says about it.
struct TMultipartPartHead {
  // The Content-Disposition's name parameter; empty when the part has none.
  std::string name;
  // The filename parameter as sent (unescaped, no directories removed); nullopt without one.
  std::optional<std::string> fileName;
  // The part's Content-Type header, trimmed; empty when it has none.
  std::string contentType;
};

// One part of a form.
struct TMultipartPart {
  // As in TMultipartPartHead.
  std::string name;
  std::optional<std::string> fileName;
  std::string contentType;
  // The part's bytes when they lie in memory or a mapping.
  std::string_view data;
  // Otherwise an unnamed file holding exactly the part's bytes, owned by the host.
  int fd = -1;
  // The number of the part's bytes (data.size() when the data lie in memory).
  uint64_t size = 0;
};

// The parts of a body in their order. Only whole parts are listed: one the body ended inside
// is not.
struct TMultipartForm {
  std::vector<TMultipartPart> parts;
  // True when the body was read to its close delimiter without error.
  bool complete = false;
};

// Why a body is malformed.
enum class TMultipartError {
  kNone,
  kNoOpeningDelimiter,  // the body ended before its first delimiter
  kHeaderTooLarge,      // a header block beyond TMultipartLimits::maxHeaderBlock
  kTooManyParts,        // more parts than TMultipartLimits::maxParts
  kTruncated,           // the body ended inside a header block or a part's data
};

// The bounds that keep a reader's memory independent of what the body holds.
struct TMultipartLimits {
  // Bytes of one header block, its empty line included.
  size_t maxHeaderBlock = size_t{16} << 10;
  // Parts in one body.
  size_t maxParts = 10000;
};

// What a reader tells about the body, in body order. Every byte fed reaches exactly one call of
// Framing or PartData, in the order fed, so that the sink can rebuild the body exactly and count
// offsets: the byte offset of a piece is the sum of the sizes handed over before it. Framing
// carries the preamble, the delimiters (with the line break before them), each header block
// (with its empty line), the epilogue, and everything after an error. A header block reaches
// Framing before the BeginPart it describes. The views are valid only during the call.
class IMultipartSink {
 public:
  virtual ~IMultipartSink() = default;
  // Bytes that are no part's data.
  virtual void Framing(std::string_view bytes) = 0;
  // A part starts; its data follow in PartData calls.
  virtual void BeginPart(const TMultipartPartHead& head) = 0;
  // Some of the current part's data (never empty).
  virtual void PartData(std::string_view bytes) = 0;
  // The current part is whole: the delimiter after it was read. A part the body ends inside
  // gets no EndPart.
  virtual void EndPart() = 0;
};

// A push parser of one body. Holds at most one header block and a few bytes of a delimiter
// split between chunks; a malformed body is reported by Error(), never thrown.
class TMultipartReader {
 public:
  // The boundary as MultipartBoundary gives it; the sink must outlive the reader.
  TMultipartReader(std::string_view boundary, IMultipartSink& sink, TMultipartLimits limits = {});

  // The next bytes of the body. After an error, or after the close delimiter, bytes go to
  // Framing.
  void Feed(std::string_view bytes);
  // The body has ended: hands over the bytes still held and sets kTruncated or
  // kNoOpeningDelimiter when the body ended before its close delimiter. Answers Complete().
  bool Finish();

  // True once the close delimiter was read without error.
  bool Complete() const;
  // The first error met; kNone while the body is sound so far.
  TMultipartError Error() const { return error_; }
  // The bytes fed so far.
  uint64_t Offset() const { return offset_; }

 private:
  enum class TState { kPreamble, kHeader, kData, kEpilogue, kFailed };

  // Each answers the bytes it consumed; fewer than given when the rest cannot be told yet.
  size_t Run(std::string_view bytes, bool final);
  size_t Step(std::string_view bytes, bool final);
  size_t ScanForDelimiter(std::string_view bytes, bool final);
  size_t ReadHeader(std::string_view bytes);
  void Fail(TMultipartError error);
  void Emit(std::string_view bytes, bool data);

  std::string delimiter_;  // "\n--" + boundary
  IMultipartSink& sink_;
  TMultipartLimits limits_;
  TState state_ = TState::kPreamble;
  TMultipartError error_ = TMultipartError::kNone;
  bool atBodyStart_ = true;  // no byte consumed yet: a delimiter needs no line break before it
  std::string held_;         // bytes not yet classified, left over from the last chunk
  std::string header_;       // the header block being read
  size_t lineStart_ = 0;     // where header_'s current line starts
  size_t parts_ = 0;
  uint64_t offset_ = 0;
};

// Parses a whole body in place: the parts' data are views into `body`. Memory the body lies in
// that is registered as releasable is given back as the parse passes it.
TMultipartForm ParseMultipartForm(std::string_view body, std::string_view boundary,
                                  TMultipartLimits limits = {});

// The parameter of a header value such as a Content-Disposition (`form-data; name="a"`), by
// name in any letter case, a quoted string unescaped; nullopt without it.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name);

}  // namespace qs
