/*
 * Collects a body in a string and moves it to an unnamed file once it outgrows the memory limit;
 * finishing maps that file, and the view then reads the mapping instead of the string.
 */
#include "platform/httpd/BodyBuffer.h"

namespace qs {

BodyBuffer::BodyBuffer(uint64_t memoryBytes, std::filesystem::path spoolDirectory,
                       uint64_t expectedBytes)
    : memoryBytes_(memoryBytes), spoolDirectory_(std::move(spoolDirectory)) {
  if (expectedBytes > memoryBytes_) {
    Spool();
  } else if (expectedBytes > 0) {
    memory_.reserve(expectedBytes);
  }
}

void BodyBuffer::Append(std::string_view data) {
  if (data.empty()) return;
  // Reaching the limit exactly stays in memory: with a limit of 1024 and 1000 held, 24 more fit
  // and 25 spool.
  if (!file_ && size_ + data.size() > memoryBytes_) Spool();
  if (file_) {
    file_.Append(data);
  } else {
    memory_.append(data);
  }
  size_ += data.size();
}

void BodyBuffer::Finish() {
  if (!file_) return;
  file_.Flush();
  if (size_ > 0) map_ = MemoryMap(file_.Handle(), size_);
  file_ = UnnamedFile();  // the mapping keeps the unnamed file alive
}

std::string_view BodyBuffer::View() const {
  if (map_.Data()) return {map_.Data(), map_.Size()};
  return memory_;
}

bool BodyBuffer::ReleasePages(uint64_t offset, uint64_t length) const {
  return map_.Data() != nullptr && map_.DropPages(offset, length);
}

void BodyBuffer::Spool() {
  file_ = UnnamedFile(spoolDirectory_, false);
  spooled_ = true;
  file_.Append(memory_);
  // Swapping frees the string's storage, which clear() would normally keep.
  std::string().swap(memory_);
}

}  // namespace qs
