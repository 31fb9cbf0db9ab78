#include "framework/controls/WebFileExtractor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/services/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReleasableMemory.h"
#include "platform/rtl/StringList.h"
#include "platform/web/WebContext.h"
#include "platform/web/WebRequest.h"

namespace qs {
namespace {

constexpr size_t npos = std::string_view::npos;

// Finds a pattern in a text at positions that never decrease from one call to the next. Each
// byte of the text is passed over at most once, by the Knuth-Morris-Pratt automaton or by
// memmem where the automaton holds no partial match, and the last answer is kept, so a whole
// scan costs time linear in the text however often it asks, also for a pattern that occurs
// far ahead or overlaps itself. What the scan passes is given back when the
// text is releasable memory.
class TForwardFinder {
 public:
  TForwardFinder(std::string_view text, std::string_view pattern)
      : text_(text), pattern_(pattern), borders_(pattern.size(), 0) {
    for (size_t i = 1, k = 0; i < pattern_.size(); ++i) {
      while (k > 0 && pattern_[i] != pattern_[k]) k = borders_[k - 1];
      if (pattern_[i] == pattern_[k]) ++k;
      borders_[i] = k;
    }
  }

  // The first occurrence that starts at or after `from`, or npos.
  size_t Find(size_t from) {
    if (pattern_.empty()) return from <= text_.size() ? from : npos;
    if (searched_ && (found_ == npos || from <= found_)) return found_;
    searched_ = true;
    if (cursor_ < from) {
      cursor_ = from;
      matched_ = 0;
    }
    found_ = Scan(from);
    return found_;
  }

 private:
  size_t Scan(size_t from) {
    const size_t m = pattern_.size();
    while (cursor_ < text_.size()) {
      if (matched_ == 0) {
        // Nothing matched yet, so the automaton's next match is the pattern's next occurrence,
        // which memmem finds fastest; after it the automaton goes on from the occurrence's
        // longest border. The search stops at each release step (seeing far enough past it
        // for an occurrence that starts before it), so that what it passed is given back.
        const size_t stepEnd = std::min(text_.size(), ReleaseStepEnd(cursor_));
        const size_t windowEnd = std::min(text_.size(), stepEnd + m - 1);
        const void* next =
            ::memmem(text_.data() + cursor_, windowEnd - cursor_, pattern_.data(), m);
        if (next == nullptr) {
          ReleasePassed(text_, cursor_, stepEnd);
          cursor_ = stepEnd;
          continue;
        }
        const size_t at = static_cast<size_t>(static_cast<const char*>(next) - text_.data());
        cursor_ = at + m;
        matched_ = borders_[m - 1];
        return at;
      }
      ReleasePassed(text_, cursor_, cursor_ + 1);
      const char c = text_[cursor_++];
      while (matched_ > 0 && c != pattern_[matched_]) matched_ = borders_[matched_ - 1];
      if (c == pattern_[matched_]) ++matched_;
      if (matched_ == m) {
        matched_ = borders_[m - 1];
        if (cursor_ - m >= from) return cursor_ - m;
      }
    }
    cursor_ = text_.size();
    return npos;
  }

  std::string_view text_;
  std::string_view pattern_;
  std::vector<size_t> borders_;  // longest proper border of each prefix of the pattern
  size_t cursor_ = 0;            // the next byte to feed
  size_t matched_ = 0;           // pattern bytes matched up to the cursor
  bool searched_ = false;        // whether found_ holds an answer yet
  size_t found_ = npos;          // the answer to the last call
};

// The text after the last "\" or ":".
std::string_view FileNamePart(std::string_view name) {
  const size_t last = name.find_last_of("\\:");
  return last == npos ? name : name.substr(last + 1);
}

// The scanner's states over the body C, which it cuts from the front by moving its position:
// "delete up to" a text moves to that text, "delete through" it moves past it.
class TMultipartScanner {
 public:
  TMultipartScanner(std::string_view body, std::string_view delimiter)
      : body_(body),
        lineFeed_(body, "\n"),
        name_(body, "name=\""),
        quote_(body, "\""),
        nameEnd_(body, "\";"),
        fileName_(body, "filename=\""),
        delimiter_(body, delimiter) {}

  // S0 to S2: moves to the `filename="` of the next part named fieldName; false when the scan
  // ends first (no further part name, a matching part without a file name parameter, or S0
  // at a delimiter line without a line break, where it could not move on).
  bool NextNamedPart(std::string_view fieldName) {
    for (;;) {
      const size_t lineFeed = lineFeed_.Find(pos_);
      if (lineFeed != npos) pos_ = lineFeed + 1;
      if (delimiter_.Find(pos_) == pos_) {
        if (lineFeed == npos) return false;
        continue;
      }
      const size_t name = name_.Find(pos_);
      if (name == npos) return false;
      pos_ = quote_.Find(name) + 1;
      const size_t nameEnd = nameEnd_.Find(pos_);
      const std::string_view partName =
          nameEnd == npos ? std::string_view() : body_.substr(pos_, nameEnd - pos_);
      if (partName != fieldName) continue;
      const size_t fileName = fileName_.Find(pos_);
      if (fileName == npos) return false;
      pos_ = fileName;
      return true;
    }
  }

