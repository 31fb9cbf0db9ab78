#include "platform/web/MultipartForm.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/ReleasableMemory.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// Blanks allowed between a delimiter and its line break (RFC 2046's transport padding). Nobody
// sends any; the bound keeps what a reader must hold between chunks small.
constexpr size_t kMaxPadding = 32;
// More than a delimiter can hold back ("\r\n--", 70 boundary bytes, padding, "\r\n"), so that a
// held tail joined with this much of the next chunk always decides.
constexpr size_t kJoinLength = 256;

constexpr bool IsSpaceOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsBoundaryChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c != '\0' && std::strchr("'()+_,-./:=? ", c) != nullptr);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsSpaceOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrTab(text.back())) text.remove_suffix(1);
  return text;
}

// A quoted string's value from just after its opening quote; moves `pos` past the closing
// quote. A backslash escapes only a double quote, and not the last quote of the header value:
// clients that escape send \" for a quote in a name, while full Windows paths (C:\dir\a.txt)
// come with their backslashes bare, even before the closing quote.
std::string ReadQuoted(std::string_view value, size_t& pos) {
  std::string text;
  while (pos < value.size()) {
    const char c = value[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    if (c == '\\' && pos + 1 < value.size() && value[pos + 1] == '"' &&
        value.find('"', pos + 2) != std::string_view::npos) {
      text += '"';
      pos += 2;
      continue;
    }
    text += c;
    ++pos;
  }
  return text;
}

// What the bytes after a delimiter's boundary make of it.
enum class TDelimiterEnd { kNeedMore, kNotADelimiter, kOpen, kClose };

// Whether the bytes from `at` end a delimiter: "--" closes the body, blanks and a line break
// open the next part; `length` is set to the bytes this end covers.
TDelimiterEnd ReadDelimiterEnd(std::string_view bytes, size_t at, bool final, size_t& length) {
  const TDelimiterEnd needMore = final ? TDelimiterEnd::kNotADelimiter : TDelimiterEnd::kNeedMore;
  if (at < bytes.size() && bytes[at] == '-') {
    if (at + 1 == bytes.size()) return needMore;
    if (bytes[at + 1] != '-') return TDelimiterEnd::kNotADelimiter;
    length = 2;
    return TDelimiterEnd::kClose;
  }
  size_t i = at;
  while (i < bytes.size() && IsSpaceOrTab(bytes[i]) && i - at <= kMaxPadding) ++i;
  if (i - at > kMaxPadding) return TDelimiterEnd::kNotADelimiter;
  if (i == bytes.size()) return needMore;
  if (bytes[i] == '\r') {
    if (i + 1 == bytes.size()) return needMore;
    if (bytes[i + 1] != '\n') return TDelimiterEnd::kNotADelimiter;
    ++i;
  } else if (bytes[i] != '\n') {
    return TDelimiterEnd::kNotADelimiter;
  }
  length = i + 1 - at;
  return TDelimiterEnd::kOpen;
}

// The head of a part from its header block (lines ended by LF, each perhaps by CR LF).
TMultipartPartHead ParseHead(std::string_view block) {
  TMultipartPartHead head;
  while (!block.empty()) {
    const size_t lineFeed = block.find('\n');
    std::string_view line = block.substr(0, lineFeed);
    block.remove_prefix(lineFeed == std::string_view::npos ? block.size() : lineFeed + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view field = TrimBlanks(line.substr(0, colon));
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (SameText(field, "Content-Disposition")) {
      head.name = HeaderParameter(value, "name").value_or("");
      head.fileName = HeaderParameter(value, "filename");
    } else if (SameText(field, "Content-Type")) {
      head.contentType = std::string(value);
    }
  }
  return head;
}

// Collects the parts of a body fed in one piece or several; offsets are counted from what the
// reader hands over, so data that lie in the body are found again as views into it.
class TFormCollector : public IMultipartSink {
 public:
  TFormCollector(std::string_view body, TMultipartForm& form) : body_(body), form_(form) {}

  void Framing(std::string_view bytes) override { offset_ += bytes.size(); }
  void BeginPart(const TMultipartPartHead& head) override {
    current_ = TMultipartPart{head.name, head.fileName, head.contentType, {}, -1, 0};
    start_ = offset_;
    end_ = offset_;
  }
  void PartData(std::string_view bytes) override {
    offset_ += bytes.size();
    end_ = offset_;
  }
  // Called after the delimiter that ends the part was handed over as framing.
  void EndPart() override {
    current_.data = body_.substr(start_, end_ - start_);
    current_.size = current_.data.size();
    form_.parts.push_back(std::move(current_));
  }

 private:
  std::string_view body_;
  TMultipartForm& form_;
  TMultipartPart current_;
  size_t start_ = 0;  // the current part's data
  size_t end_ = 0;
  size_t offset_ = 0;  // of the next byte handed over
};

}  // namespace

std::optional<std::string> MultipartBoundary(std::string_view contentType) {
  const size_t semicolon = contentType.find(';');
  if (!SameText(TrimBlanks(contentType.substr(0, semicolon)), "multipart/form-data"))
    return std::nullopt;
  if (semicolon == std::string_view::npos) return std::nullopt;
  std::optional<std::string> boundary = HeaderParameter(contentType.substr(semicolon), "boundary");
  if (!boundary || boundary->empty() || boundary->size() > 70 || boundary->back() == ' ')
    return std::nullopt;
  if (!std::all_of(boundary->begin(), boundary->end(), IsBoundaryChar)) return std::nullopt;
  return boundary;
}

std::optional<std::string> HeaderParameter(std::string_view value, std::string_view name) {
  // The value before the first ';' is the header's own (the disposition type, the media type).
  size_t pos = value.find(';');
  while (pos < value.size()) {
    ++pos;  // past the ';'
    while (pos < value.size() && IsSpaceOrTab(value[pos])) ++pos;
    const size_t nameEnd = value.find_first_of("=;", pos);
    const std::string_view parameter = TrimBlanks(value.substr(pos, nameEnd - pos));
    if (nameEnd == std::string_view::npos || value[nameEnd] == ';') {
      pos = nameEnd;
      continue;
    }
    pos = nameEnd + 1;
    while (pos < value.size() && IsSpaceOrTab(value[pos])) ++pos;
    std::string text;
    if (pos < value.size() && value[pos] == '"') {
      ++pos;
      text = ReadQuoted(value, pos);
      pos = value.find(';', pos);
    } else {
      const size_t end = value.find(';', pos);
      text = std::string(TrimBlanks(value.substr(pos, end - pos)));
      pos = end;
    }
    if (SameText(parameter, name)) return text;
  }
  return std::nullopt;
}

TMultipartReader::TMultipartReader(std::string_view boundary, IMultipartSink& sink,
                                   TMultipartLimits limits)
    : delimiter_("\n--" + std::string(boundary)), sink_(sink), limits_(limits) {}

bool TMultipartReader::Complete() const {
  return state_ == TState::kEpilogue && error_ == TMultipartError::kNone;
}

void TMultipartReader::Feed(std::string_view bytes) {
  offset_ += bytes.size();
  // A held tail decides once joined with a little of the chunk; the rest of the chunk is then
  // read in place, without copying it.
  while (!held_.empty() && !bytes.empty()) {
    const size_t heldSize = held_.size();
    const size_t taken = std::min(bytes.size(), kJoinLength);
    std::string joined = std::move(held_);
    held_.clear();
    joined.append(bytes.substr(0, taken));
    const size_t used = Run(joined, false);
    if (used >= heldSize) {
      bytes.remove_prefix(used - heldSize);
      break;
    }
    held_.assign(joined, used);
    bytes.remove_prefix(taken);
  }
  if (!held_.empty()) return;
  const size_t used = Run(bytes, false);
  held_.assign(bytes.substr(used));
}

bool TMultipartReader::Finish() {
  std::string held = std::move(held_);
  held_.clear();
  Run(held, true);
  switch (state_) {
    case TState::kPreamble:
      Fail(TMultipartError::kNoOpeningDelimiter);
      break;
    case TState::kHeader:
      if (!header_.empty()) Emit(header_, false);
      header_.clear();
      Fail(TMultipartError::kTruncated);
      break;
    case TState::kData:
      Fail(TMultipartError::kTruncated);
      break;
    case TState::kEpilogue:
    case TState::kFailed:
      break;
  }
  return Complete();
}

size_t TMultipartReader::Run(std::string_view bytes, bool final) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t used = Step(bytes.substr(pos), final);
    if (used == 0) break;
    pos += used;
  }
  return pos;
}

