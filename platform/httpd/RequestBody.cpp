/*
 * Collects a request body in a string and moves it to a temporary file once it outgrows the memory
 * limit; from then on all bytes go to the file. Append is called for the chunks, then Finish,
 * which maps the file and closes the descriptor, so a spooled body takes no more chunks after it.
 * View then picks the mapping or the string.
 */
#include "platform/httpd/RequestBody.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace qs {
namespace {

// The error number is a parameter because building the message could change errno.
[[noreturn]] void ThrowSpoolError(const std::filesystem::path& directory, int error) {
  throw EOSError(Format(msg::kHttpSpoolFailed, {directory.string(), SystemErrorText(error)}));
}

}  // namespace

RequestBody::RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory,
                         uint64_t expectedBytes)
    : memoryBytes_(memoryBytes), spoolDirectory_(std::move(spoolDirectory)) {
  if (expectedBytes > memoryBytes_) {
    Spool();
  } else if (expectedBytes > 0) {
    memory_.reserve(expectedBytes);
  }
}

void RequestBody::Append(std::string_view data) {
  if (data.empty()) return;
  if (!file_ && size_ + data.size() > memoryBytes_) Spool();
  if (file_) {
    WriteToFile(data);
  } else {
    memory_.append(data);
  }
  size_ += data.size();
}

void RequestBody::Finish() {
  if (!file_) return;
  // mmap refuses a length of zero, so an empty spooled body stays unmapped and View returns the
  // empty string.
  if (size_ > 0) map_ = MemoryMap(file_.Get(), size_);
  file_ = UniqueFd();  // the mapping keeps the unlinked file alive
}

std::string_view RequestBody::View() const {
  if (map_.Data()) return {map_.Data(), map_.Size()};
  return memory_;
}

bool RequestBody::ReleasePages(uint64_t offset, uint64_t length) const {
  return map_.Data() != nullptr && map_.DropPages(offset, length);
}

void RequestBody::Spool() {
  std::string name = (spoolDirectory_ / "quillstead-body-XXXXXX").string();
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) ThrowSpoolError(spoolDirectory_, errno);
  file_ = UniqueFd(fd);
  spooled_ = true;
  // Unlinked at once: the file disappears with its last descriptor or mapping, whatever happens.
  ::unlink(name.c_str());
  // What was held in memory goes first, so the file keeps the order of arrival.
  WriteToFile(memory_);
  std::string().swap(memory_);
}

void RequestBody::WriteToFile(std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(file_.Get(), data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowSpoolError(spoolDirectory_, errno);
    }
    // write may take only part of the data; the loop goes on with the rest.
    data.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace qs