  // S3: the file-name part of the part's file name; moves to the line after it.
  std::string_view ReadFileName() {
    pos_ = quote_.Find(pos_) + 1;
    const size_t close = quote_.Find(pos_);
    const std::string_view name =
        close == npos ? std::string_view() : body_.substr(pos_, close - pos_);
    const size_t lineFeed = lineFeed_.Find(pos_);
    if (lineFeed != npos) pos_ = lineFeed + 1;
    return FileNamePart(name);
  }

  // S4 and S5: skips the part's header through its first empty line and answers the data up
  // to the next delimiter, less the line break before it; empty without a next delimiter.
  std::string_view ReadData() {
    for (;;) {
      const size_t lineFeed = lineFeed_.Find(pos_);
      if (lineFeed == npos) {
        pos_ = body_.size();
        break;
      }
      const std::string_view line = body_.substr(pos_, lineFeed - pos_);
      pos_ = lineFeed + 1;
      if (line.empty() || line == "\r") break;
    }
    const size_t next = delimiter_.Find(pos_);
    if (next == npos) return {};
    std::string_view data = body_.substr(pos_, next - pos_);
    if (data.ends_with("\r\n")) {
      data.remove_suffix(2);
    } else if (data.ends_with('\n')) {
      data.remove_suffix(1);
    }
    return data;
  }

 private:
  std::string_view body_;
  size_t pos_ = 0;
  TForwardFinder lineFeed_;
  TForwardFinder name_;
  TForwardFinder quote_;
  TForwardFinder nameEnd_;
  TForwardFinder fileName_;
  TForwardFinder delimiter_;
};

TWebRequest& RequestOrCurrent(TWebRequest* request) {
  if (request != nullptr) return *request;
  TWebContext* context = WebContext();
  Assert(context != nullptr, msg::services::kNullWebContext);
  return context->Request();
}

// A scanner at the start of the body, or nothing when the request has no body or its body is
// no multipart form: a body that is not cut into parts as the content fields are has no file.
std::optional<TMultipartScanner> ScanBody(TWebRequest& request) {
  if (request.ContentLength() == 0 || request.Content().empty() || !request.HasMultipartFormBody())
    return std::nullopt;
  return TMultipartScanner(request.Content(), request.ContentFields().Strings(0));
}

// HasFile's scan from where the scanner stands: whether a further part of that name has a
// file name.
bool FindsFile(TMultipartScanner scanner, std::string_view fieldName) {
  while (scanner.NextNamedPart(fieldName)) {
    if (!scanner.ReadFileName().empty()) return true;
  }
  return false;
}

}  // namespace

bool TWebFileExtractor::HasFile(std::string_view fieldName, TWebRequest* request) {
  std::optional<TMultipartScanner> scanner = ScanBody(RequestOrCurrent(request));
  return scanner && FindsFile(std::move(*scanner), fieldName);
}

std::optional<TWebFilePart> TWebFileExtractor::ExtractPart(std::string_view fieldName,
                                                           TWebRequest* request) {
  // One scan: the first part of that name is the one taken, whatever its file name, as long as
  // HasFile holds; only when that first name is empty does HasFile's scan go on, on a copy.
  std::optional<TMultipartScanner> scanner = ScanBody(RequestOrCurrent(request));
  if (!scanner || !scanner->NextNamedPart(fieldName)) return std::nullopt;
  TWebFilePart part;
  part.fileName = std::string(scanner->ReadFileName());
  if (part.fileName.empty() && !FindsFile(*scanner, fieldName)) return std::nullopt;
  part.data = scanner->ReadData();
  return part;
}

void TWebFileExtractor::Extract(std::string_view fieldName, TWebRequest* request, TStream& stream,
                                std::string& fileName) {
  std::optional<TWebFilePart> part = ExtractPart(fieldName, request);
  if (!part) return;
  stream.SetPosition(0);
  stream.WriteBuffer(part->data);
  fileName = std::move(part->fileName);
}

TWebFile::TWebFile(std::string_view fieldName, TWebRequest* request) {
  std::optional<TWebFilePart> part = TWebFileExtractor::ExtractPart(fieldName, request);
  if (!part) return;
  stream_ = std::make_unique<TPointerStream>(part->data.data(), part->data.size());
  stream_->SetPosition(static_cast<int64_t>(part->data.size()));
  fileName_ = std::move(part->fileName);
}

}  // namespace qs