size_t TMultipartReader::Step(std::string_view bytes, bool final) {
  switch (state_) {
    case TState::kPreamble:
    case TState::kData:
      return ScanForDelimiter(bytes, final);
    case TState::kHeader:
      return ReadHeader(bytes);
    case TState::kEpilogue:
    case TState::kFailed:
      break;
  }
  Emit(bytes, false);
  return bytes.size();
}

size_t TMultipartReader::ScanForDelimiter(std::string_view bytes, bool final) {
  const bool data = state_ == TState::kData;
  // Where a delimiter was found: its first byte (a CR before the line feed belongs to it) and
  // the bytes after its boundary.
  size_t start = 0;
  size_t boundaryEnd = 0;
  if (atBodyStart_) {
    // The body's first line needs no line break before it.
    const std::string_view opening = std::string_view(delimiter_).substr(1);
    const size_t compared = std::min(bytes.size(), opening.size());
    if (bytes.substr(0, compared) == opening.substr(0, compared)) {
      if (compared < opening.size() && !final) return 0;
      if (compared == opening.size()) boundaryEnd = opening.size();
    }
  }
  size_t searchFrom = 0;
  for (;;) {
    if (boundaryEnd == 0) {
      const void* hit = ::memmem(bytes.data() + searchFrom, bytes.size() - searchFrom,
                                 delimiter_.data(), delimiter_.size());
      if (hit == nullptr) break;
      const size_t lineFeed = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
      start = lineFeed > 0 && bytes[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
      boundaryEnd = lineFeed + delimiter_.size();
    }
    size_t endLength = 0;
    switch (ReadDelimiterEnd(bytes, boundaryEnd, final, endLength)) {
      case TDelimiterEnd::kNeedMore:
        Emit(bytes.substr(0, start), data);
        return start;
      case TDelimiterEnd::kNotADelimiter:
        searchFrom = boundaryEnd - (delimiter_.size() - 1);
        boundaryEnd = 0;
        continue;
      case TDelimiterEnd::kOpen:
      case TDelimiterEnd::kClose: {
        const bool close = bytes[boundaryEnd] == '-';
        Emit(bytes.substr(0, start), data);
        Emit(bytes.substr(start, boundaryEnd + endLength - start), false);
        if (data) sink_.EndPart();
        state_ = close ? TState::kEpilogue : TState::kHeader;
        return boundaryEnd + endLength;
      }
    }
  }
  // No delimiter: all is data or preamble, but for a tail that may begin one.
  size_t keep = bytes.size();
  if (!final) {
    const size_t tail =
        std::max(searchFrom, bytes.size() - std::min(bytes.size(), delimiter_.size()));
    const void* lineFeed = ::memrchr(bytes.data() + tail, '\n', bytes.size() - tail);
    if (lineFeed != nullptr) {
      const size_t at = static_cast<size_t>(static_cast<const char*>(lineFeed) - bytes.data());
      if (std::string_view(delimiter_).starts_with(bytes.substr(at)))
        keep = at > 0 && bytes[at - 1] == '\r' ? at - 1 : at;
    }
    if (keep == bytes.size() && bytes.back() == '\r') keep = bytes.size() - 1;
  }
  Emit(bytes.substr(0, keep), data);
  return keep;
}

size_t TMultipartReader::ReadHeader(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
    const size_t lineEnd =
        found == nullptr ? bytes.size()
                         : static_cast<size_t>(static_cast<const char*>(found) - bytes.data()) + 1;
    if (header_.size() + (lineEnd - pos) > limits_.maxHeaderBlock) {
      Emit(header_, false);
      header_.clear();
      Fail(TMultipartError::kHeaderTooLarge);
      return pos;
    }
    header_.append(bytes.substr(pos, lineEnd - pos));
    pos = lineEnd;
    if (found == nullptr) break;
    const std::string_view line = std::string_view(header_).substr(lineStart_);
    lineStart_ = header_.size();
    if (line != "\n" && line != "\r\n") continue;
    // The empty line ends the block.
    Emit(header_, false);
    const TMultipartPartHead head = ParseHead(header_);
    header_.clear();
    lineStart_ = 0;
    if (parts_ == limits_.maxParts) {
      Fail(TMultipartError::kTooManyParts);
      return pos;
    }
    ++parts_;
    sink_.BeginPart(head);
    state_ = TState::kData;
    return pos;
  }
  return pos;
}

void TMultipartReader::Fail(TMultipartError error) {
  if (error_ == TMultipartError::kNone) error_ = error;
  state_ = TState::kFailed;
}

void TMultipartReader::Emit(std::string_view bytes, bool data) {
  if (bytes.empty()) return;
  atBodyStart_ = false;
  if (data) {
    sink_.PartData(bytes);
  } else {
    sink_.Framing(bytes);
  }
}

TMultipartForm ParseMultipartForm(std::string_view body, std::string_view boundary,
                                  TMultipartLimits limits) {
  TMultipartForm form;
  TFormCollector collector(body, form);
  TMultipartReader reader(boundary, collector, limits);
  // Fed a release step at a time, so that a mapped body is given back behind the parse.
  for (size_t pos = 0; pos < body.size(); pos += kReleaseStep) {
    const size_t end = std::min(body.size(), pos + kReleaseStep);
    reader.Feed(body.substr(pos, end - pos));
    ReleasePassed(body, pos, end);
  }
  form.complete = reader.Finish();
  return form;
}

}  // namespace qs
