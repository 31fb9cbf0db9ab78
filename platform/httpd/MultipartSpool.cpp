/*
 * Splits a multipart body as it arrives: the data of larger files go to unnamed files, other bytes
 * to the caller's rest buffer, and Read puts the two together again. Append feeds the reader,
 * whose events come back through Sink into Framing, BeginPart, PartData and EndPart. Finish
 * settles a part still open and builds pieces_, the table that LeadingBytes and Read work from, so
 * both come after it.
 */
#include "platform/httpd/MultipartSpool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/httpd/Messages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/web/MultipartForm.h"

namespace qs {

class MultipartSpool::Sink final : public IMultipartSink {
 public:
  Sink(MultipartSpool& spool, std::string_view boundary)
      : spool_(spool), reader_(boundary, *this) {}

  TMultipartReader& Reader() { return reader_; }

  void Framing(std::string_view bytes) override { spool_.Framing(bytes); }
  void BeginPart(const TMultipartPartHead& head) override {
    SpooledPart part;
    part.name = head.name;
    part.fileName = head.fileName;
    part.contentType = head.contentType;
    spool_.BeginPart(std::move(part));
  }
  void PartData(std::string_view bytes) override { spool_.PartData(bytes); }
  void EndPart() override { spool_.EndPart(); }

 private:
  MultipartSpool& spool_;
  TMultipartReader reader_;
};

MultipartSpool::MultipartSpool(MultipartSettings settings)
    : settings_(std::move(settings)), sink_(std::make_unique<Sink>(*this, settings_.boundary)) {}

MultipartSpool::~MultipartSpool() = default;

void MultipartSpool::Append(std::string_view data, BodyBuffer& rest) {
  // Set only while the reader runs, for its callbacks. Part offsets are positions in this buffer,
  // so each call for a body needs the same one.
  rest_ = &rest;
  sink_->Reader().Feed(data);
  rest_ = nullptr;
}

void MultipartSpool::Finish(BodyBuffer& rest) {
  rest_ = &rest;
  complete_ = sink_->Reader().Finish();
  // A body that stops inside a small file has that file's data still in pending_.
  KeepPending();
  rest_ = nullptr;
  if (current_) {
    if (current_->file) current_->file.Flush();
    cutShort_ = std::move(current_);
    current_.reset();
  }
  uint64_t before = 0;  // file bytes before the piece
  auto add = [&](const SpooledPart& part) {
    if (!part.file) return;
    // With files of 1000 and 2000 bytes cut out at rest offsets 100 and 150, the pieces start at
    // 100 and 1150 in the body.
    pieces_.push_back({part.offset + before, part.offset, part.size, part.file.Handle()});
    before += part.size;
  };
  for (const SpooledPart& part : parts_) add(part);
  if (cutShort_) add(*cutShort_);
}

void MultipartSpool::Framing(std::string_view bytes) {
  // The held data come before this framing in the body, so they go into rest first.
  KeepPending();
  rest_->Append(bytes);
}

void MultipartSpool::BeginPart(SpooledPart part) {
  current_ = std::move(part);
}

void MultipartSpool::PartData(std::string_view bytes) {
  SpooledPart& part = *current_;
  if (part.file) {
    part.file.Append(bytes);
    fileBytes_ += bytes.size();
  } else if (!part.fileName || files_ == settings_.maxFiles) {
    // Plain fields stay in memory, and so do further files once maxFiles have been made.
    ToRest(bytes);
  } else if (pending_.size() + bytes.size() <= settings_.memoryFileBytes) {
    pending_.append(bytes);
    return;  // counted once it is kept
  } else {
    // With a limit of 100, chunks of 60 and 30 wait in pending_; one of 20 sends those 90 bytes to
    // a file and follows them.
    ToFile();
    part.file.Append(bytes);
    fileBytes_ += bytes.size();
  }
  part.size += bytes.size();
}

void MultipartSpool::EndPart() {
  KeepPending();
  // Read uses the descriptor directly, so buffered bytes must be written first.
  if (current_->file) current_->file.Flush();
  parts_.push_back(std::move(*current_));
  current_.reset();
}

void MultipartSpool::ToRest(std::string_view bytes) {
  if (current_->size == 0) current_->offset = rest_->Size();
  rest_->Append(bytes);
}

void MultipartSpool::KeepPending() {
  // A small file's data lie with the other bytes; they end where the next framing starts.
  if (pending_.empty()) return;
  ToRest(pending_);
  current_->size += pending_.size();
  pending_.clear();
}

void MultipartSpool::ToFile() {
  SpooledPart& part = *current_;
  part.file = UnnamedFile(settings_.directory, settings_.pacedWriteBack);
  ++files_;
  // The place in rest where the file's data are missing.
  part.offset = rest_->Size();
  part.file.Append(pending_);
  part.size = pending_.size();
  fileBytes_ += pending_.size();
  std::string().swap(pending_);
}

uint64_t MultipartSpool::LeadingBytes(uint64_t restSize) const {
  return pieces_.empty() ? restSize : pieces_.front().restOffset;
}

size_t MultipartSpool::Read(uint64_t offset, char* buffer, size_t size,
                            std::string_view rest) const {
  size_t done = 0;
  while (done < size) {
    const uint64_t at = offset + done;
    // The last piece that starts at or before `at`.
    auto next =
        std::upper_bound(pieces_.begin(), pieces_.end(), at,
                         [](uint64_t value, const FilePiece& p) { return value < p.rawStart; });
    uint64_t cut = 0;  // file bytes before `at`
    uint64_t restEnd = next == pieces_.end() ? rest.size() : next->restOffset;
    if (next != pieces_.begin()) {
      const FilePiece& piece = *std::prev(next);
      if (at < piece.rawStart + piece.size) {
        const uint64_t within = at - piece.rawStart;
        const size_t count =
            static_cast<size_t>(std::min<uint64_t>(size - done, piece.size - within));
        const ssize_t got = ::pread(piece.fd, buffer + done, count, static_cast<off_t>(within));
        if (got < 0 && errno == EINTR) continue;
        // An early end of the file is an error too, as the piece promises size bytes.
        if (got <= 0) {
          throw EOSError(
              Format(msg::httpd::kHttpBodyReadFailed, {SystemErrorText(got < 0 ? errno : EIO)}));
        }
        done += static_cast<size_t>(got);
        continue;
      }
      // In Finish's example, offset 1120 lies past the first piece, so cut is 1000 and the byte is
      // rest[120]; the run in memory ends at 150, where the second file was cut out.
      cut = piece.rawStart - piece.restOffset + piece.size;
    }
    const uint64_t restAt = at - cut;
    if (restAt >= restEnd) break;  // the end of the body
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size - done, restEnd - restAt));
    std::memcpy(buffer + done, rest.data() + restAt, count);
    done += count;
  }
  return done;
}

}  // namespace qs
