/*
 * Sends each arriving chunk either straight into one buffer or through the multipart spool, which
 * passes on to that same buffer what is no file data. The constructor settles the way for good by
 * setting multipart_ or leaving it null. Appending comes first, then Finish, and the body is read
 * after that.
 */
#include "platform/httpd/RequestBody.h"

#include <algorithm>
#include <cstring>

namespace qs {

RequestBody::RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory,
                         uint64_t expectedBytes)
    : buffer_(memoryBytes, std::move(spoolDirectory), expectedBytes) {}

RequestBody::RequestBody(uint64_t memoryBytes, std::filesystem::path spoolDirectory,
                         MultipartSettings multipart)
    // Of a multipart body's length most is file data, which stays out of the buffer: its length
    // tells nothing about the buffer's.
    : buffer_(memoryBytes, std::move(spoolDirectory), 0),
      multipart_(std::make_unique<MultipartSpool>(std::move(multipart))) {}

RequestBody::RequestBody(RequestBody&&) noexcept = default;
RequestBody& RequestBody::operator=(RequestBody&&) noexcept = default;
RequestBody::~RequestBody() = default;

void RequestBody::Append(std::string_view data) {
  if (multipart_) {
    multipart_->Append(data, buffer_);
  } else {
    buffer_.Append(data);
  }
}

void RequestBody::Finish() {
  // The spool ends first because it may still hand bytes to the buffer, which has to be open for
  // them.
  if (multipart_) multipart_->Finish(buffer_);
  buffer_.Finish();
}

std::string_view RequestBody::View() const {
  std::string_view rest = buffer_.View();
  return multipart_ ? rest.substr(0, multipart_->LeadingBytes(rest.size())) : rest;
}

uint64_t RequestBody::Size() const {
  return multipart_ ? multipart_->Size(buffer_.Size()) : buffer_.Size();
}

bool RequestBody::ReleasePages(uint64_t offset, uint64_t length) const {
  // Compared by subtraction, since offset + length could overflow: in a view of 100 bytes, offset
  // 90 with length 20 fails because 20 > 10.
  if (offset > View().size() || length > View().size() - offset) return false;
  return buffer_.ReleasePages(offset, length);
}

size_t RequestBody::Read(uint64_t offset, char* buffer, size_t size) const {
  if (multipart_) return multipart_->Read(offset, buffer, size, buffer_.View());
  std::string_view view = buffer_.View();
  if (offset >= view.size()) return 0;
  const size_t count = static_cast<size_t>(std::min<uint64_t>(size, view.size() - offset));
  std::memcpy(buffer, view.data() + offset, count);
  return count;
}

}  // namespace qs
